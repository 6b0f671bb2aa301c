/*
 * Holds no state: stars go to Stars, gold to GameController.
 */
#include "game/puzzle/WinReward.h"

#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/GameController.h"
#include "game/puzzle/Stars.h"
#include "game/save/SaveController.h"

namespace Zorel {

int WinReward::Earn(bool win, int bumps) {
    int stars = Stars::ForBumps(bumps);
    if (win) Stars::SetLastEarned(stars);
    return stars;
}

void WinReward::PayDaily() {
    DailyPuzzle::SetRequested(false);
    GameController::AddGold(static_cast<float>(DailyPuzzle::Claim(DailyPuzzle::Today())));
}

// Files the stars under the saved level count as it stands, so it must run before that count
// advances, or the next level would get them.
void WinReward::Keep(int stars) {
    Stars::Record(SaveController::LevelTotal(), stars);
}

void WinReward::Pay() {
    GameController::AddGold(static_cast<float>(GOLD));
}

}  // namespace Zorel
