/*
 * Brings a game up in one call: Start seeds the random generator, installs whichever parts the
 * host gave, opens the content and loads scene 0. Only the content step turns an exception into a
 * result, a SceneError becoming the returned text. After such a failure no platform is attached
 * and no scene loaded, so Run should follow only an empty result.
 */
#include "app/game_app/GameApp.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/host/PreferenceCheckpoints.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/feedback/FPSCounterFrame.h"
#include "game/publisher/SDKEventHandler.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/PuzzleInput.h"
#include "game/puzzle/SceneLoader.h"

namespace Zorel::App {

GameApp::GameApp(std::unique_ptr<Engine::Platform::Platform> platform) : _platform(std::move(platform)) {}

GameApp::~GameApp() = default;

std::optional<std::string> GameApp::Start(GameParts parts) {
    Engine::Random::InitState(parts.Seed);
    if (parts.Store) Engine::Preferences::SetStore(std::move(parts.Store));
    _world.Service<Engine::PreferenceCheckpoints>();
    if (parts.Publisher) SDKEventHandler::SetBackend(std::move(parts.Publisher));
    if (parts.Audio) Engine::Audio::SetBackend(std::move(parts.Audio));
    if (parts.Haptics) Engine::Haptics::SetBackend(std::move(parts.Haptics));
    if (parts.ScreenSize) Engine::Screen::SetSize(parts.ScreenSize->first, parts.ScreenSize->second);
    *FPSCounterFrame::ShowOnScreen = parts.ShowFps;
    *LevelBuilder::EndsRunOnFault = parts.EndRunOnBadLevel;
    try {
        Engine::Resources::SetContentRoot(parts.Content);
        auto scenes = std::make_unique<Engine::SceneLibrary>(parts.Content);
        // The library stays in the local pointer until this check has passed, so a SceneError
        // thrown here frees it and the world never receives it.
        SceneLoader::RequireGameScene(scenes->SceneCount(), (parts.Content / "build.json").string());
        _world.SetSceneSource(std::move(scenes));
    } catch (const Engine::SceneError& e) {
        // The message is copied into the returned string, which therefore outlives the exception.
        return e.what();
    }
    // Taps and drags reach the puzzle through the engine's input phase, from the platform or a script.
    PuzzleInput::Register();
    _platform->Attach(_world);
    _world.LoadSceneNow(0);
    return std::nullopt;
}

}  // namespace Zorel::App
