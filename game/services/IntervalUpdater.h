// IntervalUpdater: raises the static OnIntervalElapsed once per second of scaled game time for as long as
// the game runs, so any code can have a periodic tick without holding a reference. Placed in the first
// scene; it survives scene loads, and a second updater in a later scene stays idle.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/task/Task.h"
#include "game/services/LookupSingleton.h"

namespace Zorel {

class IntervalUpdater : public LookupSingleton<IntervalUpdater> {
  public:
    /// Renewed (emptied) when the instance is created: subscribe after the updater exists.
    static inline Engine::WorldLocal<Engine::Event<>> OnIntervalElapsed;

  protected:
    void Awake() override;

  private:
    Engine::Task<> Loop();

    static constexpr float _interval = 1.0f;
};

}  // namespace Zorel
