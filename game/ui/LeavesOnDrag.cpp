#include "game/ui/LeavesOnDrag.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LeavesOnDrag);

void LeavesOnDrag::Update() {
    const auto& frame = Engine::Input::LastFrame();
    // A finger that only rests moves nothing: that is no drag yet.
    if (frame.Dragged && (frame.Drag.x != 0.0f || frame.Drag.y != 0.0f)) GetGameObject().SetActive(false);
}

}  // namespace Zorel
