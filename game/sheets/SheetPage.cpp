/*
 * Turns an answer body into a page: a failed parse leaves just the error text, and a document is
 * walked only if its root is an object. Walk appends to the page, so slices taken in ascending
 * order give the same columns and lines as one pass.
 */
#include "game/sheets/SheetPage.h"

namespace Zorel::SheetConnector {

SheetPage SheetPage::Read(const std::string& body) {
    std::string error;
    auto document = SheetDocument::Parse(body, error);
    if (document == nullptr) {
        SheetPage page;
        page.ParseError = std::move(error);
        return page;
    }
    return FromDocument(std::move(document));
}

SheetPage SheetPage::FromDocument(std::shared_ptr<const SheetDocument> document) {
    SheetPage page;
    page.Document = std::move(document);
    if (page.Document->IsObject()) Walk(page, 0, page.Document->CellCount(0));
    return page;
}

void SheetPage::Walk(SheetPage& page, std::size_t first, std::size_t last) {
    const SheetDocument& doc = *page.Document;
    const std::size_t rows = doc.RowCount();
    std::string json;
    for (std::size_t c = first; c < last; ++c) {
        auto header = doc.CellText(0, c);
        if (!header || header->empty()) continue;
        Data column{std::string(*header), {}};
        column.values.reserve(rows - 1);  // rows > 0: row 0 holds this header
        for (std::size_t r = 1; r < rows; ++r) {
            auto cell = doc.CellText(r, c);
            // The first empty or absent cell ends the column, so values hold no gaps: "a", "", "b"
            // under a header yield just "a", and "b" is neither kept nor counted as unlogged.
            if (!cell || cell->empty()) break;
            if (page.CellLines.size() < MAX_LOGGED_CELLS) {
                doc.CellJson(r, c, json);
                page.CellLines.push_back(json);
            } else {
                ++page.CellsNotLogged;
            }
            column.values.emplace_back(*cell);
        }
        page.Columns.push_back(std::move(column));
    }
}

}  // namespace Zorel::SheetConnector
