// ZorelHaptic: the game's one door to the vibration motor. Every call reads the saved haptics setting
// first and does nothing while the player has switched haptics off.
#pragma once

#include "engine/core/WorldLocal.h"
#include "game/feedback/HapticType.h"

namespace Zorel {

class ZorelHaptic {
  public:
    /// Plays the preset for `type`. With checkTimeLimit, a call within NeededTime seconds (unscaled) of
    /// the last call that passed the check is dropped.
    static void Vibrate(HapticType type, bool checkTimeLimit);
    /// Vibrates `loops` times with `loopDelay` ms of real time after each pulse; returns at once.
    static void Multi(HapticType hapticType, int loops, int loopDelay);

    static void Selection();
    static void Success();
    static void Warning();
    static void Failure();
    static void Light();
    static void Medium();
    static void Heavy();
    static void Rigid();
    static void Soft();

    /// For tests: the unscaled time of the last call that passed the time-limit check.
    static float LastExecutedTime() { return *lastExecutedTime; }

  private:
    static inline Engine::WorldLocal<float> lastExecutedTime{0.0f};
    static constexpr float NeededTime = 0.05f;
    static constexpr int MultiFailDelay = 25;
};

}  // namespace Zorel
