#include "game/ui/CanvasController.h"

#include "engine/core/Runtime.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/ui/CanvasEventController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(CanvasController);

void CanvasController::Awake() {
    MonoSingleton<CanvasController>::Awake();
    if (*_instance != nullptr && _instance->Get() != this) {
        Engine::Object::Destroy(&GetGameObject());
        return;
    }
    Engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
    CanvasEventController::RemoveAllListeners();
    *_instance = this;
}

void CanvasController::OnDestroy() {
    // The instance stays as it is: a handle to a destroyed component reads as absent anyway.
    if (_instance->Get() == this) CanvasEventController::RemoveAllListeners();
}

}  // namespace Zorel
