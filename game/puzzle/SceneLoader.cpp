#include "game/puzzle/SceneLoader.h"

#include "engine/scene_io/SceneManager.h"

namespace Zorel {

Engine::Task<> SceneLoader::LoadScene() { co_await Engine::SceneManager::LoadSceneAsync(GAME_SCENE); }

}  // namespace Zorel
