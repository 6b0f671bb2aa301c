/*
 * Registers InGamePanel as a component type; its behaviour comes from PanelBase.
 */
#include "game/ui/InGamePanel.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {
ZOREL_REGISTER_COMPONENT(InGamePanel);
}  // namespace Zorel
