// WinCelebration: fills the time between the last tap and the win panel with confetti: as the last cube
// of a level being played begins to leave (its 1.5-s slide and the 2-s pause before the panel still to
// come), its effect object (authored inactive, particle systems below it that play when they wake) is
// switched on at the arrangement's centre. The controller's wait and the panel's timing are untouched;
// this only watches them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Zorel {

class WinCelebration : public Engine::Component {
  public:
    Engine::Handle<Engine::GameObject> effect;

    bool Celebrated() const { return _celebrated; }

    BOOST_DESCRIBE_CLASS(WinCelebration, (), (effect), (), ())

  protected:
    void Update() override;

  private:
    bool _celebrated = false;
};

}  // namespace Zorel
