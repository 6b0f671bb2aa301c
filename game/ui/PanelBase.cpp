#include "game/ui/PanelBase.h"

#include "engine/scene_io/MethodRegistry.h"

namespace Zorel {

ZOREL_REGISTER_METHOD(PanelBase, OnContinueButtonClick);

}  // namespace Zorel
