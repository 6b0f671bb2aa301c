/*
 * Turns a day number into a level and keeps the record of days won. LevelFor seeds one draw from
 * the day and loops: Candidate takes a shape and its settings from that draw, the generator builds
 * the level, and the first one that Fits accepts is returned. TakePlaceOf hands today's level to a
 * builder that has not built yet. Claim, Streak and ClaimedOn share two saved numbers, the last
 * day claimed and the streak's length.
 */
#include "game/puzzle/DailyPuzzle.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/InvariantCulture.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelRating.h"
#include "game/levels/SeededDraw.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/save/ZorelSave.h"

namespace Zorel {

namespace {
constexpr std::string_view DAILY_DAY = "DailyDay";
constexpr std::string_view DAILY_STREAK = "DailyStreak";
// The day's draws stop here; a shape table this wide finds a fit within a few draws.
constexpr int MAX_DRAWS = 400;
constexpr int RATING_SEEDS = 8;

// The band is of the looking player's score, the model the shipped curve was ordered by.
double BandScore(const Levels::LevelRating& rating) {
    return rating.Of(Levels::Player::Looking).Score;
}

// Both ends are included: 3 and 6 ask Below(4) and give 3 to 6. `hi` must not be under `lo`, since
// the difference is cast to an unsigned type.
int Between(Levels::SeededDraw& draw, int lo, int hi) {
    return lo + draw.Below(static_cast<std::size_t>(hi - lo) + 1);
}

// The order and ranges of these draws decide every day's level, so changing either changes the
// puzzles. Braces evaluate left to right, which fixes the order of the sizes too.
Levels::GenerateOptions Candidate(Levels::SeededDraw& draw) {
    using Levels::Shape;
    constexpr std::array SHAPES{Shape::Box,    Shape::Pyramid, Shape::Ring,
                                Shape::Random, Shape::Hollow,  Shape::Bridge};
    Levels::GenerateOptions o;
    o.Form = SHAPES[static_cast<std::size_t>(draw.Below(SHAPES.size()))];
    switch (o.Form) {
        case Shape::Box:
            o.Size = {Between(draw, 3, 6), Between(draw, 3, 5), Between(draw, 3, 5)};
            break;
        case Shape::Pyramid:
            o.Size = {Between(draw, 4, 6)};
            break;
        case Shape::Ring:
            o.Size = {Between(draw, 3, 5), Between(draw, 2, 4)};
            break;
        case Shape::Random:
            o.Size = {Between(draw, 30, 90)};
            break;
        case Shape::Hollow:
            o.Size = {Between(draw, 4, 6), Between(draw, 4, 5), Between(draw, 4, 5)};
            break;
        default:
            o.Size = {Between(draw, 5, 9), Between(draw, 2, 4), Between(draw, 2, 3)};
            break;
    }
    o.Tangle = Between(draw, 50, 100);
    o.Seed = draw.Next();
    return o;
}

std::string NameOf(int day) {
    auto date = std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}};
    return fmt::format("Daily {:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}
}  // namespace

int DailyPuzzle::Today() {
    auto now = Engine::InvariantCulture::Now();
    return static_cast<int>(std::chrono::floor<std::chrono::days>(now).time_since_epoch().count());
}

bool DailyPuzzle::Fits(const Levels::LevelData& level) {
    int cubes = static_cast<int>(level.Cubes.size());
    if (cubes < MIN_CUBES || cubes > MAX_CUBES) return false;
    Levels::RateOptions options;
    options.Seeds = RATING_SEEDS;
    auto rating = Levels::Rate(level, options);
    // With 24 cubes the share allows 19.2, so 2 to 19 may be free.
    return rating.Free >= 2 && rating.Free <= MAX_FREE_SHARE * cubes && BandScore(rating) >= MIN_SCORE &&
           BandScore(rating) <= MAX_SCORE;
}

Levels::LevelData DailyPuzzle::LevelFor(int day) {
    // The day's own sequence: neighbouring days share nothing.
    Levels::SeededDraw draw(0xDA11'0000'0000'0000ull ^
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(day)));
    std::optional<Levels::LevelData> last;
    for (int k = 0; k < MAX_DRAWS; ++k) {
        // The draw lives outside the loop, so each pass goes on along the sequence, even after a
        // candidate that threw.
        auto options = Candidate(draw);
        options.Name = NameOf(day);
        try {
            auto level = Levels::Generate(options);
            if (Fits(level)) return level;
            last = std::move(level);
        } catch (const std::exception&) {
            // A size the shape cannot take: draw again.
        }
    }
    // Not met in practice (a test walks a year of days); a playable level all the same.
    if (last) return *last;
    Levels::GenerateOptions fallback;
    fallback.Size = {4, 4, 3};
    fallback.Name = NameOf(day);
    return Levels::Generate(fallback);
}

// Must run before the builder builds; GameController::Awake calls it before switching the level
// on.
bool DailyPuzzle::TakePlaceOf(LevelBuilder* builder) {
    if (!Requested() || !builder || builder->Built()) return false;
    builder->Data = LevelFor(Today());
    builder->Tutorial.clear();
    return true;
}

int DailyPuzzle::Claim(int day) {
    if (ClaimedOn(day)) return 0;
    // Read before the day is saved: afterwards Streak would find `day` itself and return the old
    // count even when days were missed.
    int streak = Streak(day);
    Save::ZorelSave::Save(DAILY_STREAK, streak + 1);
    Save::ZorelSave::Save(DAILY_DAY, day);
    return DAILY_GOLD;
}

int DailyPuzzle::Streak(int day) {
    if (!Save::ZorelSave::HasKey<int>(DAILY_DAY)) return 0;
    int last = Save::ZorelSave::Load<int>(DAILY_DAY, 0);
    // A last claim on day 100 keeps the streak for days 100 and 101; day 102 gives 0, and the next
    // Claim stores 1.
    if (last != day && last != day - 1) return 0;
    return std::max(0, Save::ZorelSave::Load<int>(DAILY_STREAK, 0));
}

bool DailyPuzzle::ClaimedOn(int day) {
    // Without the key check, day 0 would match the default and look claimed.
    return Save::ZorelSave::HasKey<int>(DAILY_DAY) && Save::ZorelSave::Load<int>(DAILY_DAY, 0) == day;
}

}  // namespace Zorel
