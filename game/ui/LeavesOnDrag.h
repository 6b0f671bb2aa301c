// LeavesOnDrag: a hint that asks for a drag goes once the player drags: its object is switched off on the
// first frame whose input turned something (a drag that moved). Whoever switches it on again shows it again.
#pragma once

#include "engine/core/Component.h"

namespace Zorel {

class LeavesOnDrag : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(LeavesOnDrag, (), (), (), ())

  protected:
    void Update() override;
};

}  // namespace Zorel
