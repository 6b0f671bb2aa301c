// LevelList: the levels of a level folder in the game controller's play order, made by the scene's
// level expansion on the "Levels" root, so the scene names no level by hand. Entry k + 1 is
// "Levels/Level k + 1" for k from 1, and the last level comes first: the controller picks entry
// LevelTotal modulo the count, and LevelTotal starts at 1 on the tutorial level, the folder's first.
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

}  // namespace Zorel
