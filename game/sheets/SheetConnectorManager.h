// SheetConnectorManager: the self-creating service of the spreadsheet connector. It holds the pages to
// load, the column table merged over every loaded page, and the document of the last successful fetch;
// the fetches run as routines of this component and end with it. Survives scene loads once started.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>

#include "game/services/MonoCreatableSingleton.h"
#include "game/sheets/Data.h"
#include "game/sheets/SheetDocument.h"

namespace Zorel {

class SheetConnectorManager : public MonoCreatableSingleton<SheetConnectorManager> {
  public:
    /// The pages (sheet names) to load, in order.
    std::vector<std::string> pageNames;
    /// The column table: one entry per distinct header, in order of first appearance.
    std::vector<Data> sheetDataList;
    /// The document of the page whose fetch succeeded last.
    std::shared_ptr<const SheetConnector::SheetDocument> data;
    bool loadOnStart = false;

    /// Clears the table and starts one fetch per page, all in flight at once.
    void LoadAllDatas();
    void LoadData(const std::string& pageName);
    /// Replaces the cells of the first column with this header, or appends a new column; a hash look-up,
    /// so entering a page of many columns costs a time in proportion to their count.
    void BuildDictionary(const std::string& key, std::vector<std::string> values);
    /// A copy of the cells under the header, or nothing (and an error line) when no column has it.
    std::optional<std::vector<std::string>> GetListOnTheData(const std::string& CollumName) const;
    std::optional<std::string> GetCellOnTheData(int v, int h) const;

    BOOST_DESCRIBE_CLASS(SheetConnectorManager, (), (pageNames, loadOnStart), (), ())

  protected:
    void Start() override;

  private:
    // Each header's place in sheetDataList; made again whenever it no longer matches the list (which is
    // open to its users).
    std::optional<std::size_t> IndexOf(const std::string& key) const;
    void Reindex() const;
    mutable std::unordered_map<std::string, std::size_t> _columnIndex;
};

}  // namespace Zorel
