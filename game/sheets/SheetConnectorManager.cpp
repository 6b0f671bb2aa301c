/*
 * Keeps the fetched spreadsheet columns in a list and finds them by header through an index from
 * key to list position. Each page is fetched by its own SheetConnect routine, which hands its
 * columns back through BuildDictionary. The index is a cache: lookups compare it with the list and
 * rebuild it when the two disagree.
 */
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
    // The index is not cleared here; its size then differs from the list's, which makes the next
    // lookup rebuild it.
    sheetDataList.clear();
    for (const auto& page : pageNames) LoadData(page);
}

void SheetConnectorManager::LoadData(const std::string& pageName) {
    SheetConnector::SheetConnect::GetDataOnThePage(pageName, nullptr, DestroyToken()).Forget();
}

void SheetConnectorManager::Reindex() const {
    _columnIndex.clear();
    _columnIndex.reserve(sheetDataList.size());
    // The first of several equal keys wins: A, B, A gives A at 0 and B at 1.
    for (std::size_t i = 0; i < sheetDataList.size(); ++i) _columnIndex.try_emplace(sheetDataList[i].key, i);
}

std::optional<std::size_t> SheetConnectorManager::IndexOf(const std::string& key) const {
    if (_columnIndex.size() != sheetDataList.size()) Reindex();
    auto it = _columnIndex.find(key);
    if (it != _columnIndex.end() &&
        (it->second >= sheetDataList.size() || sheetDataList[it->second].key != key)) {
        Reindex();  // the list was changed in place
        it = _columnIndex.find(key);
    }
    if (it == _columnIndex.end()) return std::nullopt;
    return it->second;
}

// A key already present has its values replaced, so when pages share a header the last one entered
// stays.
void SheetConnectorManager::BuildDictionary(const std::string& key, std::vector<std::string> values) {
    if (auto at = IndexOf(key)) {
        sheetDataList[*at].values = std::move(values);
        return;
    }
    // Must precede the push: with 3 columns stored, the new one gets position 3.
    _columnIndex.try_emplace(key, sheetDataList.size());
    sheetDataList.push_back(Data{key, std::move(values)});
}

std::optional<std::vector<std::string>> SheetConnectorManager::GetListOnTheData(
    const std::string& CollumName) const {
    if (auto at = IndexOf(CollumName)) return sheetDataList[*at].values;
    Engine::Log::Error("!!There is no collum with this name");
    return std::nullopt;
}

std::optional<std::string> SheetConnectorManager::GetCellOnTheData(int v, int h) const {
    return SheetConnector::SheetConnect::GetCell(v, h);
}

}  // namespace Zorel
