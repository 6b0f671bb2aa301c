// HintFrame: the hint button on the HUD. A click marks a cube that can leave now (the controller's
// HintMark); the first few hints are free, later ones cost gold. Without the gold the button says so: it
// shakes, the alert sounds, and a note says what a hint costs, what the player has and what the next win
// pays, for a few seconds. While the player seems stuck - several bumps in a row, or some seconds without
// a tap - the button pulses gently to offer itself, until a cube leaves or the hint is taken.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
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
    /// Whether the note on missing gold is up.
    bool NoteShown() const { return note && note->ActiveSelf(); }
    /// The note's words for this price, gold and win: noteFormat with {price}, {gold} and {win} filled in.
    std::string NoteText(int price, int gold, int win) const;

    BOOST_DESCRIBE_CLASS(HintFrame, (FrameBase), (), (),
                         (label, freeHints, price, bumpsToOffer, idleSecondsToOffer, note, noteLabel,
                          noteFormat, noteSeconds))

  protected:
    void Update() override;

  private:
    void ShowPrice();
    void Offer(bool offer);
    void SayNoGold(int cost);
    void Shake();

    Engine::Handle<Engine::UI::Text> label;
    int freeHints = 3;
    int price = 25;
    int bumpsToOffer = 3;
    float idleSecondsToOffer = 12.0f;
    Engine::Handle<Engine::GameObject> note;
    Engine::Handle<Engine::UI::Text> noteLabel;
    std::string noteFormat =
        "Not enough gold: a hint costs {price} and you have {gold}. Your next win pays {win}.";
    float noteSeconds = 3.0f;
    bool _offering = false;
    Engine::Tween _pulse;
    Engine::Tween _shake;
    float _noteLeft = 0.0f;
};

}  // namespace Zorel
