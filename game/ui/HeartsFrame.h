// HeartsFrame: the hard level's hearts on the HUD, a heart and the count left. It shows only on a level
// with hearts, and shakes when a bump costs one.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/FrameBase.h"

namespace Zorel {

class HeartsFrame : public FrameBase {
  public:
    void Initialize() override;
    void ReAssign() override;
    bool IsShaking() const { return _shake.IsActive(); }

    BOOST_DESCRIBE_CLASS(HeartsFrame, (FrameBase), (), (), (content, label, shakeDistance))

  protected:
    void Update() override;

  private:
    void Display(bool active, int left);
    void Shake();

    // The heart and the label: the frame's own object stays on so that it keeps watching.
    Engine::Handle<Engine::GameObject> content;
    Engine::Handle<Engine::UI::Text> label;
    float shakeDistance = 10.0f;
    bool _active = false;
    int _left = -1;
    Engine::Tween _shake;
};

}  // namespace Zorel
