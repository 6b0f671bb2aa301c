// ADSController: paces interstitial advertisements. A routine asks for one every
// autoInterstitialLoopDelay seconds of game time; one is granted only when more than
// interstitialDuration seconds of game time have passed since the last. Ads themselves are not shown:
// a granted interstitial logs "Interstitial".
#pragma once

#include <functional>
#include <string>

#include "engine/task/Task.h"
#include "game/services/MonoCreatableSingleton.h"

namespace Zorel {

class ADSController : public MonoCreatableSingleton<ADSController> {
  public:
    float interstitialDuration = 45.0f;
    bool autoInterstitial = true;
    float autoInterstitialLoopDelay = 5.0f;

    static void ShowInterstitial();
    /// Grants the reward at once, then logs "ShowRewardedVideo:" and the placement.
    static void ShowRewardedVideo(const std::string& placement, const std::function<void(bool)>& result);

    BOOST_DESCRIBE_CLASS(ADSController, (),
                         (interstitialDuration, autoInterstitial, autoInterstitialLoopDelay), (), ())

  protected:
    void Start() override;

  private:
    void AutoInterstitial();
    Engine::Task<> AutoInterstitialRoutine();

    float _lastInterstitialTime = 0.0f;
};

}  // namespace Zorel
