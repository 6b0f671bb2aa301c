// TimeData: one countdown timer of TimeController, bound to the component that asked for it.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Zorel {

class TimeData {
  public:
    TimeData(Engine::Component* target, float leftSeconds, std::function<void()> onEnd, bool everySecond);

    /// Runs onEnd if the owner is still there; false (with a log line) when it is gone.
    bool SendEvent();

    float leftSeconds;
    Engine::Handle<Engine::Component> target;
    std::function<void()> onEnd;
    bool everySecond;
};

}  // namespace Zorel
