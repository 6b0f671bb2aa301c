#include "app/game_main/GameHost.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/host/PreferenceCheckpoints.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptCommands.h"
#include "engine/prefs/DefaultPreferencesFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIScriptCommands.h"
#include "game/publisher/JsonlPublisherBackend.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/PlayCommands.h"
#include "game/puzzle/PuzzleInput.h"

namespace Zorel::App {
namespace {

constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;

std::atomic<bool> gStopRequested{false};

void OnStopSignal(int) { gStopRequested = true; }

std::filesystem::path ContentDir(const HostOptions& o) {
    if (!o.ContentDir.empty()) return o.ContentDir;
#ifdef ZOREL_DEFAULT_CONTENT_DIR
    if (std::filesystem::is_directory(ZOREL_DEFAULT_CONTENT_DIR)) return ZOREL_DEFAULT_CONTENT_DIR;
#endif
    return "content";
}

// Commands that need the window, the renderer or the UI system say so until those exist.
void AddFrontEndCommands(Engine::ScriptRunner& runner) {
    struct Pending {
        const char* Name;
        std::size_t Min, Max;
        bool FreeText;
        const char* Usage;
        const char* Needs;
    };
    for (auto p : {Pending{"screenshot", 1, 1, false, "screenshot FILE.png", "the GL renderer"}}) {
        std::string needs = p.Needs;
        runner.AddCommand(p.Name, {p.Min, p.Max, p.FreeText, p.Usage, [needs](const auto&) -> std::optional<std::string> {
                                       return fmt::format("needs {}, which this build does not have yet", needs);
                                   }});
    }
}

int RunUntilQuit(Engine::Runtime& rt, double frameSeconds, bool paced) {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    auto next = std::chrono::steady_clock::now();
    while (!rt.QuitRequested() && !gStopRequested) {
        rt.Frame(frameSeconds);
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(frameSeconds));
            std::this_thread::sleep_until(next);
        }
    }
    rt.RunQuitStep();
    return 0;
}

}  // namespace

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0)
        return std::nullopt;
    if (fmt::format("{}{}{}", w, x, h) != text) return std::nullopt;
    return std::pair{w, h};
}

int RunGame(const HostOptions& o) {
    if (!o.LogFile.empty() && !Engine::Log::SetFile(o.LogFile)) {
        std::fprintf(stderr, "zorel-cubes: cannot write the log file %s\n", o.LogFile.c_str());
        return 2;
    }
    Engine::Random::InitState(o.Seed ? *o.Seed : std::random_device{}());

    auto content = ContentDir(o);
    // The store outlives the runtime: components may still save while the runtime tears them down.
    std::filesystem::path prefsFile =
        o.PrefsFile.empty() ? Engine::DefaultPreferencesFile() : std::filesystem::path(o.PrefsFile);
    auto store = Engine::PreferenceStore::Open(prefsFile);
    Engine::Preferences::SetStore(store.get());
    // Headless, the publisher's level events are kept in a file beside the preferences.
    JsonlPublisherBackend analytics(prefsFile.parent_path() / "analytics.jsonl");
    SDKEventHandler::SetBackend(&analytics);
    struct GlobalsReset {
        ~GlobalsReset() {
            SDKEventHandler::SetBackend(nullptr);
            Engine::Preferences::SetStore(nullptr);
        }
    } globalsReset;
    Engine::Runtime rt;
    rt.Service<Engine::PreferenceCheckpoints>();
    if (auto size = ParseSize(o.Size)) Engine::Screen::SetSize(size->first, size->second);

    std::unique_ptr<Engine::SceneLibrary> scenes;
    try {
        Engine::Resources::SetContentRoot(content);
        scenes = std::make_unique<Engine::SceneLibrary>(content);
    } catch (const Engine::SceneError& e) {
        Engine::Log::Error(e.what());
        return 2;
    }
    rt.SetSceneSource(scenes.get());
    // Taps and drags reach the puzzle through the engine's input phase, from the window or a script.
    PuzzleInput::Register();
    Engine::Input::Install(rt);

    if (!o.Screenshot.empty()) {
        Engine::Log::Error("--screenshot needs the GL renderer, which this build does not have yet");
        return 1;
    }
    if (!o.Headless) Engine::Log::Info("This build has no window yet: running headless.");

    rt.LoadSceneNow(0);
    double frameSeconds = o.FixedDt.value_or(DEFAULT_FRAME_SECONDS);
    int status = 0;
    if (!o.Script.empty()) {
        Engine::ScriptRunner runner(rt, frameSeconds);
        AddFrontEndCommands(runner);
        Engine::UI::AddUIScriptCommands(runner);
        Engine::AddInputScriptCommands(runner);
        AddPlayCommands(runner);
        if (o.Script == "-") {
            status = runner.Run(std::cin);
        } else {
            std::ifstream file(o.Script);
            if (!file) {
                Engine::Log::Error(fmt::format("cannot read the script {}", o.Script));
                return 2;
            }
            status = runner.Run(file);
        }
    } else {
        // Without a script a headless run is a live game: keep real time.
        status = RunUntilQuit(rt, frameSeconds, !o.FixedDt.has_value());
    }
    return status;
}

}  // namespace Zorel::App
