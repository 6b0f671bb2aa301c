#include "game/sheets/SheetDemo.h"

#include "engine/core/Log.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/sheets/SheetConnectorManager.h"

namespace Zorel::SheetConnector {

ZOREL_REGISTER_COMPONENT(SheetDemo);

void SheetDemo::Start() {
    l = SheetConnectorManager::Instance()->GetListOnTheData("Test_2");
}

void SheetDemo::Load() {
    l = SheetConnectorManager::Instance()->GetListOnTheData("Test_2");
    // A cell outside the page has no text; the line is then empty.
    Engine::Log::Info(SheetConnectorManager::Instance()->GetCellOnTheData(1, 3).value_or(""));
}

}  // namespace Zorel::SheetConnector
