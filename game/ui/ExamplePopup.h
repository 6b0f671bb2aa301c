// ExamplePopup: a sample popup that shows a random score; nothing in the game opens it.
#pragma once

#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace Zorel {

class ExamplePopup : public PopupBase {
  public:
    void Initialize() override;
    Engine::Task<> Show() override;
    Engine::Task<> Hide() override;

    BOOST_DESCRIBE_CLASS(ExamplePopup, (PopupBase), (), (), (scoreText))

  private:
    Engine::Handle<Engine::UI::Text> scoreText;
};

}  // namespace Zorel
