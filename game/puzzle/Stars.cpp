#include "game/puzzle/Stars.h"

#include <algorithm>
#include <string>

#include "game/save/ZorelSave.h"

namespace Zorel {

namespace {
constexpr std::string_view STARS_TOTAL = "StarsTotal";

std::string KeyOf(int levelNumber) {
    return "Stars" + std::to_string(levelNumber);
}
}  // namespace

int Stars::ForBumps(int bumps) {
    if (bumps <= 0) return 3;
    return bumps <= 2 ? 2 : 1;
}

int Stars::Best(int levelNumber) {
    return std::clamp(Save::ZorelSave::Load<int>(KeyOf(levelNumber), 0), 0, MAX);
}

int Stars::Record(int levelNumber, int stars) {
    stars = std::clamp(stars, 0, MAX);
    int best = Best(levelNumber);
    if (stars <= best) return best;
    Save::ZorelSave::Save(KeyOf(levelNumber), stars);
    Save::ZorelSave::Save(STARS_TOTAL, Total() + stars - best);
    return stars;
}

int Stars::Total() {
    return std::max(0, Save::ZorelSave::Load<int>(STARS_TOTAL, 0));
}

}  // namespace Zorel
