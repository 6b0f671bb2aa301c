#include "game/sheets/SheetDocument.h"

#include <simdjson.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <vector>

namespace Zorel::SheetConnector {

struct SheetDocument::Impl {
    simdjson::dom::document Document;
    simdjson::dom::element Root;
    // 16 bytes, so that a column walk touches few cache lines.
    struct Cell {
        const char* Text = "";  // into the document, or into Formatted
        std::uint32_t Size = 0;
        std::uint32_t Json = QUOTED;  // index into Formatted of the JSON form, or QUOTED: "Text"
        std::string_view View() const { return {Text, Size}; }
    };
    static constexpr std::uint32_t QUOTED = UINT32_MAX;
    // Cells of all rows in one run, row r being Cells[RowStart[r] .. RowStart[r + 1]): a column walk
    // then stays in few cache lines.
    std::vector<Cell> Cells;
    std::vector<std::size_t> RowStart{0};
    bool HasValues = false;
    std::deque<std::string> Formatted;  // JSON texts made at parse time; a deque never moves them

    std::size_t Rows() const { return RowStart.size() - 1; }
    std::uint32_t Format(std::string json) {
        Formatted.push_back(std::move(json));
        return static_cast<std::uint32_t>(Formatted.size() - 1);
    }
    const Cell* Find(std::size_t row, std::size_t column) const {
        if (row >= Rows() || column >= RowStart[row + 1] - RowStart[row]) return nullptr;
        return &Cells[RowStart[row] + column];
    }
};

namespace {

simdjson::dom::parser& Parser() {
    // Parsing into a caller-owned document leaves the parser free for the next answer; one parser per
    // thread keeps its buffers between answers, and answers are read on worker threads.
    thread_local simdjson::dom::parser parser;
    return parser;
}

bool NeedsEscape(std::string_view text) {
    // No early exit and plain indexing: the compiler makes this a vector loop.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned flags = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = bytes[i];
        flags |= (ch == '"') | (ch == '\\') | (ch < 0x20);
    }
    return flags != 0;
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
    if (!impl->Root.is_object() || impl->Root["values"].get_array().get(values) != simdjson::SUCCESS)
        return std::shared_ptr<const SheetDocument>(new SheetDocument(std::move(impl)));

    impl->HasValues = true;
    // Counting first lets the cells go into one allocation.
    std::size_t cellCount = 0;
    for (auto row : values) {
        simdjson::dom::array cells;
        if (row.get_array().get(cells) == simdjson::SUCCESS) cellCount += cells.size();
    }
    impl->Cells.reserve(cellCount);
    impl->RowStart.reserve(values.size() + 1);
    for (auto row : values) {
        simdjson::dom::array cells;
        if (row.get_array().get(cells) == simdjson::SUCCESS) {
            for (auto cell : cells) {
                Impl::Cell out;
                std::string_view text;
                if (cell.get_string().get(text) == simdjson::SUCCESS) {
                    out.Text = text.data();
                    out.Size = static_cast<std::uint32_t>(text.size());
                    if (NeedsEscape(text)) out.Json = impl->Format(simdjson::minify(cell));
                } else if (cell.is_null()) {
                    out.Json = impl->Format("null");  // reads as empty
                } else {
                    // A number or a literal reads as its JSON text, which is also its log form.
                    out.Json = impl->Format(simdjson::minify(cell));
                    out.Text = impl->Formatted[out.Json].data();
                    out.Size = static_cast<std::uint32_t>(impl->Formatted[out.Json].size());
                }
                impl->Cells.push_back(out);
            }
        }
        impl->RowStart.push_back(impl->Cells.size());
    }
    return std::shared_ptr<const SheetDocument>(new SheetDocument(std::move(impl)));
}

SheetDocument::SheetDocument(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SheetDocument::~SheetDocument() = default;

bool SheetDocument::IsObject() const {
    return _impl->Root.is_object();
}
bool SheetDocument::HasValues() const {
    return _impl->HasValues;
}
std::size_t SheetDocument::RowCount() const {
    return _impl->Rows();
}

std::size_t SheetDocument::CellCount(std::size_t row) const {
    return row < _impl->Rows() ? _impl->RowStart[row + 1] - _impl->RowStart[row] : 0;
}

std::optional<std::string_view> SheetDocument::CellText(std::size_t row, std::size_t column) const {
    const auto* cell = _impl->Find(row, column);
    if (cell == nullptr) return std::nullopt;
    return cell->View();
}

std::string SheetDocument::CellJson(std::size_t row, std::size_t column) const {
    std::string out;
    CellJson(row, column, out);
    return out;
}

void SheetDocument::CellJson(std::size_t row, std::size_t column, std::string& out) const {
    out.clear();
    const auto* cell = _impl->Find(row, column);
    if (cell == nullptr) return;
    if (cell->Json != Impl::QUOTED) {
        out = _impl->Formatted[cell->Json];
        return;
    }
    out += '"';
    out += cell->View();
    out += '"';
}

}  // namespace Zorel::SheetConnector
