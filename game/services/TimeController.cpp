// TimeController: the shared one-second tick.
#include "game/services/TimeController.h"

#include "engine/core/Time.h"
#include "engine/scene_io/SceneManager.h"

namespace Zorel {

std::shared_ptr<TimeData> TimeController::CreateTimeData(Engine::Component* target, float neededSeconds,
                                                         std::function<void()> onEnd) {
    auto data = std::make_shared<TimeData>(target, neededSeconds, std::move(onEnd), false);
    timeDataArray.push_back(data);
    return data;
}

void TimeController::AddTime(std::shared_ptr<TimeData> timeData) {
    timeDataArray.push_back(std::move(timeData));
}

void TimeController::Awake() {
    MonoCreatableSingleton::Awake();
    if (_instance->Get() != this) return;
    auto& object = GetGameObject();
    if (object.Parent() != nullptr) object.SetParent(nullptr);
    Engine::DontDestroyOnLoad(object);
}

void TimeController::Update() {
    if (_tick > 0.0f) {
        _tick -= Engine::Time::DeltaTime();
        return;
    }
    // Set, not added: whatever the last frames overshot is dropped, so the tick frame itself is not
    // counted and a tick period is a whole number of frames.
    _tick = 1.0f;
    Tick();
}

void TimeController::Tick() {
    // One pass that closes the gaps as it goes (kept entries slide down to `kept`), so a tick costs
    // O(timers) however many run out. The count is read afresh at every step: a timer that an action
    // adds is counted down in this same tick. Actions only ever append, so indices stay valid.
    auto& list = timeDataArray;
    std::size_t kept = 0;
    std::size_t read = 0;
    // Whatever happens inside an action, the list leaves this pass without gaps.
    struct CloseGap {
        std::vector<std::shared_ptr<TimeData>>& List;
        std::size_t& Kept;
        std::size_t& Read;
        ~CloseGap() {
            if (Kept == Read) return;
            for (std::size_t i = Read; i < List.size(); ++i) List[Kept + (i - Read)] = std::move(List[i]);
            List.resize(Kept + (List.size() - Read));
        }
    } closeGap{list, kept, read};

    while (read < list.size()) {
        TimeData* entry = list[read].get();
        entry->leftSeconds -= 1.0f;
        if (entry->leftSeconds <= 0.0f) {
            // Removed whatever SendEvent returns, or throws: step past it before the action runs.
            ++read;
            entry->SendEvent();
            continue;
        }
        bool keep = !entry->everySecond || entry->SendEvent();
        if (keep) {
            if (kept != read) list[kept] = std::move(list[read]);
            ++kept;
        }
        ++read;
    }
}

}  // namespace Zorel
