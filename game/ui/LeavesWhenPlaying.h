// LeavesWhenPlaying: switches its object off once a level is under way, however it was started (the
// start tap, or a script's start), so what is authored below it (the title, the pre-game hint) is gone
// for the whole of play. It comes back with the next scene load.
#pragma once

#include "engine/core/Component.h"

namespace Zorel {

class LeavesWhenPlaying : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(LeavesWhenPlaying, (), (), (), ())

  protected:
    void Update() override;
};

}  // namespace Zorel
