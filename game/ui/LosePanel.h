// LosePanel: opened when a hard level runs out of hearts ("Out of hearts"). Retry plays the level again
// from its start (the same level and colours: nothing was saved); "Keep going" buys one heart back for
// keepGoingPrice gold and plays on from where the level stood, and is shown only to a player with the gold.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

namespace Zorel {

class LosePanel : public PanelBase {
  public:
    void Initialize() override;
    Engine::Task<> Show() override;
    void OnRetry();
    void OnKeepGoing();
    int KeepGoingPrice() const { return keepGoingPrice; }

    BOOST_DESCRIBE_CLASS(LosePanel, (PanelBase), (), (),
                         (retryButton, keepGoingButton, priceLabel, keepGoingPrice))

  private:
    Engine::Task<> RetryRoutine();

    Engine::Handle<Engine::UI::Button> retryButton;
    Engine::Handle<Engine::UI::Button> keepGoingButton;
    Engine::Handle<Engine::UI::Text> priceLabel;
    int keepGoingPrice = 50;
};

}  // namespace Zorel
