// WinRewardLabel: the gold a win pays, "+10", on the win card; written each time its panel shows, from
// the controller of the level just won (still loaded while its win panel is up).
#pragma once

#include "engine/core/Component.h"

namespace Zorel {

class WinRewardLabel : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(WinRewardLabel, (), (), (), ())

  protected:
    void OnEnable() override;
};

}  // namespace Zorel
