// SheetDemo: shows the spreadsheet connector in use: on its first frame it takes the column "Test_2";
// Load() takes it again and logs the cell at row 1, column 3.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"

namespace Zorel::SheetConnector {

class SheetDemo : public Engine::Component {
  public:
    /// The column's cells; nothing after a look-up that found no such column.
    std::optional<std::vector<std::string>> l = std::vector<std::string>{};

    void Load();

    BOOST_DESCRIBE_CLASS(SheetDemo, (), (), (), ())

  protected:
    void Start() override;
};

}  // namespace Zorel::SheetConnector
