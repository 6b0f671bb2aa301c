#include "game/ui/PanelBase.h"

#include "engine/scene_io/MethodRegistry.h"

namespace Zorel {

ZOREL_REGISTER_METHOD(PanelBase, OnContinueButtonClick);

// Hands on the base's task rather than awaiting it: no frame of its own for a panel that shows.
Engine::Task<> PanelBase::Show() {
    _chosen = false;
    return AnimatedElement::Show();
}

bool PanelBase::ChooseOnce() {
    if (_chosen) return false;
    _chosen = true;
    return true;
}

}  // namespace Zorel
