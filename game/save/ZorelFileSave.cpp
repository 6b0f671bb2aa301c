#include "game/save/ZorelFileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Zorel::Save {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Closes and removes the new file unless the rename over the target took it.
class PendingFile {
  public:
    PendingFile(std::string path, int fd) : _path(std::move(path)), _fd(fd) {}
    ~PendingFile() {
        if (_fd >= 0) ::close(_fd);
        if (!_path.empty()) ::unlink(_path.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int Fd() const { return _fd; }
    const std::string& Path() const { return _path; }
    int Close() { return ::close(std::exchange(_fd, -1)); }
    void Keep() { _path.clear(); }

  private:
    std::string _path;
    int _fd;
};

}  // namespace

bool ZorelFileSave::FileExists(const std::string& filePath) {
    std::error_code error;
    auto status = fs::status(filePath, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

std::string ZorelFileSave::ReadWholeFile(const std::string& filePath) {
    int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno(errno, "cannot open " + filePath);
    std::string content;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            ThrowErrno(error, "cannot read " + filePath);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

void ZorelFileSave::ReplaceFile(const std::string& filePath, std::span<const std::uint8_t> bytes) {
    // A save through a symbolic link writes the file it points to; the link stays a link.
    fs::path target(filePath);
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(target, linkError))) {
        fs::path resolved = fs::weakly_canonical(target, linkError);
        if (linkError) ThrowErrno(linkError.value(), "cannot follow the link " + filePath);
        target = std::move(resolved);
    }
    // The new file sits in the target's own directory, so the rename stays on one file system and
    // replaces the target in one step. Its name is fixed, so a save cut off by a crash leaves at most
    // one such file, which the next save takes over; O_NOFOLLOW keeps a planted link from redirecting it.
    fs::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    std::string temporary = (directory / ("." + target.filename().string() + ".tmp")).string();
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) ThrowErrno(errno, "cannot create a file beside " + filePath);
    PendingFile pending(temporary, fd);

    // The new file is made private to its owner; a replaced file keeps its own permissions instead.
    struct stat existing {};
    mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) ThrowErrno(errno, "cannot set the permissions of " + pending.Path());

    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno, "cannot write " + filePath);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // On disk before it takes the target's name: a crash then leaves either the old file or the new.
    if (::fsync(fd) != 0) ThrowErrno(errno, "cannot flush " + filePath);
    if (pending.Close() != 0) ThrowErrno(errno, "cannot close " + filePath);
    if (::rename(pending.Path().c_str(), target.c_str()) != 0)
        ThrowErrno(errno, "cannot replace " + filePath);
    pending.Keep();

    // Makes the rename itself durable; the file is complete either way, so a failure here is not one.
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace Zorel::Save
