// TimeData: the owner check that guards every timer action.
#include "game/services/TimeData.h"

#include "engine/core/Log.h"

namespace Zorel {

TimeData::TimeData(Engine::Component* target, float leftSeconds, std::function<void()> onEnd,
                   bool everySecond)
    : leftSeconds(leftSeconds), target(target), onEnd(std::move(onEnd)), everySecond(everySecond) {}

bool TimeData::SendEvent() {
    if (target == nullptr) {
        Engine::Log::Info("ZOREL : TimeData target is null or destroyed");
        return false;
    }
    if (onEnd) onEnd();
    return true;
}

}  // namespace Zorel
