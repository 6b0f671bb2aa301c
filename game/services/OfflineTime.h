// OfflineTime: remembers when the game was last seen running, so the time the player spent away can be
// asked for. The stamp is written to the preferences every 30 s of scaled game time, on focus loss and on
// quit; the previous run's stamp is cached once per launch and is the reference point of GetTimeAway.
// The stamp's text is the invariant culture's date and time, so a device whose language changes between
// runs still reads it.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/WorldLocal.h"
#include "engine/task/Task.h"
#include "game/services/LookupSingleton.h"

namespace Zorel {

class OfflineTime : public LookupSingleton<OfflineTime> {
  public:
    /// Local time now minus the previous run's last stamp (negative if the clock was set back). Throws
    /// Engine::FormatError when the stored stamp does not read.
    static std::chrono::microseconds GetTimeAway();

  protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  private:
    static constexpr const char* TimeStampKey = "OfflineTime_TimeStamp";

    /// The stored stamp, or now as text when none is stored (not written back).
    static std::string TimeStamp();
    static void SetTimeStamp(const std::string& text);
    static void AssignOldTimeStamp();
    static void StampNow();
    Engine::Task<> TimeStampUpdater();

    static inline Engine::WorldLocal<std::string> _timeStamp;
};

}  // namespace Zorel
