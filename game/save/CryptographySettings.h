// CryptographySettings: the content asset that holds the cipher's default password, so that the
// password is configuration, not a constant compiled into the game.
#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace Zorel::Save {

class CryptographySettings : public Engine::Asset {
  public:
    /// The password of a Cryptography made without one.
    std::string DefaultKey;

    BOOST_DESCRIBE_CLASS(CryptographySettings, (Engine::Asset), (DefaultKey), (), ())
};

}  // namespace Zorel::Save
