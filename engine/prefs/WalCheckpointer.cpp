/*
 * Keeps a thread parked on its own database connection until a checkpoint is asked for. Request
 * sets a flag under _mutex and wakes Run, which clears it, lets go of _mutex and checkpoints under
 * _checkpointMutex. The connection is opened without locking of its own, so Start, Run and the
 * destructor use it strictly in turn.
 */
#include "engine/prefs/WalCheckpointer.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A checkpoint on a connection that has not read the file yet does nothing: make it open the WAL.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning(fmt::format("Preferences: no background checkpoints for '{}': {}", file.string(),
                                 db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
}

WalCheckpointer::WalCheckpointer(sqlite3* db)
    : _db(db), _thread([this](std::stop_token stop) { Run(stop); }) {}

WalCheckpointer::~WalCheckpointer() {
    _thread.request_stop();
    // The join has to come before the close, or a pass still running would use a closed
    // connection.
    _thread.join();
    sqlite3_close_v2(_db);
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(_mutex);
        _requested = true;
    }
    _wake.notify_one();
}

void WalCheckpointer::Run(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    // A stop ends the wait as well, and a request still pending at that moment is dropped.
    while (_wake.wait(lock, stop, [this] { return _requested; }) && !stop.stop_requested()) {
        _requested = false;
        // Unlocked during the pass, so that Request does not wait for the checkpoint's disk work.
        lock.unlock();
        int rc;
        {
            std::lock_guard checkpoint(_checkpointMutex);
            rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        // BUSY only means another process is checkpointing; the next pass catches up.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !_warned) {
            _warned = true;
            Log::Warning(fmt::format("Preferences: background checkpoint failed: {}", sqlite3_errmsg(_db)));
        }
        lock.lock();
    }
}

}  // namespace Engine
