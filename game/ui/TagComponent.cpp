/*
 * Registers the component type; its behaviour is all inline in the class.
 */
#include "game/ui/TagComponent.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(TagComponent);

}  // namespace Zorel
