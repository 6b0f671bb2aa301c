/*
 * Registers the default-password asset type with the engine's type registry.
 */
#include "game/save/CryptographySettings.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Zorel::Save {

ZOREL_REGISTER_ASSET(CryptographySettings);

}  // namespace Zorel::Save
