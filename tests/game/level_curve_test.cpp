// The shipped levels keep the curve rules they were made to: rated by the three model players in play
// order, at least a hundred of them, every one valid, about one in ten from level 10 marked hard.
#include <gtest/gtest.h>

#include "game/levels/CurveRules.h"
#include "game/levels/LevelGraph.h"

namespace Zorel::Levels {
namespace {

TEST(ShippedLevels, AreAHundredOrMoreWithinTheCurveRulesOfEveryPlayer) {
    std::error_code error;
    auto files = LevelFilesIn(std::filesystem::path(ZOREL_CONTENT_DIR) / "levels", error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_GE(files.size(), 100u);
    std::vector<LevelRating> ratings;
    std::vector<int> hard;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto level = ReadLevelFile(files[i], files[i].string());
        EXPECT_EQ(Validate(level, files[i].string(), {.FirstLevel = i == 0}), std::vector<std::string>{});
        ratings.push_back(Rate(level));
        if (level.Hearts) hard.push_back(static_cast<int>(i + 1));
    }
    EXPECT_EQ(CurveProblems(ratings), std::vector<std::string>{});
    ASSERT_FALSE(hard.empty());
    EXPECT_GE(hard.front(), 10);
    auto tens = static_cast<double>(files.size() - 9) / 10;
    EXPECT_GE(static_cast<double>(hard.size()), 0.7 * tens);
    EXPECT_LE(static_cast<double>(hard.size()), 1.3 * tens);
}

}  // namespace
}  // namespace Zorel::Levels
