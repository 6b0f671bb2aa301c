#include "game/sheets/SheetConnectorManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/TypeRegistry.h"
#include "game/sheets/SheetConnect.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(SheetConnectorManager);

void SheetConnectorManager::Start() {
    if (_instance->Get() != this) return;
    Engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
    if (loadOnStart) LoadAllDatas();
}

void SheetConnectorManager::LoadAllDatas() {
    sheetDataList.clear();
    for (const auto& page : pageNames) LoadData(page);
}

void SheetConnectorManager::LoadData(const std::string& pageName) {
    SheetConnector::SheetConnect::GetDataOnThePage(pageName, nullptr, DestroyToken()).Forget();
}

void SheetConnectorManager::BuildDictionary(const std::string& key, std::vector<std::string> values) {
    for (auto& column : sheetDataList) {
        if (column.key == key) {
            column.values = std::move(values);
            return;
        }
    }
    sheetDataList.push_back(Data{key, std::move(values)});
}

std::optional<std::vector<std::string>> SheetConnectorManager::GetListOnTheData(
    const std::string& CollumName) const {
    for (const auto& column : sheetDataList)
        if (column.key == CollumName) return column.values;
    Engine::Log::Error("!!There is no collum with this name");
    return std::nullopt;
}

std::optional<std::string> SheetConnectorManager::GetCellOnTheData(int v, int h) const {
    return SheetConnector::SheetConnect::GetCell(v, h);
}

}  // namespace Zorel
