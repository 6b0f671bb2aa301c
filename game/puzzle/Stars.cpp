#include "game/puzzle/Stars.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/save/SaveController.h"
#include "game/save/ZorelSave.h"

namespace Zorel {

namespace {
constexpr std::string_view STARS_TOTAL = "StarsTotal";
constexpr std::string_view PREFIX = "Stars";
// ZorelSave's entry for an int under a key.
constexpr std::string_view INT_SUFFIX = "int";

// The level's place in a list of `count`, from 1: the numbers past its end come round to the start.
int PlaceOf(int levelNumber, int count) {
    if (count <= 0) return levelNumber;
    // In 64 bits, so the lowest int comes round too; the remainder is within (-count, count).
    auto place = static_cast<int>((static_cast<long long>(levelNumber) - 1) % count);
    return (place < 0 ? place + count : place) + 1;
}

std::string KeyOf(int place) {
    return std::string(PREFIX) + std::to_string(place);
}

// N of a "Stars<N>int" entry; nothing for any other entry (the total's among them).
std::optional<int> NumberOf(std::string_view entry) {
    if (!entry.starts_with(PREFIX) || !entry.ends_with(INT_SUFFIX)) return std::nullopt;
    std::string_view digits = entry.substr(PREFIX.size(), entry.size() - PREFIX.size() - INT_SUFFIX.size());
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}
}  // namespace

int Stars::ForBumps(int bumps) {
    if (bumps <= 0) return 3;
    return bumps <= 2 ? 2 : 1;
}

int Stars::Best(int levelNumber) {
    return std::clamp(Save::ZorelSave::Load<int>(KeyOf(PlaceOf(levelNumber, *_levelCount)), 0), 0, MAX);
}

int Stars::Record(int levelNumber, int stars) {
    stars = std::clamp(stars, 0, MAX);
    int best = Best(levelNumber);
    if (stars <= best) return best;
    Save::ZorelSave::Save(KeyOf(PlaceOf(levelNumber, *_levelCount)), stars);
    Save::ZorelSave::Save(STARS_TOTAL, Total() + stars - best);
    return stars;
}

int Stars::Total() {
    return std::max(0, Save::ZorelSave::Load<int>(STARS_TOTAL, 0));
}

void Stars::SetLevelCount(int count) {
    *_levelCount = std::max(0, count);
    if (count <= 0 || std::exchange(*_folded, true)) return;
    // Saves from before kept a key per level number; each goes to its level's place. The total is left
    // alone: it counted every pass's stars, and a player's total must not go down with an update.
    std::vector<std::pair<int, int>> past;
    for (const auto& entry : SaveController::Entries()) {
        auto number = NumberOf(entry.Key);
        if (number && *number > count && entry.Type == Engine::PrefType::Int)
            past.emplace_back(*number, entry.Int);
    }
    if (past.empty()) return;
    auto batch = SaveController::BeginBatch();
    for (auto [number, stars] : past) {
        const std::string place = KeyOf(PlaceOf(number, count));
        const int kept = std::clamp(Save::ZorelSave::Load<int>(place, 0), 0, MAX);
        if (std::clamp(stars, 0, MAX) > kept) Save::ZorelSave::Save(place, std::clamp(stars, 0, MAX));
        Save::ZorelSave::Delete<int>(KeyOf(number));
    }
}

}  // namespace Zorel
