// SheetPage: everything the connector takes from one answer body, made away from the main thread:
// the parsed document, its columns and the log lines of the cells taken. Parsing and walking a large
// answer then costs the frame nothing; the fetch routine only hands the result to the manager.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/sheets/Data.h"
#include "game/sheets/SheetDocument.h"

namespace Zorel::SheetConnector {

struct SheetPage {
    /// Cells written to the log one line each; the rest of a larger answer is counted in one line.
    static constexpr std::size_t MAX_LOGGED_CELLS = 1000;

    /// nullptr when the body is not JSON, with ParseError saying why.
    std::shared_ptr<const SheetDocument> Document;
    std::string ParseError;
    /// The columns in header order, each to be entered into the manager's table.
    std::vector<Data> Columns;
    /// The JSON form of each cell taken, in walk order, up to MAX_LOGGED_CELLS of them.
    std::vector<std::string> CellLines;
    std::size_t CellsNotLogged = 0;

    /// Parses `body` and walks its columns. Safe on any thread: it touches no shared state.
    static SheetPage Read(const std::string& body);
    /// Walks the columns of a parsed document.
    static SheetPage FromDocument(std::shared_ptr<const SheetDocument> document);
    /// Walks the columns `first` to `last` - 1 of the page's document onto its columns and lines, so a
    /// walk can be cut into slices (the browser's, across frames).
    static void Walk(SheetPage& page, std::size_t first, std::size_t last);
};

}  // namespace Zorel::SheetConnector
