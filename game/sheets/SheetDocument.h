// SheetDocument: one parsed answer of the spreadsheet service, kept whole so that cells can still be
// read after later fetches. Parsing is simdjson's DOM; the rows of the "values" member are indexed once
// when the document is made, so every cell is reached in constant time. Immutable and shared: the
// manager and the cell reader may each hold the same document.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zorel::SheetConnector {

class SheetDocument {
  public:
    /// The parsed JSON text, or nullptr with `error` set when the text is not JSON.
    static std::shared_ptr<const SheetDocument> Parse(const std::string& json, std::string& error);

    ~SheetDocument();
    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;

    bool IsObject() const;
    /// Whether there is a "values" member that is an array.
    bool HasValues() const;
    /// Rows of "values" (0 when it is absent).
    std::size_t RowCount() const;
    /// Cells of a row (0 for a row beyond the last, or one that is not an array).
    std::size_t CellCount(std::size_t row) const;
    /// A cell's text: a text cell's own text, "" for null, the JSON form of anything else; nothing when
    /// the cell lies outside the document.
    std::optional<std::string_view> CellText(std::size_t row, std::size_t column) const;
    /// A cell in its JSON form (a text cell in double quotes), for the log; "" outside the document.
    std::string CellJson(std::size_t row, std::size_t column) const;
    /// The same, written over `out`, whose buffer is reused from cell to cell.
    void CellJson(std::size_t row, std::size_t column, std::string& out) const;

  private:
    struct Impl;
    explicit SheetDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Zorel::SheetConnector
