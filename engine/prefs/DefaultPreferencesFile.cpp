/*
 * Works out a path without creating anything on disk; the sources are tried in turn, and an unset
 * or empty one falls through to the next.
 */
#include "engine/prefs/DefaultPreferencesFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

std::filesystem::path UserHome() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also yields 0, with found left null. pw_dir points into buffer, so
    // the path must copy it before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec);
}

}  // namespace

std::filesystem::path DefaultPreferencesFile() {
    std::filesystem::path dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        dataHome = xdg;
    else
        dataHome = UserHome() / ".local" / "share";
    return dataHome / "zorel-cubes" / "prefs.db";
}

}  // namespace Engine
