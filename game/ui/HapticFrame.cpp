/*
 * Shows the saved haptics setting by enabling one of two images and disabling the other. A click
 * stores the opposite value first and then reads it back, so the images follow the save.
 */
#include "game/ui/HapticFrame.h"

#include "engine/scene_io/TypeRegistry.h"
#include "game/save/SaveController.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(HapticFrame);

void HapticFrame::Initialize() {
    FrameBase::Initialize();
    UpdateImages();
}

void HapticFrame::OnClick() {
    SaveController::SetHaptic(!SaveController::Haptic());
    UpdateImages();
}

void HapticFrame::UpdateImages() {
    bool haptic = SaveController::Haptic();
    off->SetEnabled(!haptic);
    on->SetEnabled(haptic);
}

}  // namespace Zorel
