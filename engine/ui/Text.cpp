#include "engine/ui/Text.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

ZOREL_REGISTER_COMPONENT(Text);

}  // namespace Engine::UI
