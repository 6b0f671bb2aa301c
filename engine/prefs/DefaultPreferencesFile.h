// Where the game keeps its preferences unless told otherwise: the per-user data directory of the
// freedesktop base-directory convention, so the file survives reinstalls and is not in the game folder.
#pragma once

#include <filesystem>

namespace Engine {

/// $XDG_DATA_HOME/zorel-cubes/prefs.db, else $HOME/.local/share/zorel-cubes/prefs.db. An empty or relative
/// XDG_DATA_HOME is ignored, as the convention asks; without HOME the password database's home is used,
/// and failing that the temporary directory.
std::filesystem::path DefaultPreferencesFile();

}  // namespace Engine
