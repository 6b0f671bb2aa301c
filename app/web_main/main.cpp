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

#include "engine/audio/AudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/RumbleHapticBackend.h"
#include "engine/haptics/web/VibrationMotor.h"
#include "engine/input/InputScriptCommands.h"
#include "engine/platform/web/Browser.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/WebStorageBackend.h"
#include "engine/prefs/web/LocalStorageArea.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/ui/Text.h"
#include "game/feedback/HapticPatterns.h"
#include "game/puzzle/PlayScreenLayout.h"
#include "game/puzzle/PuzzleInput.h"

namespace {

constexpr const char* CONTENT_ROOT = "/content";

// Everything the page keeps between frames; main returns once the loop is handed over.
struct WebGame {
    std::unique_ptr<Engine::PreferenceStore> Store;
    std::unique_ptr<Engine::OpenALAudioBackend> Audio;
    std::unique_ptr<Engine::RumbleHapticBackend> Haptics;
    std::unique_ptr<Engine::Runtime> Runtime;
    std::unique_ptr<Engine::SceneLibrary> Scenes;
    std::unique_ptr<Engine::Platform::Browser> Browser;
};

std::unique_ptr<WebGame> gGame;

EM_JS(void, zorel_page_ready, (), {
    if (Module.zorelReady) Module.zorelReady();
});

EM_JS(void, zorel_page_failed, (const char* reason), {
    if (Module.zorelFailed) Module.zorelFailed(UTF8ToString(reason));
});

int Fail(const std::string& reason) {
    Engine::Log::Error(reason);
    zorel_page_failed(reason.c_str());
    return 1;
}

Engine::GameObject* ObjectAt(const char* path) {
    if (!gGame || !gGame->Runtime) return nullptr;
    return gGame->Runtime->FindByPath(path);
}

}  // namespace

extern "C" {

/// `{"x":..,"y":..}`: where the object at PATH is seen, in CSS pixels of the canvas; "null" when it is not.
EMSCRIPTEN_KEEPALIVE const char* zorel_point_of(const char* path) {
    static std::string out;
    out = "null";
    auto* object = ObjectAt(path);
    if (!object || !gGame->Browser) return out.c_str();
    if (auto at = Engine::ScreenPointOfObject(*object)) {
        double ratio = gGame->Browser->PixelRatio();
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
    if (gGame && gGame->Browser) {
        double ratio = gGame->Browser->PixelRatio();
        for (const auto& e : Zorel::PlayScreenLayout())
            list.push_back({{"kind", e.Kind}, {"path", e.Path}, {"x0", e.Min.x / ratio}, {"y0", e.Min.y / ratio},
                            {"x1", e.Max.x / ratio}, {"y1", e.Max.y / ratio}});
    }
    out = list.dump();
    return out.c_str();
}

/// Milliseconds the last frame took in the game and the renderer (the GPU's own work not counted).
EMSCRIPTEN_KEEPALIVE double zorel_frame_ms() {
    return gGame && gGame->Browser ? gGame->Browser->LastFrameMilliseconds() : 0.0;
}

}  // extern "C"

int main() {
    Engine::Random::InitState(std::random_device{}());
    gGame = std::make_unique<WebGame>();
    auto& game = *gGame;
    game.Store = Engine::WebStorageBackend::OpenStore(std::make_unique<Engine::LocalStorageArea>());
    Engine::Preferences::SetStore(game.Store.get());
    game.Runtime = std::make_unique<Engine::Runtime>();
    auto& rt = *game.Runtime;
    try {
        Engine::Resources::SetContentRoot(CONTENT_ROOT);
        game.Scenes = std::make_unique<Engine::SceneLibrary>(CONTENT_ROOT);
    } catch (const Engine::SceneError& e) {
        return Fail(e.what());
    }
    rt.SetSceneSource(game.Scenes.get());
    // The page's audio starts on the player's first touch (browsers hold it until then); without Web
    // Audio the game plays silent.
    std::string whyNot;
    game.Audio = Engine::OpenALAudioBackend::Open({CONTENT_ROOT}, &whyNot);
    if (game.Audio)
        Engine::Audio::SetBackend(game.Audio.get());
    else
        Engine::Log::Warning(fmt::format("Sound: {}, so the game runs silent", whyNot));
    if (Engine::VibrationMotor::Available()) {
        game.Haptics = std::make_unique<Engine::RumbleHapticBackend>(
            std::make_shared<Engine::VibrationMotor>(), Zorel::HapticPatterns());
        Engine::Haptics::SetBackend(game.Haptics.get());
    }
    Zorel::PuzzleInput::Register();

    game.Browser = Engine::Platform::Browser::Open({});
    if (!game.Browser) return Fail("This browser cannot draw the game: it gives the page no WebGL2.");
    game.Browser->Attach(rt);
    rt.LoadSceneNow(0);
    game.Browser->Run(rt, [] { zorel_page_ready(); });
    return 0;
}
