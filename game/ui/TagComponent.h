// TagComponent: lets any scene object carry a list of tags, which TagUtils tests.
#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "game/ui/Tag.h"

namespace Zorel {

class TagComponent : public Engine::Component {
  public:
    /// The list itself: changing it changes the object's tags.
    std::vector<Tag*>& Tags() { return tags; }
    const std::vector<Tag*>& Tags() const { return tags; }
    void SetTags(std::vector<Tag*> value) { tags = std::move(value); }

  private:
    std::vector<Tag*> tags;

  public:
    BOOST_DESCRIBE_CLASS(TagComponent, (Engine::Component), (), (), (tags))
};

}  // namespace Zorel
