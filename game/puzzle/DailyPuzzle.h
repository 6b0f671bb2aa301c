// DailyPuzzle: one level a day, made by the level generator from the date alone, so every player meets
// the same puzzle on the same day and a fixed clock gives a fixed level. The candidate drawn for a day
// is kept only when the model player rates it within the curve's middle band and it keeps the curve's
// per-level rules (size, time, free cubes); otherwise the day's sequence draws again. The first daily
// won on a day pays DAILY_GOLD, and days won in a row make a streak that a missed day resets. The daily
// is played in place of the level due, which it leaves as it was: LevelTotal does not change.
#pragma once

#include "engine/core/WorldLocal.h"
#include "game/levels/LevelData.h"

namespace Zorel {

class LevelBuilder;

class DailyPuzzle {
  public:
    static constexpr int DAILY_GOLD = 30;
    /// The middle of the shipped curve, by the model player's score.
    static constexpr double MIN_SCORE = 10.0;
    static constexpr double MAX_SCORE = 30.0;
    /// At 1.2 s a tap plus 2 s, between half a minute and three minutes played cleanly.
    static constexpr int MIN_CUBES = 24;
    static constexpr int MAX_CUBES = 120;
    /// A daily is no breather: at most this share of its cubes free at the start, and never one alone.
    static constexpr double MAX_FREE_SHARE = 0.8;

    /// Days since 1 January 1970 by the world's clock, in local time.
    static int Today();
    /// The day's level; the same for the same day on every run and platform.
    static Levels::LevelData LevelFor(int day);
    /// Whether the level the rating says is fit for a daily.
    static bool Fits(const Levels::LevelData& level);

    /// Set by the daily button: the next load of the game scene plays today's puzzle; cleared when it is won.
    static bool Requested() { return *_requested; }
    static void SetRequested(bool value) { *_requested = value; }
    /// When the daily is asked for, today's puzzle takes the place of the level `builder` would make, for
    /// this load only (a builder's level is made afresh with each scene); false, changing nothing, when it
    /// is not asked for, or the level has already been made.
    static bool TakePlaceOf(LevelBuilder* builder);

    /// The gold for a daily won on `day`: DAILY_GOLD the first time that day, and the streak moves on;
    /// 0 after that.
    static int Claim(int day);
    /// Days won in a row up to `day` (or the day before it): 0 once a day has been missed.
    static int Streak(int day);
    static bool ClaimedOn(int day);

  private:
    static inline Engine::WorldLocal<bool> _requested{false};
};

}  // namespace Zorel
