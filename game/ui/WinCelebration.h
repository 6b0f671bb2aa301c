// WinCelebration: fills the wait between the last cube leaving and the win panel with a burst of
// confetti: when a level that was being played ends with no cube left, its effect object (authored
// inactive, particle systems below it that play when they wake) is switched on at the arrangement's
// centre. The controller's wait and the panel's timing are untouched; this only watches them.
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
    bool _sawPlay = false;
    bool _celebrated = false;
};

}  // namespace Zorel
