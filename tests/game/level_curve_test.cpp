// The shipped levels keep the curve rules they were made to: rated by the model player in play order,
// a hundred of them, every one valid.
#include <gtest/gtest.h>

#include "game/levels/CurveRules.h"
#include "game/levels/LevelGraph.h"

namespace Zorel::Levels {
namespace {

TEST(ShippedLevels, AreAHundredWithinTheCurveRules) {
    std::error_code error;
    auto files = LevelFilesIn(std::filesystem::path(ZOREL_CONTENT_DIR) / "levels", error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(files.size(), 100u);
    std::vector<LevelRating> ratings;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto level = ReadLevelFile(files[i], files[i].string());
        EXPECT_EQ(Validate(level, files[i].string(), {.FirstLevel = i == 0}), std::vector<std::string>{});
        ratings.push_back(Rate(level));
    }
    EXPECT_EQ(CurveProblems(ratings), std::vector<std::string>{});
}

}  // namespace
}  // namespace Zorel::Levels
