// WalCheckpointer: a background thread with its own SQLite connection that runs PASSIVE WAL checkpoints
// when asked, so the thread that commits preference writes never pays the checkpoint's fsyncs.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace Engine {

class WalCheckpointer {
  public:
    /// Null if the second connection cannot be opened; the caller then checkpoints on its own.
    static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Wakes the thread for one pass; requests made while a pass runs fold into the next one.
    void Request();
    /// Held while any connection of this file checkpoints: SQLite refuses a second concurrent
    /// checkpointer outright (SQLITE_BUSY, no busy handler), so ours take turns instead.
    std::mutex& CheckpointMutex() { return _checkpointMutex; }

  private:
    explicit WalCheckpointer(sqlite3* db);
    void Run(std::stop_token stop);

    sqlite3* _db;
    std::mutex _checkpointMutex;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    bool _requested = false;
    bool _warned = false;
    std::jthread _thread;  // last: starts after, and stops before, everything it uses
};

}  // namespace Engine
