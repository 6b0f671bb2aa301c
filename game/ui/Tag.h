// Tag: an authored data asset holding one name, which identifies a UI element (the UI controller opens
// and hides elements by it) or marks any object through a TagComponent. The name is kept equal to the
// asset's own name, the last part of its asset path: a tag asset at Tags/PreGame carries "PreGame".
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "engine/core/Asset.h"

namespace Zorel {

class Tag : public Engine::Asset {
  public:
    const std::string& Value() const { return tag; }
    void SetValue(std::string value) { tag = std::move(value); }
    operator const std::string&() const { return tag; }

    /// Keeps the name equal to the asset's own name (ordinal comparison), whatever the file says.
    void OnLoaded() override;

  private:
    std::string tag;

  public:
    BOOST_DESCRIBE_CLASS(Tag, (Engine::Asset), (), (), (tag))
};

}  // namespace Zorel
