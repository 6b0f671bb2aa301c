/*
 * Loads the one game scene by its build index, and checks a build's scene count against that
 * index.
 */
#include "game/puzzle/SceneLoader.h"

#include <fmt/format.h>

#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneManager.h"

namespace Zorel {

Engine::Task<> SceneLoader::LoadScene() {
    co_await Engine::SceneManager::LoadSceneAsync(GAME_SCENE);
}

void SceneLoader::RequireGameScene(int sceneCount, const std::string& buildFile) {
    // Indices start at 0, so index 1 needs two scenes: a count of 2 passes, 1 throws.
    if (sceneCount > GAME_SCENE) return;
    throw Engine::SceneError(
        buildFile, "/scenes",
        fmt::format("the game needs its boot scene and its game scene; the build lists {} "
                    "scene(s)",
                    sceneCount));
}

}  // namespace Zorel
