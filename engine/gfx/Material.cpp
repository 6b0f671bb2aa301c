/*
 * Makes the Material asset type known to the type registry.
 */
#include "engine/gfx/Material.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
ZOREL_REGISTER_ASSET(Material);
}  // namespace Engine
