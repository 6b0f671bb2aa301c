// PreGameInfo: what the pre-game panel says of the level about to be played - its best stars and the
// player's total, "Hard level" for a level with hearts - and the daily puzzle's button with its streak.
// On the daily puzzle itself it says so in place of the stars. Refreshed as the panel shows.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Zorel {

class PreGameInfo : public Engine::Component {
  public:
    void Refresh();
    /// The daily button's handler: reloads the scene on today's puzzle.
    void OnDaily();

    BOOST_DESCRIBE_CLASS(PreGameInfo, (Component), (), (),
                         (starsRow, fills, totalLabel, hardMark, dailyMark, dailyButton, dailyLabel))

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

  private:
    Engine::Handle<Engine::GameObject> starsRow;
    // The gold star of each place, shown for the stars the level's best holds.
    std::vector<Engine::Handle<Engine::GameObject>> fills;
    Engine::Handle<Engine::UI::Text> totalLabel;
    Engine::Handle<Engine::GameObject> hardMark;
    Engine::Handle<Engine::GameObject> dailyMark;
    Engine::Handle<Engine::UI::Button> dailyButton;
    Engine::Handle<Engine::UI::Text> dailyLabel;
    bool _listening = false;
};

}  // namespace Zorel
