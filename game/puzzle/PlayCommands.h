// The script commands that play a level headless, as a player's taps would: start, select, cubes and
// autoplay (see the command-line contract in the README).
#pragma once

namespace Engine {
class ScriptRunner;
}

namespace Zorel {

void AddPlayCommands(Engine::ScriptRunner& runner);

}  // namespace Zorel
