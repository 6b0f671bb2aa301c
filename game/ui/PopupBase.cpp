/*
 * The click starts the hide and returns without waiting for it.
 */
#include "game/ui/PopupBase.h"

#include "engine/scene_io/MethodRegistry.h"

namespace Zorel {

ZOREL_REGISTER_METHOD(PopupBase, OnButtonClick);

void PopupBase::OnButtonClick() {
    if (isAnimationEnded) Hide().Forget();
}

}  // namespace Zorel
