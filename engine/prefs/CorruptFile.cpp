/*
 * Renames a damaged database to a time-stamped name that is still free, then brings its side files
 * along under that name. The main file goes first, so a failure there returns before any side file
 * is touched. A taken target is reported as EEXIST through errno, which drives the search for a
 * free name.
 */
#include "engine/prefs/CorruptFile.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace Engine {
namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// Renames without replacing an existing target; false with errno set otherwise.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: check first; only a concurrent writer could slip in between.
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken too; the plain
    // rename below would replace it.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Extends the file name itself, where operator/ would add a path component: prefs.db becomes
// prefs.db-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

}  // namespace

std::optional<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file,
                                                          std::string& error) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path target;
    for (int attempt = 1;; ++attempt) {
        target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(file, target)) break;
        // Only a taken name earns another try, the second ending in "-2"; other errors, or the
        // 1000th failure, give up.
        if (errno != EEXIST || attempt >= 1000) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    std::error_code ec;
    for (std::string_view side : {"-wal", "-journal"}) {
        auto from = WithSuffix(file, side);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        if (!RenameNoReplace(from, WithSuffix(target, side))) std::filesystem::remove(from, ec);
    }
    std::filesystem::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

}  // namespace Engine
