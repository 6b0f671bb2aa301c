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
#include <tuple>

#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/RumbleHapticBackend.h"
#include "engine/haptics/SdlRumbleMotor.h"
#include "engine/host/PreferenceCheckpoints.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptCommands.h"
#include "engine/platform/Desktop.h"
#include "engine/prefs/DefaultPreferencesFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIScriptCommands.h"
#include "game/feedback/FPSCounterFrame.h"
#include "game/feedback/HapticPatterns.h"
#include "game/publisher/JsonlPublisherBackend.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/PlayCommands.h"
#include "game/puzzle/PuzzleInput.h"

namespace Zorel::App {
namespace {

constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;
constexpr double MAX_DRAIN_SECONDS = 3.0;
// A bound on the frames a screenshot without a script waits for the level to show (10 s at 60 fps).
constexpr int LEVEL_SHOWN_FRAME_LIMIT = 600;

std::atomic<bool> gStopRequested{false};

void OnStopSignal(int) { gStopRequested = true; }

std::filesystem::path ContentDir(const HostOptions& o) {
    if (!o.ContentDir.empty()) return o.ContentDir;
#ifdef ZOREL_DEFAULT_CONTENT_DIR
    if (std::filesystem::is_directory(ZOREL_DEFAULT_CONTENT_DIR)) return ZOREL_DEFAULT_CONTENT_DIR;
#endif
    return "content";
}

// The screenshot command draws through the window's renderer; a headless run has none to draw with.
void AddScreenshotCommand(Engine::ScriptRunner& runner, Engine::Platform::Desktop* desktop) {
    runner.AddCommand("screenshot", {1, 1, false, "screenshot FILE.png", [desktop](const auto& args) -> std::optional<std::string> {
                                         if (!desktop) return "needs the GL renderer: run without --headless";
                                         if (!desktop->Screenshot(args[0])) return fmt::format("cannot write {}", args[0]);
                                         return std::nullopt;
                                     }});
}

// Sound and vibration for a player. Headless runs keep the recording backends, so their output and
// timing stay the same on every machine, unless asked for sound.
struct FeedbackDevices {
    std::unique_ptr<Engine::OpenALAudioBackend> Audio;
    std::unique_ptr<Engine::RumbleHapticBackend> Haptics;

    explicit FeedbackDevices(const HostOptions& o) {
        if (!o.Headless || o.Sound) {
            std::string whyNot;
            Audio = Engine::OpenALAudioBackend::Open({}, &whyNot);
            if (Audio)
                Engine::Audio::SetBackend(Audio.get());
            else
                Engine::Log::Warning(fmt::format("Sound: {}, so the game runs silent", whyNot));
        }
        if (!o.Headless) {
            if (auto motor = Engine::SdlRumbleMotor::OpenFirst()) {
                Haptics = std::make_unique<Engine::RumbleHapticBackend>(std::move(motor), HapticPatterns());
                Engine::Haptics::SetBackend(Haptics.get());
            }
        }
    }
    ~FeedbackDevices() {
        Engine::Audio::SetBackend(nullptr);
        Engine::Haptics::SetBackend(nullptr);
    }
    FeedbackDevices(const FeedbackDevices&) = delete;
    FeedbackDevices& operator=(const FeedbackDevices&) = delete;
};

// The boot scene hands over to the game scene, whose cubes join the controller and take their colours on
// their first frame: from then on a frame shows the level.
bool LevelShown() {
    auto* controller = Engine::FindObjectOfType<GameController>();
    return controller && !controller->CubeList.empty();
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
    if (o.Headless && !o.Screenshot.empty()) {
        Engine::Log::Error("--screenshot needs the GL renderer: run without --headless");
        return 2;
    }
    auto size = ParseSize(o.Size);
    // The window outlives the runtime, so the runtime's input and render phases never outlive it.
    std::unique_ptr<Engine::Platform::Desktop> desktop;
    if (!o.Headless) {
        Engine::Platform::WindowOptions window;
        if (size) std::tie(window.Width, window.Height) = *size;
        window.ContentRoot = content;
        desktop = Engine::Platform::Desktop::Open(window);
        if (!desktop) return 2;
    }
    // Before the runtime, so components stopping their sounds as it tears down still find the devices.
    FeedbackDevices feedback(o);
    Engine::Runtime rt;
    rt.Service<Engine::PreferenceCheckpoints>();
    if (size) Engine::Screen::SetSize(size->first, size->second);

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
    if (desktop) desktop->Attach(rt);
    else Engine::Input::Install(rt);

    FPSCounterFrame::ShowOnScreen = o.ShowFps;
    rt.LoadSceneNow(0);
    double frameSeconds = o.FixedDt.value_or(DEFAULT_FRAME_SECONDS);
    int status = 0;
    if (!o.Script.empty()) {
        Engine::ScriptRunner runner(rt, frameSeconds);
        AddScreenshotCommand(runner, desktop.get());
        Engine::UI::AddUIScriptCommands(runner);
        Engine::AddInputScriptCommands(runner);
        AddPlayCommands(runner);
        // The picture is of the state the script left, before the quit step puts the cubes away.
        bool shotFailed = false;
        if (desktop && !o.Screenshot.empty())
            runner.BeforeQuitStep = [&] { shotFailed = !desktop->Screenshot(o.Screenshot); };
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
        if (status == 0 && shotFailed) {
            Engine::Log::Error(fmt::format("cannot write the screenshot {}", o.Screenshot));
            status = 1;
        }
    } else if (!o.Screenshot.empty()) {
        // The picture is of the first frame that shows the level, taken before the quit step clears it.
        int frames = 0;
        do rt.Frame(frameSeconds);
        while (!LevelShown() && ++frames < LEVEL_SHOWN_FRAME_LIMIT);
        if (!desktop->Screenshot(o.Screenshot)) {
            Engine::Log::Error(fmt::format("cannot write the screenshot {}", o.Screenshot));
            status = 1;
        }
        rt.RunQuitStep();
    } else if (desktop) {
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        desktop->Run(rt, o.FixedDt, gStopRequested);
        rt.RunQuitStep();
    } else {
        // Without a script a headless run is a live game: keep real time.
        status = RunUntilQuit(rt, frameSeconds, !o.FixedDt.has_value());
    }
    // Scripted and headless runs go faster than real time: let their last sounds reach the device before
    // closing it. A player who quits the window wants it gone at once.
    if ((o.Headless || !o.Script.empty()) && feedback.Audio) feedback.Audio->Drain(MAX_DRAIN_SECONDS);
    return status;
}

}  // namespace Zorel::App
