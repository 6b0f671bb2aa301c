#include "engine/gfx/Camera.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
ZOREL_REGISTER_COMPONENT(Camera);
}  // namespace Engine
