#include "engine/prefs/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace Engine {

std::filesystem::path SaveLock::LockFileOf(const std::filesystem::path& prefsFile) {
    return std::filesystem::path(prefsFile.string() + ".lock");
}

SaveLock::Result SaveLock::Acquire(const std::filesystem::path& prefsFile) {
    Result result;
    const auto file = LockFileOf(prefsFile);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        result.Reason = std::strerror(errno);
        return result;
    }
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            result.Status = State::InUse;
            char text[32] = {};
            const ssize_t got = pread(fd, text, sizeof text - 1, 0);
            for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) result.Holder += text[i];
        } else {
            result.Reason = std::strerror(error);
        }
        close(fd);
        return result;
    }
    // The pid is only for the message; a lock file that cannot take it still locks.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) [[maybe_unused]]
        const auto written = pwrite(fd, pid.data(), pid.size(), 0);
    result.Status = State::Held;
    result.Lock.reset(new SaveLock(fd));
    return result;
}

SaveLock::~SaveLock() {
    // Unlocked, not deleted: removing it would let a third copy lock a fresh file while a second still
    // holds the old one open.
    flock(_fd, LOCK_UN);
    close(_fd);
}

}  // namespace Engine
