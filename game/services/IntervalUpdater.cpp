// IntervalUpdater: the periodic routine behind OnIntervalElapsed->
#include "game/services/IntervalUpdater.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Waits.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(IntervalUpdater);

void IntervalUpdater::Awake() {
    if (Instance() != this) return;  // a later copy stays idle and is left in place
    auto& object = GetGameObject();
    if (object.Parent() != nullptr) object.SetParent(nullptr);
    Engine::DontDestroyOnLoad(object);
    OnIntervalElapsed->Clear();
    Loop().Forget();
}

Engine::Task<> IntervalUpdater::Loop() {
    const auto waitMs = static_cast<std::int64_t>(_interval * 1000.0f);
    const auto token = DestroyToken();
    // Awake can run before the first frame, while the runtime does not count as playing yet, so play mode
    // is checked after each wait. The wait is not given the token: it runs to its end, and the check
    // below keeps a destroyed updater from raising.
    for (;;) {
        co_await Engine::DelayMs(waitMs);
        if (token.IsCancellationRequested() || !Engine::Application::IsPlaying()) co_return;
        OnIntervalElapsed->Invoke();
    }
}

}  // namespace Zorel
