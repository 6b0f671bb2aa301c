/*
 * Switches a frame's object on when it is initialized and registers OnClick for scenes to bind.
 */
#include "game/ui/FrameBase.h"

#include "engine/core/GameObject.h"
#include "engine/scene_io/MethodRegistry.h"

namespace Zorel {

ZOREL_REGISTER_METHOD(FrameBase, OnClick);

void FrameBase::Initialize() {
    GetGameObject().SetActive(true);
}

}  // namespace Zorel
