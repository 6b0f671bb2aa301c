// TimeData: the owner check that guards every timer action.
#include "game/services/TimeData.h"

#include "engine/core/Log.h"

namespace Zorel {

TimeData::TimeData(Engine::Component* owner, float seconds, std::function<void()> whenDone, bool eachSecond)
    : leftSeconds(seconds), target(owner), onEnd(std::move(whenDone)), everySecond(eachSecond) {}

bool TimeData::SendEvent() {
    if (target == nullptr) {
        Engine::Log::Info("ZOREL : TimeData target is null or destroyed");
        return false;
    }
    if (onEnd) onEnd();
    return true;
}

}  // namespace Zorel
