// HapticFrame: the haptics on/off toggle. A click flips the saved setting and swaps the two images.
#pragma once

#include "engine/ui/Image.h"
#include "game/ui/FrameBase.h"

namespace Zorel {

class HapticFrame : public FrameBase {
  public:
    void Initialize() override;
    void OnClick() override;

    BOOST_DESCRIBE_CLASS(HapticFrame, (FrameBase), (), (), (off, on))

  private:
    void UpdateImages();

    Engine::Handle<Engine::UI::Image> off;
    Engine::Handle<Engine::UI::Image> on;
};

}  // namespace Zorel
