// LevelTip: a tip shown in play on the first few levels after the tutorial, such as what the dot and the
// ring on a cube's faces mean. The graphic on its object is on while a level whose count lies from
// FirstLevel to LastLevel is being played, and off otherwise (before the start tap, after the last cube).
#pragma once

#include "engine/core/Component.h"

namespace Zorel {

class LevelTip : public Engine::Component {
  public:
    int FirstLevel = 2;
    int LastLevel = 3;

    BOOST_DESCRIBE_CLASS(LevelTip, (), (FirstLevel, LastLevel), (), ())

  protected:
    void Awake() override { Update(); }
    void Update() override;
};

}  // namespace Zorel
