// Data: one column of the spreadsheet connector's table, its header text and the cells below it.
#pragma once

#include <string>
#include <vector>

namespace Zorel {

struct Data {
    /// The header text (the cell in row 0).
    std::string key;
    /// The cells from row 1 down to the last one before the first empty or missing cell.
    std::vector<std::string> values;
};

}  // namespace Zorel
