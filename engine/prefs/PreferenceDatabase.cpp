#include "engine/prefs/PreferenceDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/prefs/WalCheckpointer.h"

namespace Engine {
namespace {

// Ask the background thread for a PASSIVE checkpoint this often; at ~1 page per commit the WAL then
// stays around 2 MiB while writes come at game pace.
constexpr int kCheckpointEveryCommits = 500;
// A passive checkpoint cannot finish while commits keep arriving, and the WAL only restarts once one
// has, so a long burst would grow it without end: past this many frames (~8 MiB) the writer folds it in.
constexpr int kWalFrameCeiling = 2000;
constexpr int kBusyTimeoutMs = 1000;
// CheckpointSoon has the WAL folded in from this many frames on: 64 KiB of 4 KiB pages, the
// journal_size_limit.
constexpr int kFoldAfterFrames = 16;

// `value` has no declared type on purpose: a REAL column would store integral floats as integers and
// read -0.0 back as +0.0. The type codes are on disk: never renumber them.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelect = "SELECT key, type, value FROM prefs";
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

using OpenStatus = PreferenceDatabase::OpenStatus;

OpenStatus Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return OpenStatus::Damaged;
        default:
            return OpenStatus::Unavailable;
    }
}

int Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc;
}

int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    Statement statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        rows.emplace_back(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// False for a row no store could have written (edited by hand, or by a newer version).
bool ReadRow(sqlite3_stmt* row, PrefEntry& entry) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
        return false;
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    entry.Key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const int valueType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int(row, 1)) {
        case kTypeInt: {
            if (valueType != SQLITE_INTEGER) return false;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return false;
            entry.Type = PrefType::Int;
            entry.Int = static_cast<std::int32_t>(value);
            return true;
        }
        case kTypeFloat: {
            entry.Type = PrefType::Float;
            // SQLite turns NaN into NULL when it is bound.
            if (valueType == SQLITE_NULL) {
                entry.Float = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return false;
            const double value = sqlite3_column_double(row, 2);
            if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return false;
            entry.Float = static_cast<float>(value);
            return true;
        }
        case kTypeString: {
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return false;
            entry.Type = PrefType::String;
            auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            entry.String.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            return true;
        }
        default:
            return false;
    }
}

/// Reads every row into `entries`; malformed rows are counted in `skipped` and left in the file.
int LoadEntries(sqlite3* db, std::vector<PrefEntry>& entries, int& skipped) {
    Statement select;
    int rc = Prepare(db, kSelect, select);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        PrefEntry entry;
        if (ReadRow(select.get(), entry))
            entries.push_back(std::move(entry));
        else
            ++skipped;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// A file name as an SQLite URI path: the characters a URI gives a meaning of its own are escaped.
std::string UriPath(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char ch : std::filesystem::absolute(file).string()) {
        const auto c = static_cast<unsigned char>(ch);  // the byte's value, for the ranges below
        if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    return uri;
}

}  // namespace

std::vector<PrefEntry> PreferenceDatabase::ReadEntries(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    // Read-only first, which still sees a WAL's commits; a WAL database whose shared-memory file
    // cannot be made (read-only folder, full disk) is then read as immutable: a cleanly closed store
    // holds everything in its main file.
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* raw = nullptr;
        const std::string uri = UriPath(file) + options;
        int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK) continue;
        std::vector<PrefEntry> entries;
        int skipped = 0;
        if (LoadEntries(db.get(), entries, skipped) == SQLITE_OK) return entries;
    }
    return {};
}

PreferenceDatabase::OpenResult PreferenceDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    auto fail = [&result](OpenStatus status, std::string reason) {
        result.Status = status;
        result.Reason = std::move(reason);
        return std::move(result);
    };

    // SQLite would take an empty name for a private temporary file, which is not what anyone meant.
    if (file.empty()) return fail(OpenStatus::Unavailable, "no file name given");
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail(OpenStatus::Unavailable, "not a regular file");
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fail(OpenStatus::Unavailable, "cannot create its directory: " + ec.message());
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    auto failWith = [&](int code) {
        return fail(Classify(code), db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code));
    };
    if (rc != SQLITE_OK) return failWith(rc);
    sqlite3_extended_result_codes(db.get(), 1);
    // Until the file is known to be sound, closing must not fold a WAL into it or delete the WAL.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Nothing is written until the file is known to be sound, so a damaged one moves aside as found.
    std::vector<std::string> problems;
    rc = QueryTexts(db.get(), "PRAGMA quick_check", problems);
    if (rc != SQLITE_OK) return failWith(rc);
    if (problems.size() != 1 || problems.front() != "ok")
        return fail(
            OpenStatus::Damaged,
            "integrity check failed: " + (problems.empty() ? std::string("no result") : problems.front()));

    int skipped = 0;
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        // Keep what can be read for this session; an unreadable table just means starting empty.
        if (LoadEntries(db.get(), result.Entries, skipped) != SQLITE_OK) result.Entries.clear();
        return fail(OpenStatus::Unavailable, "the file is read-only");
    }

    // A plain error while preparing means the file holds some other "prefs" object than ours. Checked
    // before the journal mode changes, since that rewrites the header.
    auto failSchema = [&](int code) {
        if ((code & 0xff) != SQLITE_ERROR) return failWith(code);
        return fail(OpenStatus::Damaged,
                    std::string("not a preferences database: ") + sqlite3_errmsg(db.get()));
    };
    std::vector<std::string> existing;
    rc = QueryTexts(db.get(), "SELECT name FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", existing);
    if (rc != SQLITE_OK) return failWith(rc);
    if (existing.empty()) {
        // Another program's database: adding our table and turning it to WAL would change its file.
        std::vector<std::string> others;
        rc = QueryTexts(db.get(), "SELECT name FROM sqlite_schema LIMIT 1", others);
        if (rc != SQLITE_OK) return failWith(rc);
        if (!others.empty())
            return fail(OpenStatus::Damaged, "not a preferences database: it holds '" + others.front() + "'");
    }
    Statement upsert, erase;
    auto prepareAll = [&] {
        int code = Prepare(db.get(), kUpsert, upsert);
        if (code == SQLITE_OK) code = Prepare(db.get(), kDelete, erase);
        if (code == SQLITE_OK) code = LoadEntries(db.get(), result.Entries, skipped);
        return code;
    };
    if (!existing.empty() && (rc = prepareAll()) != SQLITE_OK) return failSchema(rc);

    std::vector<std::string> mode;
    rc = QueryTexts(db.get(), "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failWith(rc);
    const bool wal = !mode.empty() && mode.front() == "wal";
    if (!wal)
        Log::Warning(
            fmt::format("Preferences: '{}' cannot use a WAL journal (mode '{}'); writes will be slower",
                        file.string(), mode.empty() ? "" : mode.front()));
    rc = sqlite3_exec(
        db.get(), "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=65536",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc);
    if (existing.empty()) {
        rc = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = prepareAll();
        if (rc != SQLITE_OK) return failSchema(rc);
    }
    if (skipped > 0)
        Log::Warning(
            fmt::format("Preferences: ignored {} malformed entries in '{}'", skipped, file.string()));
    // Sound and ours: closing may fold the WAL in and remove the side files again.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    Statement begin, commit, rollback, version;
    rc = Prepare(db.get(), "BEGIN IMMEDIATE", begin);
    if (rc == SQLITE_OK) rc = Prepare(db.get(), "COMMIT", commit);
    if (rc == SQLITE_OK) rc = Prepare(db.get(), "ROLLBACK", rollback);
    if (rc == SQLITE_OK) rc = Prepare(db.get(), "PRAGMA data_version", version);
    if (rc != SQLITE_OK) return failWith(rc);

    auto* database = new PreferenceDatabase(file, db.release());
    result.Database.reset(database);
    auto put = [database](Sql which, auto& statement) {
        database->_statements[static_cast<int>(which)] = statement.release();
    };
    put(Sql::Upsert, upsert);
    put(Sql::Delete, erase);
    put(Sql::Begin, begin);
    put(Sql::Commit, commit);
    put(Sql::Rollback, rollback);
    put(Sql::DataVersion, version);
    if (wal) {
        database->_checkpointer = WalCheckpointer::Start(file);
        sqlite3_wal_hook(database->_db, &PreferenceDatabase::OnWalCommit, database);
    }
    return result;
}

PreferenceDatabase::PreferenceDatabase(std::filesystem::path file, sqlite3* db)
    : _file(std::move(file)), _db(db) {}

PreferenceDatabase::~PreferenceDatabase() {
    _checkpointer.reset();
    Checkpoint();
    for (auto* statement : _statements) sqlite3_finalize(statement);
    sqlite3_close_v2(_db);
}

void PreferenceDatabase::WriteInt(const std::string& key, std::int32_t value) {
    Write write(Write::Kind::Int, key);
    write.Int = value;
    Apply(std::move(write));
}

void PreferenceDatabase::WriteFloat(const std::string& key, float value) {
    Write write(Write::Kind::Float, key);
    write.Float = value;
    Apply(std::move(write));
}

void PreferenceDatabase::WriteString(const std::string& key, std::string_view value) {
    Write write(Write::Kind::String, key);
    write.String = value;
    Apply(std::move(write));
}

void PreferenceDatabase::Delete(const std::string& key) {
    Apply(Write(Write::Kind::Delete, key));
}

int PreferenceDatabase::Run(const Write& write) {
    const bool erase = write.What == Write::Kind::Delete;
    sqlite3_stmt* statement = Prepared(erase ? Sql::Delete : Sql::Upsert);
    sqlite3_bind_text64(statement, 1, write.Key.data(), write.Key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (write.What) {
        case Write::Kind::Int:
            sqlite3_bind_int(statement, 2, kTypeInt);
            sqlite3_bind_int(statement, 3, write.Int);
            break;
        case Write::Kind::Float:
            sqlite3_bind_int(statement, 2, kTypeFloat);
            // Every float is exactly a double, so REAL holds it bit for bit; NaN has to be NULL.
            if (std::isnan(write.Float))
                sqlite3_bind_null(statement, 3);
            else
                sqlite3_bind_double(statement, 3, static_cast<double>(write.Float));
            break;
        case Write::Kind::String:
            sqlite3_bind_int(statement, 2, kTypeString);
            sqlite3_bind_text64(statement, 3, write.String.data(), write.String.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            break;
        case Write::Kind::Delete:
            break;
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PreferenceDatabase::RunStatement(Sql which) {
    const int rc = sqlite3_step(Prepared(which));
    sqlite3_reset(Prepared(which));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void PreferenceDatabase::Apply(Write write) {
    if (_inBatch) {
        _batch.push_back(std::move(write));
        return;
    }
    int rc = Run(write);
    if ((rc & 0xff) == SQLITE_FULL) {
        // The WAL's pages are most of what a full disk leaves us: fold them in, then try once more.
        Checkpoint();
        rc = Run(write);
    }
    if (rc == SQLITE_OK)
        Succeeded();
    else
        Failed(write.Key, rc);
}

void PreferenceDatabase::BeginBatch() {
    // The write lock first, so that what the batch reads stays true until it commits. The writes
    // themselves wait for the commit, where a refused one can be made again.
    _inBatch = true;
    _batch.clear();
    _holding = RunStatement(Sql::Begin) == SQLITE_OK;
}

int PreferenceDatabase::StoreBatch() {
    int rc = _holding ? SQLITE_OK : RunStatement(Sql::Begin);
    _holding = false;
    for (std::size_t i = 0; rc == SQLITE_OK && i < _batch.size(); ++i) rc = Run(_batch[i]);
    if (rc == SQLITE_OK) rc = RunStatement(Sql::Commit);
    // Some failures end the transaction by themselves; what is left of one must not stay open.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(_db)) RunStatement(Sql::Rollback);
    return rc;
}

bool PreferenceDatabase::CommitBatch() {
    _inBatch = false;
    if (_batch.empty()) {
        if (_holding) RunStatement(Sql::Rollback);
        _holding = false;
        return !_failing;
    }
    int rc = StoreBatch();
    if ((rc & 0xff) == SQLITE_FULL) {
        Checkpoint();
        rc = StoreBatch();
    }
    if (rc == SQLITE_OK)
        Succeeded();
    else
        Failed(_batch.front().Key, rc);
    _batch.clear();
    return rc == SQLITE_OK;
}

std::optional<PreferenceDatabase::WalHeader> PreferenceDatabase::WalIndexHeader() {
    // The WAL index (https://www.sqlite.org/walformat.html) starts with two copies of a 48-byte header,
    // version 3007000 in its first word; a writer changes the second copy first, so copies that differ
    // mean a commit is landing, and the caller asks SQLite instead.
    constexpr std::uint32_t kWalIndexVersion = 3007000;
    constexpr int kRegionBytes = 32768;
    if (!_walIndex) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
            !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
            return std::nullopt;
        void volatile* region = nullptr;
        // Region 0 is mapped while the connection is in WAL mode, which it stays in until it closes: the
        // mapping outlives every call. Not extending it makes nothing new.
        if (file->pMethods->xShmMap(file, 0, kRegionBytes, 0, &region) != SQLITE_OK || !region)
            return std::nullopt;
        _walIndex = static_cast<const volatile std::uint32_t*>(region);
    }
    // Word by word, as SQLite reads it (the region is page-aligned).
    const auto* words = _walIndex;
    WalHeader first{}, second{};
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = words[i];
    std::atomic_thread_fence(std::memory_order_acquire);
    for (std::size_t i = 0; i < second.size(); ++i) second[i] = words[second.size() + i];
    if (first[0] != kWalIndexVersion || first != second) return std::nullopt;
    return first;
}

std::optional<std::vector<PrefEntry>> PreferenceDatabase::ChangedElsewhere() {
    // Read first: a commit landing after this look changes the header again, and the next read asks.
    const auto header = WalIndexHeader();
    if (header && header == _checkedHeader) return std::nullopt;
    sqlite3_stmt* statement = Prepared(Sql::DataVersion);
    std::int64_t version = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) version = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    // Unreadable just now (another writer mid-checkpoint past the busy timeout): keep what we have.
    if (version < 0) return std::nullopt;
    if (version == _dataVersion) {
        _checkedHeader = header;
        return std::nullopt;
    }
    std::vector<PrefEntry> entries;
    int skipped = 0;
    if (LoadEntries(_db, entries, skipped) != SQLITE_OK) return std::nullopt;
    _dataVersion = version;
    _checkedHeader = header;
    return entries;
}

void PreferenceDatabase::Succeeded() {
    if (!_failing) return;
    _failing = false;
    Log::Info(fmt::format("Preferences: saving to '{}' works again", _file.string()));
}

void PreferenceDatabase::Failed(const std::string& key, int rc) {
    // One line per run of failures: a setting written every frame must not flood the log.
    if (_failing) return;
    _failing = true;
    Log::Error(fmt::format("Preferences: could not save '{}' to '{}' ({}); keeping it for this session only",
                           key, _file.string(), sqlite3_errstr(rc)));
}

void PreferenceDatabase::Checkpoint() {
    std::unique_lock<std::mutex> turn;
    if (_checkpointer) turn = std::unique_lock(_checkpointer->CheckpointMutex());
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning(
            fmt::format("Preferences: checkpoint of '{}' failed: {}", _file.string(), sqlite3_errmsg(_db)));
    else
        _walFrames = 0;
    _commitsSinceRequest = 0;
}

void PreferenceDatabase::CheckpointSoon() {
    // In the pause after a won level. A WAL of a few pages is no room taken, and folding a page or two
    // in at every win cost two syncs each: from 64 KiB (what journal_size_limit keeps) the background
    // pass is asked, after which the WAL starts over at the next commit. Quick wins on a nearly full disk
    // must not outrun a pass the scheduler starves and fill the room with journal, so at four times that
    // this thread folds it in itself.
    if (_walFrames < kFoldAfterFrames) return;
    if (_checkpointer && _walFrames < 4 * kFoldAfterFrames) {
        _commitsSinceRequest = 0;
        _checkpointer->Request();
        return;
    }
    Checkpoint();
}

int PreferenceDatabase::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<PreferenceDatabase*>(self)->AfterCommit(frames);
    return SQLITE_OK;
}

void PreferenceDatabase::AfterCommit(int frames) {
    _walFrames = frames;
    if (frames >= kWalFrameCeiling) {
        // Waits out a running background pass, then completes one here: nobody else writes meanwhile.
        std::unique_lock<std::mutex> turn;
        if (_checkpointer) turn = std::unique_lock(_checkpointer->CheckpointMutex());
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        _commitsSinceRequest = 0;
        return;
    }
    if (_checkpointer && ++_commitsSinceRequest >= kCheckpointEveryCommits) {
        _commitsSinceRequest = 0;
        _checkpointer->Request();
    }
}

}  // namespace Engine
