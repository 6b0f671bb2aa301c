// PreferenceDatabase: the SQLite side of a PreferenceStore. Opens and validates the file, loads its
// entries, commits one upsert or delete per call on prepared statements (WAL, synchronous=NORMAL), and
// decides when the WAL gets checkpointed. Not thread-safe: the store serialises every call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
    bool Failing() const override { return _failing; }

  private:
    PreferenceDatabase(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* erase);
    static int OnWalCommit(void* self, sqlite3* db, const char* schema, int frames);
    void AfterCommit(int frames);
    void Step(sqlite3_stmt* statement, const std::string& key);

    std::filesystem::path _file;
    sqlite3* _db;
    sqlite3_stmt* _upsert;
    sqlite3_stmt* _delete;
    std::unique_ptr<WalCheckpointer> _checkpointer;
    int _commitsSinceRequest = 0;
    bool _failing = false;
};

}  // namespace Engine
