// TimeExtensionMethods: the short form by which any component asks TimeController for a timer.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Zorel {

class TimeExtensionMethods {
  public:
    /// While the game runs: a timer of `neededSeconds` owned by `behaviour`, on the controller's instance
    /// (created on demand). Outside play mode nothing happens.
    static void ZoCreateTimeData(Engine::Component& behaviour, float neededSeconds,
                                 std::function<void()> onEnd, bool everySecond = false);
};

}  // namespace Zorel
