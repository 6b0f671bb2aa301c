// CompletedLevelLabel: names the level just won on the win panel ("Level 07"), in the level label's
// format. The panel opens after the win has counted the level, so the one completed is the count less one;
// the label is written each time its panel shows.
#pragma once

#include "engine/core/Component.h"

namespace Zorel {

class CompletedLevelLabel : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(CompletedLevelLabel, (), (), (), ())

  protected:
    void OnEnable() override;
};

}  // namespace Zorel
