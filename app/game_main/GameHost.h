// GameHost: starts the game from its content, then plays it from a script or runs it until it quits.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/game_main/HostOptions.h"

namespace Zorel::App {

/// "720x1280" -> (720, 1280); nothing for a malformed or non-positive size.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

/// Returns the process's exit status: 0, 1 when a script command fails, 2 for bad content or options.
int RunGame(const HostOptions& options);

}  // namespace Zorel::App
