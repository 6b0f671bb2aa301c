// SaveLock: one running game per preferences file. An advisory lock (flock) on "<file>.lock" beside the
// file, held while the object lives. The kernel drops it when the process ends, however it ends, so a
// killed game never leaves its save locked; the holder writes its process id into the lock file for the
// message a second copy gives. Desktop only: the page takes its lock through the browser (Web Locks).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class SaveLock {
  public:
    enum class State {
        Held,       // ours until the object goes
        InUse,      // another process holds it
        Unlockable  // no lock file can be made (a read-only folder): nothing to guard, go on without
    };
    struct Result {
        State Status = State::Unlockable;
        std::unique_ptr<SaveLock> Lock;  // only when Held
        std::string Holder;              // the holder's process id when InUse, if it has written it
        std::string Reason;              // why not, when Unlockable
    };

    static Result Acquire(const std::filesystem::path& prefsFile);
    static std::filesystem::path LockFileOf(const std::filesystem::path& prefsFile);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

  private:
    explicit SaveLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace Engine
