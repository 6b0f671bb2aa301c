// PreGamePanel: the panel before a level, with the tap-to-start button that starts it. The button goes
// with the tap and comes back with the panel's next Show.
#pragma once

#include "engine/ui/Button.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PreGameInfo.h"

namespace Zorel {

class PreGamePanel : public PanelBase {
  public:
    void Initialize() override;
    Engine::Task<> Show() override;
    void ReAssign() override;
    /// The tap-to-start handler.
    void OnClick();

    BOOST_DESCRIBE_CLASS(PreGamePanel, (PanelBase), (), (), (tapToStart, info))

  private:
    Engine::Handle<Engine::UI::Button> tapToStart;
    // Optional: the level's stars, its hard mark and the daily button.
    Engine::Handle<PreGameInfo> info;
};

}  // namespace Zorel
