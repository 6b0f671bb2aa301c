// ProgressFrame: the level's progress on the HUD, "LEFT / TOTAL": the cubes that have not begun to leave
// out of all the level's cubes. It follows the game controller of the scene loaded now, written only
// when the figures change.
#pragma once

#include "engine/ui/Text.h"
#include "game/ui/FrameBase.h"

namespace Zorel {

class ProgressFrame : public FrameBase {
  public:
    void Initialize() override;
    void ReAssign() override;

    BOOST_DESCRIBE_CLASS(ProgressFrame, (FrameBase), (), (), (text))

  protected:
    void Update() override;

  private:
    void Refresh();

    Engine::Handle<Engine::UI::Text> text;
    int _left = -1;
    int _total = -1;
};

}  // namespace Zorel
