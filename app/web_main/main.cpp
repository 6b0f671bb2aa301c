// zorel-cubes in the browser: starts the game from the preloaded content and hands the frame to the page's
// main loop. Preferences live in localStorage, sound goes through emscripten's OpenAL (Web Audio), haptics
// to navigator.vibrate where the browser has it. The page's test seam
// (window.zorel) reads the world through the exported functions below.
#include <emscripten/emscripten.h>

#include <memory>
#include <random>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game_app/GameApp.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/Renderer.h"
#include "engine/haptics/RumbleHapticBackend.h"
#include "engine/haptics/web/VibrationMotor.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/platform/web/Browser.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/WebStorageBackend.h"
#include "engine/prefs/web/LocalStorageArea.h"
#include "engine/ui/Text.h"
#include "game/feedback/HapticPatterns.h"
#include "game/puzzle/CubeMove.h"
#include "game/puzzle/CubeSight.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/PlayScreenLayout.h"
#include "game/puzzle/PlayableCube.h"

namespace {

constexpr const char* CONTENT_ROOT = "/content";

// The game the page keeps between frames; main returns once the loop is handed over.
std::unique_ptr<Zorel::App::GameApp> gGame;
Engine::Platform::Browser* gBrowser = nullptr;
// The page's save, owned by the game's store; told when another tab has taken it over.
Engine::WebStorageBackend* gSaves = nullptr;

// clang-format off
EM_JS(void, zorel_page_ready, (), {
    if (Module.zorelReady) Module.zorelReady();
});
// clang-format on

// clang-format off
EM_JS(void, zorel_page_failed, (const char* reason), {
    if (Module.zorelFailed) Module.zorelFailed(UTF8ToString(reason));
});
// clang-format on

// The page's `dt` query (seconds, as --fixed-dt takes them), or 0: a test's fixed frame time.
// clang-format off
EM_JS(double, zorel_page_fixed_dt, (), {
    var dt = Number(new URLSearchParams(location.search).get("dt"));
    return isFinite(dt) && dt > 0 && dt <= 1 ? dt : 0;
});
// clang-format on

// Whether this tab still holds the save's lock (index.html): another tab may have taken it over while the
// game's files were loading.
// clang-format off
EM_JS(int, zorel_save_is_ours, (), {
    return !window.zorelSave || window.zorelSave.held ? 1 : 0;
});
// clang-format on

int Fail(const std::string& reason) {
    Engine::Log::Error(reason);
    zorel_page_failed(reason.c_str());
    return 1;
}

Engine::GameObject* ObjectAt(const char* path) {
    if (!gGame) return nullptr;
    return gGame->World().FindByPath(path);
}

}  // namespace

extern "C" {

/// `{"x":..,"y":..}`: where the object at PATH is seen, in CSS pixels of the canvas; "null" when it is not.
EMSCRIPTEN_KEEPALIVE const char* zorel_point_of(const char* path) {
    static std::string out;
    out = "null";
    auto* object = ObjectAt(path);
    if (!object || !gBrowser) return out.c_str();
    if (auto at = Engine::ScreenPointOfObject(*object)) {
        double ratio = gBrowser->PixelRatio();
        out = fmt::format("{{\"x\":{},\"y\":{}}}", at->x / ratio, at->y / ratio);
    }
    return out.c_str();
}

/// The text of the label on the object at PATH as a JSON string; "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* zorel_text_of(const char* path) {
    static std::string out;
    out = "null";
    auto* object = ObjectAt(path);
    if (auto* label = object ? object->GetComponent<Engine::UI::Text>() : nullptr)
        out = nlohmann::json(label->GetText()).dump();
    return out.c_str();
}

/// The `layout` script command's list as a JSON array of {kind, path, x0, y0, x1, y1}, in CSS pixels of
/// the canvas.
EMSCRIPTEN_KEEPALIVE const char* zorel_layout() {
    static std::string out;
    nlohmann::json list = nlohmann::json::array();
    if (gGame && gBrowser) {
        double ratio = gBrowser->PixelRatio();
        for (const auto& e : Zorel::PlayScreenLayout())
            list.push_back({{"kind", e.Kind},
                            {"path", e.Path},
                            {"x0", e.Min.x / ratio},
                            {"y0", e.Min.y / ratio},
                            {"x1", e.Max.x / ratio},
                            {"y1", e.Max.y / ratio}});
    }
    out = list.dump();
    return out.c_str();
}

/// `{"time":..,"frame":..}`: the game's clock, scaled seconds since the start and the frame count.
EMSCRIPTEN_KEEPALIVE const char* zorel_clock() {
    static std::string out;
    out = gGame ? fmt::format("{{\"time\":{},\"frame\":{}}}", Engine::Time::TimeSinceStart(),
                              Engine::Time::FrameCount())
                : "null";
    return out.c_str();
}

/// The path (a JSON string) of a cube a tap would move now, starting the level if it waits; "null" when
/// the level does not answer a tap (between levels, under a panel).
EMSCRIPTEN_KEEPALIVE const char* zorel_playable() {
    static std::string out;
    auto path = gGame ? Zorel::PlayableCube() : std::string();
    out = path.empty() ? "null" : nlohmann::json(path).dump();
    return out.c_str();
}

/// Another tab plays on this save now (the page's Web Lock went to it): this one stops writing.
EMSCRIPTEN_KEEPALIVE void zorel_stop_saving() {
    if (gSaves) gSaves->StopSaving();
}

/// The cubes in play as a JSON array of {path, free, hinted, seen}: seen is the cube's area the player sees,
/// in CSS pixels squared (CubeSight).
EMSCRIPTEN_KEEPALIVE const char* zorel_cubes() {
    static std::string out;
    nlohmann::json list = nlohmann::json::array();
    auto* controller = gGame ? Engine::FindObjectOfType<Zorel::GameController>() : nullptr;
    auto* camera = Engine::ActiveCamera();
    if (controller && camera && gBrowser) {
        double ratio = gBrowser->PixelRatio();
        glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                         static_cast<float>(Engine::Screen::Height()));
        Zorel::CubeSight sight(controller->CubeList, *camera, screen);
        for (auto& cube : controller->CubeList)
            if (cube && cube->GetGameObject().ActiveInHierarchy())
                list.push_back({{"path", cube->GetGameObject().Path()},
                                {"free", !cube->IsComplete && !cube->IsMoving() && !cube->FirstBlocker()},
                                {"hinted", cube->IsHinted()},
                                {"seen", sight.SeenArea(*cube) / (ratio * ratio)}});
    }
    out = list.dump();
    return out.c_str();
}

/// The active camera's zoom (1: as framed).
EMSCRIPTEN_KEEPALIVE double zorel_zoom() {
    auto* camera = gGame ? Engine::ActiveCamera() : nullptr;
    return camera ? camera->Zoom : 1.0;
}

/// Milliseconds the last frame took in the game and the renderer (the GPU's own work not counted).
EMSCRIPTEN_KEEPALIVE double zorel_frame_ms() {
    return gBrowser ? gBrowser->LastFrameMilliseconds() : 0.0;
}

}  // extern "C"

// The page's parts: preferences in localStorage, sound through Web Audio (it starts on the player's
// first touch, which browsers wait for; without it the game plays silent), vibration where the browser
// has it.
Zorel::App::GameParts PageParts() {
    Zorel::App::GameParts parts;
    parts.Content = CONTENT_ROOT;
    parts.Seed = std::random_device{}();
    auto saves = std::make_unique<Engine::WebStorageBackend>(std::make_unique<Engine::LocalStorageArea>());
    gSaves = saves.get();
    if (!zorel_save_is_ours()) gSaves->StopSaving();
    auto entries = saves->ReadEntries();
    parts.Store = Engine::PreferenceStore::WithBackend(std::move(saves), std::move(entries));
    std::string whyNot;
    parts.Audio = Engine::OpenALAudioBackend::Open({CONTENT_ROOT}, &whyNot);
    if (!parts.Audio) Engine::Log::Warning(fmt::format("Sound: {}, so the game runs silent", whyNot));
    if (Engine::VibrationMotor::Available())
        parts.Haptics = std::make_unique<Engine::RumbleHapticBackend>(
            std::make_shared<Engine::VibrationMotor>(), Zorel::HapticPatterns());
    return parts;
}

int main() {
    Engine::Platform::BrowserOptions page;
    page.MakeRenderer = [] { return Engine::CreateGlRenderer("/content"); };  // the packed content's folder
    auto browser = Engine::Platform::Browser::Open(page);
    if (!browser) return Fail("This browser cannot draw the game: it gives the page no WebGL2.");
    gBrowser = browser.get();
    gGame = std::make_unique<Zorel::App::GameApp>(std::move(browser));
    if (auto why = gGame->Start(PageParts())) return Fail(*why);
    Engine::Platform::RunOptions run{.OnFirstFrame = [] { zorel_page_ready(); }};
    if (double dt = zorel_page_fixed_dt(); dt > 0) run.FixedSeconds = dt;
    gGame->Run(run);
    return 0;
}
