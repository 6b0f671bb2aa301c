// UnreadableLevelPanel: the play screen's answer to a level file that could not be read (the level is
// left empty and can never be won). While the level in play is such a one, its panel says "This level
// could not be loaded" over the screen, with a button that skips the level: the saved level count moves
// on, so the next start does not come back to it, and the publisher hears of no win. A run that cannot
// press the button (the headless one) ends on the fault instead (LevelBuilder).
#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Zorel {

class UnreadableLevelPanel : public Engine::Component {
  public:
    /// Shown while the level in play could not be read; authored inactive.
    Engine::Handle<Engine::GameObject> panel;

    /// The button's action: the next level, the current one counted as passed.
    void Skip();

    BOOST_DESCRIBE_CLASS(UnreadableLevelPanel, (), (panel), (), ())

  protected:
    void Awake() override { Update(); }
    void Update() override;

  private:
    static Engine::Task<> NextLevel();

    bool _skipping = false;
};

}  // namespace Zorel
