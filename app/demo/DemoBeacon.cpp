/*
 * Turns the engine's callbacks into log lines, so the log alone tells the component's story. Awake
 * stores the new launch count before logging it. Start sets up the repeating timer that calls Tick
 * and the scale tween. The tick count lives only in this object and is read a last time at quit.
 */
#include "app/demo/DemoBeacon.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Zorel::Demo {
namespace {
const std::string LAUNCHES = "Demo_Launches";
}

void DemoBeacon::Awake() {
    int launches = Engine::Preferences::GetInt(LAUNCHES) + 1;
    Engine::Preferences::SetInt(LAUNCHES, launches);
    Engine::Log::Info(fmt::format("Demo: launch {}", launches));
}

void DemoBeacon::Start() {
    Engine::Log::Info(fmt::format("Demo: {}", Message));
    InvokeRepeating([this] { Tick(); }, Period, Period);
    // Each leg takes half a Period: with the defaults, 0.5 s up to 1.2 and 0.5 s back, so one full
    // pulse per tick.
    Engine::Tweens::Scale(GetGameObject(), PulseScale, Period / 2)
        .SetEase(Engine::Ease::InOutQuad)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void DemoBeacon::Tick() { Engine::Log::Info(fmt::format("Demo: tick {}", ++_ticks)); }

void DemoBeacon::OnApplicationFocus(bool hasFocus) {
    Engine::Log::Info(hasFocus ? "Demo: focus gained" : "Demo: focus lost");
}

void DemoBeacon::OnApplicationQuit() { Engine::Log::Info(fmt::format("Demo: quit after {} ticks", _ticks)); }

ZOREL_REGISTER_COMPONENT(DemoBeacon);

}  // namespace Zorel::Demo
