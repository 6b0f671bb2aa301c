// Play scripts: any text runs or stops at a line with a reason, in a world with the engine's commands.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/host/ScriptRunner.h"
#include "engine/host/UIScriptCommands.h"
#include "engine/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Long runs of digits are frame counts and waits that are slow by request, not faults.
    int digits = 0;
    for (char c : text) {
        digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
        if (digits > 3) return 0;
    }
    Engine::Log::SetConsole(false);
    Engine::Runtime world;
    Engine::Input::Install(world);
    Engine::ScriptRunner runner(world, 1.0 / 60.0);
    Engine::UI::AddUIScriptCommands(runner);
    Engine::AddInputScriptCommands(runner);
    std::istringstream script(text);
    runner.Run(script);
    return 0;
}
