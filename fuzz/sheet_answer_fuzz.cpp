// The spreadsheet answer: any body parses into a page of columns or is refused as not JSON.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/sheets/SheetPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto page = Zorel::SheetConnector::SheetPage::Read(body);
    if (page.Document) {
        for (std::size_t r = 0; r < page.Document->RowCount() && r < 64; ++r)
            for (std::size_t c = 0; c < page.Document->CellCount(r) && c < 64; ++c)
                page.Document->CellJson(r, c);
    }
    return 0;
}
