/*
 * Thin static calls that pass scene requests on to the current runtime.
 */
#include "engine/scene_io/SceneManager.h"

#include "engine/core/Runtime.h"
#include "engine/task/Waits.h"

namespace Engine {

void SceneManager::LoadScene(int buildIndex) {
    Runtime::Current().LoadScene(buildIndex);
}

Task<> SceneManager::LoadSceneAsync(int buildIndex) {
    auto& rt = Runtime::Current();
    // Read before the request, so the wait ends once the count passes it, say from 4 to 5. The
    // lambda refers to the runtime, which must outlive the task.
    auto before = rt.SceneLoadCount();
    rt.LoadScene(buildIndex);
    co_await WaitUntil([&rt, before] { return rt.SceneLoadCount() > before; });
}

int SceneManager::SceneCountInBuildSettings() {
    return Runtime::Current().SceneCount();
}

Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().ActiveScene();
}

void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().DontDestroyOnLoad(object);
}

}  // namespace Engine
