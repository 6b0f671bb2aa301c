// LevelFrame: the level label, "Level " and the saved level count in at least two digits.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/ui/FrameBase.h"

namespace Zorel {

class LevelFrame : public FrameBase {
  public:
    void Initialize() override;
    void ReAssign() override;

    /// "Level 01", "Level 10", "Level 123".
    static std::string Label(int levelTotal);

    BOOST_DESCRIBE_CLASS(LevelFrame, (FrameBase), (), (), (text))

  private:
    Engine::Handle<Engine::UI::Text> text;
};

}  // namespace Zorel
