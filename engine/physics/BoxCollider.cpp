/*
 * Registers the collider type; the hit test itself is in Physics.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
ZOREL_REGISTER_COMPONENT(BoxCollider);
}  // namespace Engine
