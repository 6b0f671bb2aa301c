#include "game/sheets/SheetConnect.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene_io/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlEscape.h"
#include "game/sheets/SheetConnectorManager.h"

namespace Zorel::SheetConnector {

std::string SheetConnect::BuildUrl(const SheetConnectorData& settings, std::string_view pageName,
                                   std::string_view apiKey) {
    std::string url = settings.baseAddress;
    url += "/v4/spreadsheets/";
    url += settings.link;
    url += "/values/";
    // A page name may hold spaces or "?"; escaped, it stays one path segment.
    url += Engine::EscapeUrlComponent(pageName);
    url += "?key=";
    url += apiKey;
    return url;
}

std::string SheetConnect::ApiKey(const SheetConnectorData& settings) {
    // The shipped asset carries no key, so that none is ever committed; deployments set it here.
    const char* fromEnvironment = std::getenv("ZOREL_SHEETS_API_KEY");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return settings.apiKey;
}

SheetConnectorData* SheetConnect::LoadSettingsAsset() {
    return Engine::Resources::Load<SheetConnectorData>(settingsAssetPath);
}

void SheetConnect::SetData(std::shared_ptr<const SheetDocument> document) {
    SheetConnectorManager::Instance()->data = std::move(document);
}

Engine::Task<> SheetConnect::GetDataOnThePage(std::string pageName, std::function<void()> onComplated,
                                              Engine::CancellationToken token) {
    *_sheetConnectorData = LoadSettingsAsset();
    if (*_sheetConnectorData == nullptr) {
        Engine::Log::Error("ZOREL: Sheet Load : Settings asset " + std::string(settingsAssetPath) + " is missing");
        if (onComplated) onComplated();
        co_return;
    }
    auto request =
        Engine::HttpClient::Get(BuildUrl(**_sheetConnectorData, pageName, ApiKey(**_sheetConnectorData)));
    co_await request->Completion(token);

    switch (request->Result()) {
        case Engine::HttpResult::ConnectionError:
            Engine::Log::Error("ZOREL: Sheet Load : Connection Error");
            break;
        case Engine::HttpResult::ProtocolError:
            Engine::Log::Error("ZOREL: Sheet Load : Protocol Error");
            break;
        default: {
            Engine::Log::Info("ZOREL: Sheet Load : Connection Success");
            std::string error;
            auto document = SheetDocument::Parse(request->Body(), error);
            // An answer that is no JSON object has no rows to read; the table and the document stay
            // as they were, and the game carries on.
            if (document == nullptr) {
                Engine::Log::Error("ZOREL: Sheet Load : The answer is not JSON (" + error + ")");
            } else if (!document->IsObject()) {
                Engine::Log::Error("ZOREL: Sheet Load : The answer is not a JSON object");
            } else {
                SetData(document);
                ReadColumns(*document);
            }
            break;
        }
    }
    if (onComplated) onComplated();
}

void SheetConnect::ReadColumns(const SheetDocument& document) {
    auto* manager = SheetConnectorManager::Instance();
    const std::size_t columns = document.CellCount(0);
    const std::size_t rows = document.RowCount();
    std::vector<std::string> collected;
    std::string json;
    for (std::size_t c = 0; c < columns; ++c) {
        auto header = document.CellText(0, c);
        if (!header || header->empty()) continue;
        collected.reserve(rows - 1);  // rows > 0: row 0 holds this header
        for (std::size_t r = 1; r < rows; ++r) {
            auto cell = document.CellText(r, c);
            if (!cell || cell->empty()) break;
            document.CellJson(r, c, json);
            Engine::Log::Info(json);
            collected.emplace_back(*cell);
        }
        manager->BuildDictionary(std::string(*header), std::move(collected));
        collected = {};
    }
}

std::optional<std::string> SheetConnect::GetCell(int v, int h) {
    if (*_data == nullptr) *_data = SheetConnectorManager::Instance()->data;
    if (*_data == nullptr) {
        Engine::Log::Error("!!There is no data");
        return std::string();
    }
    if (v < 0 || h < 0) return std::nullopt;
    auto text = (*_data)->CellText(static_cast<std::size_t>(v), static_cast<std::size_t>(h));
    if (!text) return std::nullopt;
    return std::string(*text);
}

}  // namespace Zorel::SheetConnector
