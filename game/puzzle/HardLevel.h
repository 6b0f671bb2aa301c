// HardLevel: the hearts of the level in play. They are read from its builder once the builder has made
// the level (a scene load wakes the level after the referee); a level whose file gives none has none to
// lose. A bump while the level is played costs one, and a loss by hearts can be bought back a heart at a
// time.
#pragma once

#include "engine/core/Object.h"
#include "game/puzzle/Hearts.h"

namespace Zorel {

class LevelBuilder;

class HardLevel {
  public:
    void Watch(LevelBuilder* builder);
    /// Inactive on a level without hearts, and until the level has been built.
    const Hearts& LevelHearts() const;
    /// Costs one heart, sounding the heart's sound; true when that was the last. Does nothing on a level
    /// without hearts.
    bool Bump();
    /// One heart back after a loss by hearts; false, changing nothing, unless the level was lost that way.
    bool BuyBack();

  private:
    Engine::Handle<LevelBuilder> _builder;
    mutable Hearts _hearts;
    mutable bool _read = false;
};

}  // namespace Zorel
