/*
 * Registers Image as a component type; its settings are plain fields.
 */
#include "engine/ui/Image.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(Image);

}  // namespace Engine::UI
