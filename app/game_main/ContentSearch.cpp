/*
 * Finds the content folder by testing candidates for a build.json file and returning the first
 * that has one. A candidate that fails is passed over without a message, and the caller decides
 * what an empty result means.
 */
#include "app/game_main/ContentSearch.h"

#include <string>
#include <system_error>

namespace Zorel::App {

bool IsContentDir(const std::filesystem::path& dir) {
    // With an error code, a missing or unreadable path gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "build.json", ec);
}

std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& executable,
                                                    const char* xdgDataDirs) {
    if (!executable.empty()) {
        // Dropping two parts goes from program to prefix: /usr/bin/game gives
        // /usr/share/zorel-cubes.
        auto beside = executable.parent_path().parent_path() / "share" / CONTENT_FOLDER;
        if (IsContentDir(beside)) return beside;
    }
    std::string_view dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share/:/usr/share/";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        auto entry = dirs.substr(0, colon);
        // Cut before the checks below, so a skipped entry still moves the loop on; the last entry,
        // with no colon after it, leaves an empty list and ends it.
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // Relative entries are invalid by the base directory rules and are skipped.
        if (entry.empty() || entry.front() != '/') continue;
        auto candidate = std::filesystem::path(entry) / CONTENT_FOLDER;
        if (IsContentDir(candidate)) return candidate;
    }
    if (IsContentDir("content")) return std::filesystem::path("content");
    return std::nullopt;
}

std::filesystem::path RunningExecutable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self;
}

}  // namespace Zorel::App
