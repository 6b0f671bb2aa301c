// OfflineTime: the stamp routine, the focus and quit stamps, and the time away.
#include "game/services/OfflineTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/InvariantCulture.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Waits.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(OfflineTime);

namespace {
constexpr std::int64_t STAMP_PERIOD_MS = 30000;
}

std::string OfflineTime::TimeStamp() {
    if (Engine::Preferences::HasKey(TimeStampKey)) return Engine::Preferences::GetString(TimeStampKey);
    return Engine::InvariantCulture::FormatDateTime(Engine::InvariantCulture::Now());
}

void OfflineTime::SetTimeStamp(const std::string& text) {
    Engine::Preferences::SetString(TimeStampKey, text);
}

void OfflineTime::AssignOldTimeStamp() {
    if (_timeStamp->empty()) *_timeStamp = TimeStamp();
}

void OfflineTime::StampNow() {
    SetTimeStamp(Engine::InvariantCulture::FormatDateTime(Engine::InvariantCulture::Now()));
}

std::chrono::microseconds OfflineTime::GetTimeAway() {
    AssignOldTimeStamp();
    auto then = Engine::InvariantCulture::ParseDateTime(*_timeStamp);
    return Engine::InvariantCulture::Now() - then;
}

void OfflineTime::Start() {
    if (Instance() != this) return;
    _timeStamp->clear();
    Engine::DontDestroyOnLoad(GetGameObject());
    TimeStampUpdater().Forget();
}

Engine::Task<> OfflineTime::TimeStampUpdater() {
    // The cache was just emptied: this captures the previous run's stamp before the first write.
    AssignOldTimeStamp();
    const auto token = DestroyToken();
    for (;;) {
        StampNow();
        co_await Engine::DelayMs(STAMP_PERIOD_MS, token);
    }
}

// Both handlers capture the previous run's stamp first, in case they run before the routine has.
void OfflineTime::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    AssignOldTimeStamp();
    StampNow();
}

void OfflineTime::OnApplicationQuit() {
    AssignOldTimeStamp();
    StampNow();
}

}  // namespace Zorel
