/*
 * Reads a level's hearts from its builder once, then spends and restores them in its own copy.
 */
#include "game/puzzle/HardLevel.h"

#include "game/puzzle/HeartSound.h"
#include "game/puzzle/LevelBuilder.h"

namespace Zorel {

void HardLevel::Watch(LevelBuilder* builder) {
    _builder = builder;
}

const Hearts& HardLevel::LevelHearts() const {
    // Before the builder has built, nothing is marked read, so a later call tries again.
    if (!_read && _builder && _builder->Built()) {
        _hearts = Hearts(_builder->HeartsOf());
        _read = true;
    }
    return _hearts;
}

bool HardLevel::Bump() {
    if (!LevelHearts().Active()) return false;
    HeartSound::Play();
    return _hearts.Lose();
}

bool HardLevel::BuyBack() {
    if (!LevelHearts().Active() || _hearts.Left() > 0) return false;
    _hearts.Restore();
    return true;
}

}  // namespace Zorel
