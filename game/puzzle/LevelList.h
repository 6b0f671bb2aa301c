// LevelList: the levels of a level folder in the game controller's play order, made by the scene's
// level expansion on the "Levels" root, so the scene names no level by hand. Entry k + 1 is
// "Levels/Level k + 1" for k from 1, and the last level comes first: the controller picks entry
// LevelTotal modulo the count, and LevelTotal starts at 1 on the tutorial level, the folder's first.
//
// LevelListFeed hands such a list to the controller as its `level`. It stands on the controller's
// object, before the controller, so that it wakes first: the controller picks its level as it wakes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/puzzle/Level.h"

namespace Zorel {

class LevelList : public Engine::Component {
  public:
    std::vector<Level> Levels;

    BOOST_DESCRIBE_CLASS(LevelList, (), (Levels), (), ())
};

class LevelListFeed : public Engine::Component {
  public:
    BOOST_DESCRIBE_CLASS(LevelListFeed, (), (), (), (list))

  protected:
    void Awake() override;

  private:
    Engine::Handle<LevelList> list;
};

}  // namespace Zorel
