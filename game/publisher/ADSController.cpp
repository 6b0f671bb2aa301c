/*
 * Keeps one controller alive across scene loads and runs its request loop until the object's
 * destroy token is cancelled. The loop and outside callers go through the same static
 * ShowInterstitial, which works on the singleton's instance and its last granted time, so a grant
 * to either delays both.
 */
#include "game/publisher/ADSController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/scene_io/TypeRegistry.h"
#include "engine/task/Waits.h"

namespace Zorel {

ZOREL_REGISTER_COMPONENT(ADSController);

void ADSController::Start() {
    // A duplicate stops here and so never starts a second loop.
    if (_instance->Get() != this) return;
    auto& object = GetGameObject();
    if (object.Parent()) object.SetParent(nullptr);
    Engine::DontDestroyOnLoad(object);
    if (autoInterstitial) AutoInterstitial();
}

void ADSController::AutoInterstitial() {
    AutoInterstitialRoutine().Forget();
}

Engine::Task<> ADSController::AutoInterstitialRoutine() {
    auto token = DestroyToken();
    try {
        while (true) {
            ShowInterstitial();
            co_await Engine::Delay(autoInterstitialLoopDelay, token);
            if (token.IsCancellationRequested()) co_return;
        }
    } catch (const Engine::OperationCanceledError&) {
        // The controller is gone: the pacing ends with it.
    }
}

void ADSController::ShowInterstitial() {
    ADSController* self = _instance->Get();
    if (!self) return;
    auto now = static_cast<float>(Engine::Time::TimeSinceStart());
    // The last time starts at 0, so with the default 45 nothing is granted until the clock has
    // passed 45 seconds; exactly 45 is refused.
    if (now > self->_lastInterstitialTime + self->interstitialDuration) {
        self->_lastInterstitialTime = now;
        Engine::Log::Info("Interstitial");
    }
}

void ADSController::ShowRewardedVideo(const std::string& placement, const std::function<void(bool)>& result) {
    // Calling an empty std::function would throw, so callers may pass none.
    if (result) result(true);
    Engine::Log::Info("ShowRewardedVideo:" + placement);
}

}  // namespace Zorel
