#include "engine/gfx/MeshRenderer.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
ZOREL_REGISTER_COMPONENT(MeshRenderer);
}  // namespace Engine
