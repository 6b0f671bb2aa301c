#include "app/demo/DemoBoot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Task.h"

namespace Zorel::Demo {
namespace {

Engine::Task<> LoadAndReport(int index) {
    co_await Engine::SceneManager::LoadSceneAsync(index);
    Engine::Log::Info(fmt::format("Demo: boot loaded scene {}", index));
}

}  // namespace

void DemoBoot::Start() {
    // The boot scene goes away with the load, so the routine must not belong to this component.
    LoadAndReport(SceneToLoad).Forget();
}

ZOREL_REGISTER_COMPONENT(DemoBoot);

}  // namespace Zorel::Demo
