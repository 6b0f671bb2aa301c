// SceneLoader: every level change reloads the game scene, build index 1; which level it shows is the
// game controller's choice, from the saved level count.
#pragma once

#include <string>

#include "engine/task/Task.h"

namespace Zorel {

class SceneLoader {
  public:
    static constexpr int GAME_SCENE = 1;

    /// Loads the game scene in place of all loaded scenes; completes when it is in place and one frame
    /// has passed.
    static Engine::Task<> LoadScene();

    /// Throws a SceneError naming the build list when the build has no game scene: the boot scene
    /// would hand over to nothing.
    static void RequireGameScene(int sceneCount, const std::string& buildFile);
};

}  // namespace Zorel
