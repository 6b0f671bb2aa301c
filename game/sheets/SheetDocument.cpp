#include "game/sheets/SheetDocument.h"

#include <simdjson.h>

#include <vector>

namespace Zorel::SheetConnector {

struct SheetDocument::Impl {
    simdjson::dom::document Document;
    simdjson::dom::element Root;
    struct Cell {
        simdjson::dom::element Element;
        std::string_view Text;  // into the document, or into Formatted
    };
    std::vector<std::vector<Cell>> Rows;
    bool HasValues = false;
    std::vector<std::string> Formatted;  // texts of cells that are not strings; stable through reserve
};

namespace {

simdjson::dom::parser& Parser() {
    // Parsing into a caller-owned document leaves the parser free for the next answer; one parser
    // keeps its buffers between fetches.
    static simdjson::dom::parser parser;
    return parser;
}

}  // namespace

std::shared_ptr<const SheetDocument> SheetDocument::Parse(const std::string& json, std::string& error) {
    auto impl = std::make_unique<Impl>();
    // The std::string overload copies only when the text lacks simdjson's padding capacity.
    auto root = Parser().parse_into_document(impl->Document, json);
    if (root.error()) {
        error = simdjson::error_message(root.error());
        return nullptr;
    }
    impl->Root = root.value_unsafe();

    simdjson::dom::array values;
    if (impl->Root.is_object() && impl->Root["values"].get_array().get(values) == simdjson::SUCCESS) {
        impl->HasValues = true;
        std::size_t others = 0;
        for (auto row : values) {
            simdjson::dom::array cells;
            if (row.get_array().get(cells) != simdjson::SUCCESS) continue;
            for (auto cell : cells)
                if (!cell.is_string() && !cell.is_null()) ++others;
        }
        impl->Formatted.reserve(others);
        impl->Rows.reserve(values.size());
        for (auto row : values) {
            auto& out = impl->Rows.emplace_back();
            simdjson::dom::array cells;
            if (row.get_array().get(cells) != simdjson::SUCCESS) continue;
            out.reserve(cells.size());
            for (auto cell : cells) {
                std::string_view text;
                if (cell.is_string()) {
                    text = cell.get_string().value_unsafe();
                } else if (!cell.is_null()) {
                    text = impl->Formatted.emplace_back(simdjson::minify(cell));
                }
                out.push_back({cell, text});
            }
        }
    }
    return std::shared_ptr<const SheetDocument>(new SheetDocument(std::move(impl)));
}

SheetDocument::SheetDocument(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SheetDocument::~SheetDocument() = default;

bool SheetDocument::IsObject() const { return _impl->Root.is_object(); }
bool SheetDocument::HasValues() const { return _impl->HasValues; }
std::size_t SheetDocument::RowCount() const { return _impl->Rows.size(); }

std::size_t SheetDocument::CellCount(std::size_t row) const {
    return row < _impl->Rows.size() ? _impl->Rows[row].size() : 0;
}

std::optional<std::string_view> SheetDocument::CellText(std::size_t row, std::size_t column) const {
    if (row >= _impl->Rows.size() || column >= _impl->Rows[row].size()) return std::nullopt;
    return _impl->Rows[row][column].Text;
}

std::string SheetDocument::CellJson(std::size_t row, std::size_t column) const {
    if (row >= _impl->Rows.size() || column >= _impl->Rows[row].size()) return {};
    return simdjson::minify(_impl->Rows[row][column].Element);
}

}  // namespace Zorel::SheetConnector
