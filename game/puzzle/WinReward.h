// WinReward: what a won level pays and keeps beside the progress the referee saves. A level of the
// progression earns stars by its bumps, kept as the level's best, and GOLD, paid in the win's one commit;
// the daily, which is no level of the progression, pays the day's own gold (DailyPuzzle::Claim).
#pragma once

namespace Zorel {

class WinReward {
  public:
    static constexpr int GOLD = 10;

    /// As a level ends, before the end panel's wait: the stars the bumps earn, which the win panel shows.
    static int Earn(bool win, int bumps);
    /// The daily won: it is asked for no more, and the day's gold is paid.
    static void PayDaily();
    /// A level of the progression won, before the win is reported: its stars kept as the level's best.
    static void Keep(int stars);
    /// Inside the win's commit, beside the advanced counts.
    static void Pay();
};

}  // namespace Zorel
