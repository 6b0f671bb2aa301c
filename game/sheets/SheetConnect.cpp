#include "game/sheets/SheetConnect.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlEscape.h"
#include "engine/scene_io/Resources.h"
#include "engine/task/Waits.h"
#include "game/sheets/SheetConnectorManager.h"
#include "game/sheets/SheetPage.h"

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
    // Escaped too: a key holding "#" or "&" must neither end the address nor add parameters.
    url += Engine::EscapeUrlComponent(apiKey);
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
        Engine::Log::Error("ZOREL: Sheet Load : Settings asset " + std::string(settingsAssetPath) +
                           " is missing");
        if (onComplated) onComplated();
        co_return;
    }
    auto request =
        Engine::HttpClient::Get(BuildUrl(**_sheetConnectorData, pageName, ApiKey(**_sheetConnectorData)));
    co_await request->Completion(token);

    switch (request->Result()) {
        case Engine::HttpResult::ConnectionError:
            Engine::Log::Error("ZOREL: Sheet Load : Connection Error");
            Engine::Log::Error("ZOREL: Sheet Load : " + request->Error());
            break;
        case Engine::HttpResult::ProtocolError:
            Engine::Log::Error("ZOREL: Sheet Load : Protocol Error");
            Engine::Log::Error("ZOREL: Sheet Load : " + AnswerSummary(*request));
            break;
        default: {
            Engine::Log::Info("ZOREL: Sheet Load : Connection Success");
#ifdef __EMSCRIPTEN__
            // The browser build has no threads: the page's main thread parses the answer, then walks it
            // a slice of columns a frame.
            SheetPage result;
            result.Document = SheetDocument::Parse(request->Body(), result.ParseError);
            if (result.Document != nullptr && result.Document->IsObject()) {
                const std::size_t columns = result.Document->CellCount(0);
                for (std::size_t from = 0; from < columns; from += COLUMNS_PER_FRAME) {
                    SheetPage::Walk(result, from, std::min(columns, from + COLUMNS_PER_FRAME));
                    co_await Engine::NextFrame(token);
                }
            }
#else
            // Parsing and walking a large answer would stall frames; a worker does both while frames
            // go on. It holds the request, so the body stays whole even if this routine ends first.
            std::packaged_task<SheetPage()> read([request] { return SheetPage::Read(request->Body()); });
            auto page = read.get_future();
            std::thread(std::move(read)).detach();
            co_await Engine::WaitUntil(
                [&page] { return page.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                token);
            SheetPage result = page.get();
#endif
            // An answer that is no JSON object has no rows to read; the table and the document stay
            // as they were, and the game carries on.
            if (result.Document == nullptr) {
                Engine::Log::Error("ZOREL: Sheet Load : The answer is not JSON (" + result.ParseError + ")");
            } else if (!result.Document->IsObject()) {
                Engine::Log::Error("ZOREL: Sheet Load : The answer is not a JSON object");
            } else {
                SetData(result.Document);
                // Into the table a slice a frame too: a page may bring a million columns.
                LogCells(result);
                for (std::size_t from = 0; from < result.Columns.size(); from += COLUMNS_PER_FRAME) {
                    if (from > 0) co_await Engine::NextFrame(token);
                    EnterColumns(result, from, std::min(result.Columns.size(), from + COLUMNS_PER_FRAME));
                }
            }
            break;
        }
    }
    if (onComplated) onComplated();
}

std::string SheetConnect::AnswerSummary(const Engine::HttpRequest& request) {
    // A bounded excerpt on one line: an error page may be long, and may hold line breaks.
    constexpr std::size_t EXCERPT = 200;
    const std::string& body = request.Body();
    std::string excerpt = body.substr(0, EXCERPT);
    std::replace_if(
        excerpt.begin(), excerpt.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    std::string summary =
        "HTTP " + std::to_string(request.StatusCode()) + ", " + std::to_string(body.size()) + " bytes";
    if (!excerpt.empty()) summary += ": " + excerpt;
    if (body.size() > EXCERPT) summary += "...";
    return summary;
}

void SheetConnect::ReadColumns(const SheetDocument& document) {
    // The document is the caller's; the walk only reads it.
    auto page =
        SheetPage::FromDocument(std::shared_ptr<const SheetDocument>(&document, [](const SheetDocument*) {}));
    LogCells(page);
    EnterColumns(page, 0, page.Columns.size());
}

void SheetConnect::LogCells(const SheetPage& page) {
    for (const auto& line : page.CellLines) Engine::Log::Info(line);
    if (page.CellsNotLogged > 0)
        Engine::Log::Info("ZOREL: Sheet Load : " + std::to_string(page.CellsNotLogged) +
                          " more cells not logged");
}

void SheetConnect::EnterColumns(SheetPage& page, std::size_t first, std::size_t last) {
    auto* manager = SheetConnectorManager::Instance();
    for (std::size_t c = first; c < last; ++c)
        manager->BuildDictionary(page.Columns[c].key, std::move(page.Columns[c].values));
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
