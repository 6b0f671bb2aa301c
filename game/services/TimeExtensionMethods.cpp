// TimeExtensionMethods: timers requested from a component.
#include "game/services/TimeExtensionMethods.h"

#include "engine/core/Time.h"
#include "game/services/TimeController.h"

namespace Zorel {

void TimeExtensionMethods::ZoCreateTimeData(Engine::Component& behaviour, float neededSeconds,
                                            std::function<void()> onEnd, bool everySecond) {
    // Checked before Instance() is touched, since that call would create a controller object
    // outside play mode.
    if (!Engine::Application::IsPlaying()) return;
    // AddTime takes a ready record, whereas CreateTimeData always sets everySecond to false.
    TimeController::Instance()->AddTime(
        std::make_shared<TimeData>(&behaviour, neededSeconds, std::move(onEnd), everySecond));
}

}  // namespace Zorel
