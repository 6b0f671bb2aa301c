#include "game/puzzle/LevelList.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(LevelList);

}  // namespace Zorel
