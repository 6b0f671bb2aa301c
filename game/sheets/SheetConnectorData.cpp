/*
 * Registers the spreadsheet settings asset type with the engine's type registry.
 */
#include "game/sheets/SheetConnectorData.h"

#include "engine/scene_io/TypeRegistry.h"

namespace Zorel::SheetConnector {

ZOREL_REGISTER_ASSET(SheetConnectorData);

}  // namespace Zorel::SheetConnector
