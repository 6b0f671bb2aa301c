// The game as its host starts it, for the benchmarks: a work folder of the process's own, the shared
// offscreen window, and a game on a content folder (optionally with a generated box as its second level).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Desktop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/levels/LevelTool.h"
#include "game/publisher/JsonlPublisherBackend.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/PuzzleInput.h"
#include "game/save/SaveController.h"

namespace Zorel::Bench {

namespace fs = std::filesystem;
constexpr double DT = 1.0 / 60.0;

inline fs::path WorkDir() {
    // Removed with the process's statics.
    static struct Dir {
        Dir() : Path(fs::temp_directory_path() / ("zorel-render-bench-" + std::to_string(getpid()))) {
            fs::create_directories(Path);
        }
        ~Dir() {
            std::error_code ignored;
            fs::remove_all(Path, ignored);
        }
        fs::path Path;
    } dir;
    return dir.Path;
}

/// A copy of the game's content whose second level (the one a player on level 2 sees, clear of the
/// tutorial) is a generated box of the given size.
inline fs::path ContentWithBox(const std::string& size) {
    auto dir = WorkDir() / ("content-" + size);
    if (fs::exists(dir)) return dir;
    fs::copy(ZOREL_CONTENT_DIR, dir, fs::copy_options::recursive);
    Zorel::Levels::GenerateOptions options;
    options.Form = Zorel::Levels::Shape::Box;
    options.Size.clear();
    std::stringstream dims(size);
    for (std::string part; std::getline(dims, part, 'x');) options.Size.push_back(std::stoi(part));
    options.Name = "Bench " + size;
    std::ostringstream out, err;
    std::string second;
    // The game plays the level folder's files in the order of their names.
    std::vector<std::string> files;
    for (auto& entry : fs::directory_iterator(dir / "levels"))
        if (entry.path().extension() == ".json")
            files.push_back("levels/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    if (files.size() > 1) second = files[1];
    if (second.empty() || Zorel::Levels::RunGenerate(options, (dir / second).string(), out, err) != 0) {
        std::fprintf(stderr, "cannot generate the bench level: %s\n", err.str().c_str());
        std::exit(1);
    }
    return dir;
}

inline Engine::Platform::Desktop& Window() {
    static std::unique_ptr<Engine::Platform::Desktop> desktop = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Platform::WindowOptions options;
        options.MakeRenderer = [] { return Engine::CreateGlRenderer(ZOREL_CONTENT_DIR); };
        // ZOREL_BENCH_SIZE=WxH draws at another size: the page bench compares a phone's device pixels.
        if (const char* size = std::getenv("ZOREL_BENCH_SIZE")) {
            int width = 0, height = 0;
            if (std::sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "ZOREL_BENCH_SIZE is WxH, not '%s'\n", size);
                std::exit(1);
            }
            options.Width = width;
            options.Height = height;
        }
        auto d = Engine::Platform::Desktop::Open(options);
        if (!d) std::exit(1);
        return d;
    }();
    return *desktop;
}

/// The game as its host starts it, on a content folder, drawn into the shared window.
struct Game {
    Game(const fs::path& content, int level, Engine::Platform::Desktop& window = Window())
        : prefsFile(WorkDir() / ("prefs-" + std::to_string(counter++) + ".db")),
          scenes((Engine::Resources::SetContentRoot(content), content)) {
        Engine::Preferences::SetStore(Engine::PreferenceStore::Open(prefsFile));
        Zorel::SaveController::SetLevelTotal(level);
        Zorel::SDKEventHandler::SetBackend(
            std::make_unique<Zorel::JsonlPublisherBackend>(WorkDir() / "analytics.jsonl"));
        rt.SetSceneSource(&scenes);
        Zorel::PuzzleInput::Register();
        window.Attach(rt);
        rt.LoadSceneNow(0);
    }
    /// Past the boot scene, then the start button (it covers the screen) tapped.
    void Start() {
        for (int i = 0; i < 3; ++i) rt.Frame(DT);
        Engine::Input::PointerDown(0, {20.0f, 640.0f});
        rt.Frame(DT);
        Engine::Input::PointerUp(0, {20.0f, 640.0f});
        for (int i = 0; i < 3; ++i) rt.Frame(DT);
    }

    static inline int counter = 0;
    Engine::LogCapture quiet;
    fs::path prefsFile;
    Engine::Runtime rt;
    Engine::SceneLibrary scenes;
};

}  // namespace Zorel::Bench
