// WinPanel: opened when a level is won. Its continue button hides it, reloads the game scene (which then
// shows the next level) and reopens the pre-game and in-game panels; it works once per showing, from the
// panel's first frame on: a player who knows the way taps on as soon as the card shows, and waiting for
// its fade-in would drop the tap.
#pragma once

#include "game/ui/PanelBase.h"
#include "game/ui/WinStars.h"

namespace Zorel {

class WinPanel : public PanelBase {
  public:
    void Initialize() override;
    Engine::Task<> Show() override;
    Engine::Task<> Hide() override;
    void OnContinueButtonClick() override;

    BOOST_DESCRIBE_CLASS(WinPanel, (PanelBase), (), (), (stars))

  private:
    Engine::Task<> ContinueRoutine();

    // Optional: the stars the win earned, filled in as the card comes in.
    Engine::Handle<WinStars> stars;
    // Set by the first Show: before it the button has nothing to continue from.
    bool _shown = false;
};

}  // namespace Zorel
