/*
 * Registers the SafeArea component, which describes no fields of its own.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(SafeArea);

}  // namespace Engine::UI
