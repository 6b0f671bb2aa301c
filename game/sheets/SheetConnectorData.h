// SheetConnectorData: the spreadsheet connector's settings asset ("GoogleSheetConnectorSettings"):
// which spreadsheet to read, with which API key, from which service address. The shipped asset carries
// no key; the environment variable ZOREL_SHEETS_API_KEY supplies one at run time.
#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace Zorel::SheetConnector {

class SheetConnectorData : public Engine::Asset {
  public:
    /// Sent with every request. A secret: never logged.
    std::string apiKey;
    /// The spreadsheet's identifier, as it stands in the service's URL path.
    std::string link;
    /// Scheme and host of the service; tests point it at a server of their own.
    std::string baseAddress = "https://sheets.googleapis.com";

    BOOST_DESCRIBE_CLASS(SheetConnectorData, (Engine::Asset), (apiKey, link, baseAddress), (), ())
};

}  // namespace Zorel::SheetConnector
