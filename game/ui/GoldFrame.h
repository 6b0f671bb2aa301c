// GoldFrame: shows the player's gold and counts to each new total the gold event brings, over
// animationDuration seconds of game time.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/ui/FrameBase.h"

namespace Zorel {

class GoldFrame : public FrameBase {
  public:
    void Initialize() override;
    void ReAssign() override;

    BOOST_DESCRIBE_CLASS(GoldFrame, (FrameBase), (), (), (goldText, animationDuration))

  protected:
    void OnDestroy() override;

  private:
    void OnGoldChanged(std::int32_t targetValue);
    Engine::Task<> Count(std::int32_t target);
    void Write();

    Engine::Handle<Engine::UI::Text> goldText;
    float animationDuration = 1.0f;
    std::int32_t _currentGold = 0;
    std::int32_t _targetGold = 0;
    bool _created = false;
    Engine::Event<std::int32_t>::SubscriptionId _subscription = 0;
};

}  // namespace Zorel
