// HintFrame: the hint button on the HUD. A click marks a cube that can leave now (GameController's
// MarkHint); the first few hints are free, later ones cost gold, and without the gold nothing happens.
// While the player seems stuck - several bumps in a row, or some seconds without a tap - the button
// pulses gently to offer itself, until a cube leaves or the hint is taken.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/FrameBase.h"

namespace Zorel {

class HintFrame : public FrameBase {
  public:
    void Initialize() override;
    void ReAssign() override;
    void OnClick() override;

    bool IsOffering() const { return _offering; }
    /// What the next hint costs: 0 while free ones are left.
    int NextPrice() const;

    BOOST_DESCRIBE_CLASS(HintFrame, (FrameBase), (), (),
                         (label, freeHints, price, bumpsToOffer, idleSecondsToOffer))

  protected:
    void Update() override;

  private:
    void ShowPrice();
    void Offer(bool offer);

    Engine::Handle<Engine::UI::Text> label;
    int freeHints = 3;
    int price = 25;
    int bumpsToOffer = 3;
    float idleSecondsToOffer = 12.0f;
    bool _offering = false;
    Engine::Tween _pulse;
};

}  // namespace Zorel
