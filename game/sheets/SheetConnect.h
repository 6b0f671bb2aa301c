// SheetConnect: fetches one page of the online spreadsheet over HTTP (the service's version 4 "values"
// endpoint), turns its columns into the manager's column table, and reads single cells. Main thread
// only; the request runs in the engine's HTTP client while frames go on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/core/WorldLocal.h"
#include "engine/task/Task.h"
#include "game/sheets/SheetConnectorData.h"
#include "game/sheets/SheetDocument.h"

namespace Engine {
class HttpRequest;
}

namespace Zorel::SheetConnector {

struct SheetPage;

class SheetConnect {
  public:
    SheetConnect() = delete;

    /// The fetch routine of one page. It sends its request at once and ends in the update step after
    /// the answer came; `onComplated` runs at the end in every case. Callers pass their component's
    /// DestroyToken(), so that the routine ends with the component.
    static Engine::Task<> GetDataOnThePage(std::string pageName, std::function<void()> onComplated,
                                           Engine::CancellationToken token = {});

    /// The text of row v, column h (row 0 holds the headers) of the document taken from the manager on
    /// first use; "" and an error line when there is none; nothing when the cell lies outside it.
    static std::optional<std::string> GetCell(int v, int h);

    /// The request address: base address, "/v4/spreadsheets/", link, "/values/", the page name
    /// (percent-escaped), "?key=", the API key. It holds the key, so it is never logged.
    static std::string BuildUrl(const SheetConnectorData& settings, std::string_view pageName,
                                std::string_view apiKey);
    /// The key sent: ZOREL_SHEETS_API_KEY when set and not empty, else the asset's.
    static std::string ApiKey(const SheetConnectorData& settings);

    /// Enters the columns of a parsed page into the manager's table, logging each cell taken (the
    /// first SheetPage::MAX_LOGGED_CELLS of them, then one line counting the rest).
    static void ReadColumns(const SheetDocument& document);
    /// Columns of an answer walked (in the browser) and entered into the table per frame: a few
    /// milliseconds' work, so a page of a million columns fills the table over frames.
    static constexpr std::size_t COLUMNS_PER_FRAME = 20'000;
    /// One bounded line about an error answer: its status, size and the start of its body.
    static std::string AnswerSummary(const Engine::HttpRequest& request);

  private:
    static void LogCells(const SheetPage& page);
    /// Enters the page's columns `first` to `last` - 1 into the manager's table.
    static void EnterColumns(SheetPage& page, std::size_t first, std::size_t last);
    static void SetData(std::shared_ptr<const SheetDocument> document);
    static SheetConnectorData* LoadSettingsAsset();

    static constexpr std::string_view settingsAssetPath = "GoogleSheetConnectorSettings";
    static inline Engine::WorldLocal<SheetConnectorData*> _sheetConnectorData{nullptr};
    static inline Engine::WorldLocal<std::shared_ptr<const SheetDocument>> _data;
};

}  // namespace Zorel::SheetConnector
