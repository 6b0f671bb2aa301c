// SceneManager: scene loading by build index, as the game's code calls it.
#pragma once

#include "engine/core/Scene.h"
#include "engine/task/Task.h"

namespace Engine {

class SceneManager {
  public:
    /// Replaces all loaded scenes with build scene `buildIndex` at the end of this frame; objects made
    /// persistent stay.
    static void LoadScene(int buildIndex);
    /// The same load as a task that finishes in the update step of the frame after the load, when the
    /// new scene's objects have been awoken and started.
    static Task<> LoadSceneAsync(int buildIndex);
    static int SceneCountInBuildSettings();
    static Scene& GetActiveScene();
};

/// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace Engine
