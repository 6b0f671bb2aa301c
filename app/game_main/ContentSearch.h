// Where the game's content is found when --content does not say: beside the program first (an installed
// prefix's share/zorel-cubes, or the build tree's link to the sources' content), then the data folders of
// $XDG_DATA_DIRS, then ./content. No path of the machine that built the program is kept in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Zorel::App {

// The folder name under share/ (and under each $XDG_DATA_DIRS entry) that holds the content.
inline constexpr std::string_view CONTENT_FOLDER = "zorel-cubes";

// True when the folder holds the game's content (its build list).
bool IsContentDir(const std::filesystem::path& dir);

// The candidates in search order, for a program at `executable` and the given $XDG_DATA_DIRS value (null
// or empty: the standard /usr/local/share:/usr/share).
std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& executable,
                                                    const char* xdgDataDirs);

// The running program's own path (/proc/self/exe), or empty when the system does not say.
std::filesystem::path RunningExecutable();

}  // namespace Zorel::App
