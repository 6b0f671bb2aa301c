#include "app/game_main/GameHost.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <random>
#include <tuple>

#include "app/game_app/GameApp.h"
#include "app/game_main/ContentSearch.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiAtlas.h"
#include "engine/haptics/RumbleHapticBackend.h"
#include "engine/haptics/SdlRumbleMotor.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/host/ScriptRunner.h"
#include "engine/host/UIScriptCommands.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/DefaultPreferencesFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SaveLock.h"
#include "game/feedback/HapticPatterns.h"
#include "game/publisher/JsonlPublisherBackend.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/PlayCommands.h"

namespace Zorel::App {
namespace {

constexpr double MAX_DRAIN_SECONDS = 3.0;
// A bound on the frames a screenshot without a script waits for the level to show (10 s at 60 fps).
constexpr int LEVEL_SHOWN_FRAME_LIMIT = 600;

std::atomic<bool> gStopRequested{false};

void OnStopSignal(int) {
    gStopRequested = true;
}

std::filesystem::path ContentDir(const HostOptions& o) {
    if (!o.ContentDir.empty()) return o.ContentDir;
    // Nothing found: ./content, whose absence the scene loader reports with the path it tried.
    return FindContentDir(RunningExecutable(), std::getenv("XDG_DATA_DIRS")).value_or("content");
}

// The window, or the headless loop; nothing when the window cannot open (the reason is logged). The UI
// atlas needs no GL context: its files are read and packed on a worker while the window and the context
// open. The renderer (its programs linked and first drawn, the atlas uploaded) is then made on a worker
// that holds the context while the game reads its content here; the atlas's faults are said from here,
// where they always were, before anything the game says.
std::unique_ptr<Engine::Platform::Platform> OpenPlatform(const HostOptions& o,
                                                         const std::filesystem::path& content) {
    if (o.Headless) return std::make_unique<Engine::Platform::Headless>();
    Engine::Platform::WindowOptions window;
    if (auto size = ParseSize(o.Size)) std::tie(window.Width, window.Height) = *size;
    auto built = std::async(std::launch::async, [content] { return Engine::UiAtlas::Build(content); });
    auto handed = std::make_shared<std::promise<Engine::UiAtlas>>();
    window.MakeRenderer = [content,
                           atlas = std::make_shared<std::future<Engine::UiAtlas>>(handed->get_future())] {
        return Engine::CreateGlRenderer(content, atlas->get());
    };
    window.MakeRendererAside = true;
    auto desktop = Engine::Platform::Desktop::Open(window);
    Engine::UiAtlas atlas = built.get();
    atlas.ReportFaults();
    handed->set_value(std::move(atlas));
    return desktop;
}

// The audio device as it opened, or why it did not.
struct AudioOpening {
    std::unique_ptr<Engine::OpenALAudioBackend> Device;
    std::string WhyNot;
};

// Probing the sound drivers takes as long as opening the window: it runs on a worker beside it. Nothing
// when the run plays no sound.
std::future<AudioOpening> StartOpeningAudio(const HostOptions& o) {
    if (o.Headless && !o.Sound) return {};
    Engine::OpenALAudioBackend::QuietenDrivers();  // sets the environment: before the worker starts
    return std::async(std::launch::async, [] {
        AudioOpening opening;
        opening.Device = Engine::OpenALAudioBackend::Open({}, &opening.WhyNot);
        return opening;
    });
}

// The desktop's parts. Headless runs keep the recording sound and haptic backends, so their output and
// timing stay the same on every machine, unless asked for sound; their publisher events go to a file
// beside the preferences.
GameParts DesktopParts(const HostOptions& o, const std::filesystem::path& content,
                       const std::filesystem::path& prefsFile, std::future<AudioOpening> audio) {
    GameParts parts;
    parts.Content = content;
    parts.Seed = o.Seed ? *o.Seed : std::random_device{}();
    parts.Store = Engine::PreferenceStore::Open(prefsFile);
    parts.Publisher = std::make_unique<JsonlPublisherBackend>(prefsFile.parent_path() / "analytics.jsonl");
    if (audio.valid()) {
        auto opening = audio.get();
        parts.Audio = std::move(opening.Device);
        if (!parts.Audio)
            Engine::Log::Warning(fmt::format("Sound: {}, so the game runs silent", opening.WhyNot));
    }
    if (!o.Headless)
        if (auto motor = Engine::SdlRumbleMotor::OpenFirst())
            parts.Haptics = std::make_unique<Engine::RumbleHapticBackend>(std::move(motor), HapticPatterns());
    parts.ScreenSize = ParseSize(o.Size);
    parts.ShowFps = o.ShowFps;
    // Headless, no one could press the skip button: bad content ends the run, as at start-up.
    parts.EndRunOnBadLevel = o.Headless;
    return parts;
}

// The boot scene hands over to the game scene, whose cubes join the controller and take their colours on
// their first frame: from then on a frame shows the level.
bool LevelShown() {
    auto* controller = Engine::FindObjectOfType<GameController>();
    return controller && !controller->CubeList.empty();
}

// Writes the closing picture; false (logged) when it cannot be written.
bool ClosingScreenshot(GameApp& app, const HostOptions& o) {
    if (!app.Platform().Screenshot(o.Screenshot)) return true;
    Engine::Log::Error(fmt::format("cannot write the screenshot {}", o.Screenshot));
    return false;
}

int RunScript(GameApp& app, const HostOptions& o, double frameSeconds) {
    Engine::ScriptRunner runner(app.World(), frameSeconds);
    runner.AddCommand("screenshot", {1, 1, false, "screenshot FILE.png", [&app](const auto& args) {
                                         return app.Platform().Screenshot(args[0]);
                                     }});
    Engine::UI::AddUIScriptCommands(runner);
    Engine::AddInputScriptCommands(runner);
    AddPlayCommands(runner);
    // The picture is of the state the script left, before the quit step puts the cubes away.
    bool shotFailed = false;
    if (!o.Screenshot.empty()) runner.BeforeQuitStep = [&] { shotFailed = !ClosingScreenshot(app, o); };
    int status = 0;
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
    return status == 0 && shotFailed ? 1 : status;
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
    if (o.Headless && !o.Screenshot.empty()) {
        Engine::Log::Error("--screenshot needs the GL renderer: run without --headless");
        return 2;
    }
    const std::filesystem::path prefsFile =
        o.PrefsFile.empty() ? Engine::DefaultPreferencesFile() : std::filesystem::path(o.PrefsFile);
    // One running game per save: a second copy would write its own stale progress over the first's.
    // Taken before the window opens and let go after the store has closed.
    auto lock = Engine::SaveLock::Acquire(prefsFile);
    if (lock.Status == Engine::SaveLock::State::InUse) {
        const std::string holder = lock.Holder.empty() ? "" : fmt::format(" (process {})", lock.Holder);
        Engine::Log::Error(
            fmt::format("Zorel Cubes is already open on '{}'{}: close it to play here, or give this one "
                        "another --prefs file",
                        prefsFile.string(), holder));
        if (!o.Headless)
            Engine::Platform::Desktop::ShowMessage(
                "Zorel Cubes", "Zorel Cubes is already open. Close the other window to play here.");
        return 2;
    }
    if (lock.Status == Engine::SaveLock::State::Unlockable)
        Engine::Log::Warning(
            fmt::format("Preferences: no lock beside '{}' ({}); another copy of the game could "
                        "open it too",
                        prefsFile.string(), lock.Reason));
    auto content = ContentDir(o);
    auto audio = StartOpeningAudio(o);
    auto platform = OpenPlatform(o, content);
    if (!platform) return 2;
    GameApp app(std::move(platform));
    GameParts parts = DesktopParts(o, content, prefsFile, std::move(audio));
    auto* audioDevice = dynamic_cast<Engine::OpenALAudioBackend*>(parts.Audio.get());
    if (auto why = app.Start(std::move(parts))) {
        Engine::Log::Error(*why);
        return 2;
    }

    Engine::Platform::RunOptions run;
    run.FixedSeconds = o.FixedDt;
    run.Stop = &gStopRequested;
    int status = 0;
    if (!o.Script.empty()) {
        status = RunScript(app, o, o.FixedDt.value_or(Engine::Platform::Headless::DEFAULT_FRAME_SECONDS));
        if (status == 2) return status;
    } else if (!o.Screenshot.empty()) {
        // The picture is of the first frame that shows the level, taken before the quit step clears it.
        double frameSeconds = o.FixedDt.value_or(Engine::Platform::Headless::DEFAULT_FRAME_SECONDS);
        int frames = 0;
        do app.World().Frame(frameSeconds);
        while (!LevelShown() && ++frames < LEVEL_SHOWN_FRAME_LIMIT);
        if (!ClosingScreenshot(app, o)) status = 1;
        app.World().RunQuitStep();
    } else {
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        app.Run(run);
    }
    // Scripted and headless runs go faster than real time: let their last sounds reach the device before
    // closing it. A player who quits the window wants it gone at once.
    if ((o.Headless || !o.Script.empty()) && audioDevice) audioDevice->Drain(MAX_DRAIN_SECONDS);
    if (LevelBuilder::RunEndedOnFault()) return 2;
    return status;
}

}  // namespace Zorel::App
