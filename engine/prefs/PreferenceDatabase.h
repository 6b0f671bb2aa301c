// PreferenceDatabase: the SQLite side of a PreferenceStore. Opens and validates the file, loads its
// entries, commits one upsert or delete per call on prepared statements (WAL, synchronous=NORMAL) or a
// batch of them in one IMMEDIATE transaction, notices commits of other connections (PRAGMA
// data_version, asked only once the WAL index's header in shared memory has changed, since every ask is
// a read transaction and its file locks), and decides when the WAL gets checkpointed. A write refused for
// space is tried once more after a TRUNCATE checkpoint has given the WAL's pages back. Not thread-safe: the
// store serialises every call.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefEntry.h"
#include "engine/prefs/PreferenceBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class WalCheckpointer;

class PreferenceDatabase final : public PreferenceBackend {
  public:
    enum class OpenStatus {
        Ok,
        Damaged,      // not a database, failed the integrity check, or not our schema: move it aside
        Unavailable,  // cannot be created or written (permissions, not a regular file): leave it alone
    };
    struct OpenResult {
        OpenStatus Status = OpenStatus::Ok;
        std::unique_ptr<PreferenceDatabase> Database;  // only when Ok
        std::vector<PrefEntry> Entries;                // what was read; may be set when Unavailable
        std::string Reason;
    };

    static OpenResult Open(const std::filesystem::path& file);
    /// The entries of a file that cannot be opened for writing, read without changing anything;
    /// empty when there is none or it cannot be read.
    static std::vector<PrefEntry> ReadEntries(const std::filesystem::path& file);
    ~PreferenceDatabase() override;
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    void WriteInt(const std::string& key, std::int32_t value) override;
    void WriteFloat(const std::string& key, float value) override;
    void WriteString(const std::string& key, std::string_view value) override;
    void Delete(const std::string& key) override;
    /// TRUNCATE checkpoint: the whole WAL goes into the file and the -wal file shrinks to zero bytes.
    void Checkpoint() override;
    /// From 64 KiB of WAL a PASSIVE checkpoint on the background thread; from 256 KiB, or with no such
    /// thread, the TRUNCATE checkpoint at once.
    void CheckpointSoon() override;
    void BeginBatch() override;
    bool CommitBatch() override;
    std::optional<std::vector<PrefEntry>> ChangedElsewhere() override;
    bool Failing() const override { return _failing; }

  private:
    // One write as it was asked for, kept while a batch is open so that it can be made again.
    struct Write {
        enum class Kind { Int, Float, String, Delete };
        Write(Kind what, std::string key) : What(what), Key(std::move(key)) {}
        Kind What;
        std::string Key;
        std::int32_t Int = 0;
        float Float = 0.0f;
        std::string String;
    };
    enum class Sql { Upsert, Delete, Begin, Commit, Rollback, DataVersion, Count };

    PreferenceDatabase(std::filesystem::path file, sqlite3* db);
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int frames);
    void AfterCommit(int frames);
    sqlite3_stmt* Prepared(Sql which) const { return _statements[static_cast<int>(which)]; }
    /// Binds and steps one write; the SQLite result code.
    int Run(const Write& write);
    int RunStatement(Sql which);
    /// One write outside a batch, tried again once after a checkpoint when the disk is full.
    void Apply(Write write);
    /// The batch's writes in one transaction; the SQLite result code of the first step that failed.
    int StoreBatch();
    void Failed(const std::string& key, int rc);
    void Succeeded();

    std::filesystem::path _file;
    sqlite3* _db;
    sqlite3_stmt* _statements[static_cast<int>(Sql::Count)] = {};
    std::unique_ptr<WalCheckpointer> _checkpointer;
    int _commitsSinceRequest = 0;
    // Frames in the WAL after the last commit, as SQLite counts them; 0 once a checkpoint truncated it.
    int _walFrames = 0;
    /// The WAL index's header as it stands in shared memory, both copies alike; nothing when it cannot
    /// be read that way (no WAL, another VFS, a writer halfway through it).
    using WalHeader = std::array<std::uint32_t, 12>;
    std::optional<WalHeader> WalIndexHeader();

    // The data version this connection last loaded the entries at; -1 before the first look.
    std::int64_t _dataVersion = -1;
    // The WAL index's header when data_version was last asked: every commit, of any connection, rewrites
    // it, so while it reads the same no one has committed since.
    std::optional<WalHeader> _checkedHeader;
    // The WAL index's first words in shared memory, mapped by SQLite; found at the first look.
    const volatile std::uint32_t* _walIndex = nullptr;
    bool _inBatch = false;
    bool _holding = false;  // the batch's transaction is open
    std::vector<Write> _batch;
    bool _failing = false;
};

}  // namespace Engine
