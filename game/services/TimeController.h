// TimeController: the whole-second countdown service. All timers share one tick, at most once per second
// of scaled game time; each tick lowers every timer by exactly 1.0 and runs the actions that are due.
// The controller creates itself on first use and survives scene loads, so timers outlive their scene
// (their owners may not, which TimeData's owner check covers).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/services/MonoCreatableSingleton.h"
#include "game/services/TimeData.h"

namespace Zorel {

class TimeController : public MonoCreatableSingleton<TimeController> {
  public:
    /// A one-time timer of `neededSeconds` for `target`, appended to the timers and returned.
    std::shared_ptr<TimeData> CreateTimeData(Engine::Component* target, float neededSeconds,
                                             std::function<void()> onEnd);
    /// Appends the record as it is; the same record added twice counts down twice per tick.
    void AddTime(std::shared_ptr<TimeData> timeData);

    /// The live timers in order of addition (consistent between ticks).
    const std::vector<std::shared_ptr<TimeData>>& TimeDataArray() const { return timeDataArray; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Tick();

    std::vector<std::shared_ptr<TimeData>> timeDataArray;
    float _tick = 0.0f;
};

}  // namespace Zorel
