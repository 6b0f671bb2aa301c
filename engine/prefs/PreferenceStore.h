// PreferenceStore: the engine's persistent key-value preferences, one SQLite database file per store.
// Reads are served from an in-memory map loaded at open and loaded again whenever another writer (a
// second process on the file, the prefs tool) has committed since: every read sees the file as it is
// now, never a copy gone stale. Every write is committed to the file before the call returns, so a
// process killed right after a Set* loses nothing. A Batch stores several changes in one commit: all of
// them or none, and no other writer gets in between its reads and its writes.
//
// Values: each key holds one entry of one type (int, float or string). Setting a key with another type
// replaces the entry and its type. Reading a key that is absent, or stored with another type than the
// getter's, gives that getter's default: 0, 0.0f or "". Keys and strings are byte strings (UTF-8 by
// convention; empty and embedded NULs allowed). Floats round-trip bit-exactly, -0.0, denormals and
// infinities included; SQLite cannot hold NaN, so every NaN is stored and read back as the canonical quiet
// NaN (sign and payload are not kept), both in memory and on disk.
//
// Full disk: a write refused for want of space (SQLITE_FULL) folds the WAL into the file, which frees
// its pages, and is tried once more before it is kept in memory only.
//
// Damage: a file that is not a database, fails the integrity check, or holds a foreign "prefs" table is
// renamed to "<file>.corrupt-YYYYMMDD-HHMMSS" (side files along), one error is logged, and the store
// starts empty on a fresh file. If no file can be used at all, an error is logged and the store lives in
// memory only (File() is then empty). A write that fails later is logged and kept for this session only.
//
// WAL: SQLite's automatic checkpoint is off, so no Set* pays for it; a background thread with its own
// connection checkpoints every 500 commits instead, and the WAL starts over once a pass has caught up.
// Writes arriving faster than a pass takes (a few ms) never let it catch up, so once the WAL reaches about
// 8 MiB the writing thread checkpoints itself, one stall of a few ms: the -wal file stays under 10 MiB.
// Checkpoint() folds the WAL into the file and truncates it (focus loss, quit, and the destructor), and
// CheckpointSoon() (asked after each won level) has it folded in once it holds 64 KiB: by the background
// pass, or at once when that pass has let it reach 256 KiB; journal_size_limit cuts a WAL that a burst has
// grown back to 64 KiB when it restarts.
//
// All calls are safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/prefs/PrefEntry.h"

namespace Engine {

class PreferenceBackend;

class PreferenceStore {
  public:
    /// Changes stored together: every Set* and DeleteKey made on the store while a Batch lives goes to
    /// the file in one commit when it ends (or at Commit()), all or none. Other threads wait for it; a
    /// batch begun inside another joins the outer one. Reads inside it see its own changes.
    class Batch {
      public:
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Stores the changes (the outermost batch only); false when they could not reach the file, and
        /// then none of them did: they stay in memory for this session, like a failed single write.
        bool Commit();

      private:
        friend class PreferenceStore;
        explicit Batch(PreferenceStore& store);
        PreferenceStore& _store;
        std::unique_lock<std::recursive_mutex> _lock;
        bool _open = true;
    };

    /// Never throws and never returns null; see the damage rules above.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    /// A store with no file (tests, tools).
    static std::unique_ptr<PreferenceStore> InMemory();
    /// A store over another backend (the browser's storage), starting from the entries it holds.
    static std::unique_ptr<PreferenceStore> WithBackend(std::unique_ptr<PreferenceBackend> backend,
                                                        std::vector<PrefEntry> entries);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string_view value);
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(const std::string& key);
    /// Starts a batch; see Batch.
    [[nodiscard]] Batch BeginBatch() { return Batch(*this); }

    /// Every entry, sorted by key (byte order).
    std::vector<PrefEntry> Entries() const;
    std::optional<PrefEntry> Find(const std::string& key) const;
    /// Folds the WAL into the database file and truncates it to zero bytes.
    void Checkpoint();
    /// Has the WAL folded in once it holds 64 KiB or more, so that it starts over small: off this thread,
    /// or at once past 256 KiB; for the moments a session has stored something that matters (a won level).
    void CheckpointSoon();
    /// Whether changes reach storage: false for a store in memory only, and after a write that failed
    /// (until one succeeds again).
    bool Saves() const;
    /// The database file; empty for a store that lives in memory only.
    const std::filesystem::path& File() const { return _file; }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    PreferenceStore(std::filesystem::path file, std::unique_ptr<PreferenceBackend> database,
                    std::vector<PrefEntry> entries);
    static std::unique_ptr<PreferenceStore> Create(std::filesystem::path file,
                                                   std::unique_ptr<PreferenceBackend> database,
                                                   std::vector<PrefEntry> entries);

    /// Loads the entries again when another writer has changed the file; the caller holds _mutex.
    void Refresh() const;
    void Load(std::vector<PrefEntry> entries) const;

    // Recursive: a Batch holds it for its whole life, while the thread that began it goes on calling.
    mutable std::recursive_mutex _mutex;
    // Looked up by a view: a read with a key built on the stack makes no string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    mutable Values _values;
    // Entries made ahead, with room for a key: a key stored for the first time in a frame of play (a
    // level's stars) takes one, and the table has buckets to spare, so storing it allocates nothing.
    static constexpr std::size_t SPARE_NODES = 32;
    static constexpr std::size_t KEY_ROOM = 47;
    static constexpr std::size_t SPARE_BUCKETS = 128;
    std::vector<Values::node_type> _spareNodes;
    void MakeSpareNodes();
    void Insert(std::string_view key, Value value);
    int _batchDepth = 0;
    std::unique_ptr<PreferenceBackend> _database;
    std::filesystem::path _file;
};

}  // namespace Engine
