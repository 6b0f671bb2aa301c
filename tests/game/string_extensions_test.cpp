// Number parsing from text: comma as the point, the float style, whole values for ZoToInt, and arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/InvariantCulture.h"
#include "engine/core/Runtime.h"
#include "game/extensions/StringExtensions.h"

namespace Zorel {
namespace {

TEST(StringExtensions, ReadsACommaAsTheDecimalPoint) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_EQ(StringExtensions::ZoToFloat("3,5"), 3.5f);
    EXPECT_EQ(StringExtensions::ZoToFloat(" 3.5 "), 3.5f);
    EXPECT_EQ(StringExtensions::ZoToDouble("-1,25e2"), -125.0);
    EXPECT_EQ(StringExtensions::ZoToInt("7.0"), 7);
    EXPECT_EQ(StringExtensions::ZoToInt("1e3"), 1000);
    EXPECT_EQ(StringExtensions::ZoToInt("12,00"), 12);
}

TEST(StringExtensions, ReportsWhatDoesNotReadToTheCaller) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_THROW(StringExtensions::ZoToFloat("1,000.5"), Engine::FormatError);  // becomes 1.000.5
    EXPECT_THROW(StringExtensions::ZoToFloat("abc"), Engine::FormatError);
    EXPECT_THROW(StringExtensions::ZoToInt("7.5"), Engine::FormatError);
    EXPECT_THROW(StringExtensions::ZoToInt("7,5"), Engine::FormatError);
    EXPECT_THROW(StringExtensions::ZoToInt("3000000000"), Engine::OverflowError);
    EXPECT_THROW(StringExtensions::ZoToFloat("1e39"), Engine::OverflowError);
    EXPECT_THROW(StringExtensions::ZoToDouble(""), Engine::FormatError);
}

TEST(StringExtensions, TheCultureSettingIsUsedForEveryParse) {
    // A culture whose decimal mark is a comma would take the rewritten point for junk.
    {
        Engine::Runtime world;
        StringExtensions::zoCultureInfo->NumberDecimalSeparator = ",";
        EXPECT_THROW(StringExtensions::ZoToFloat("3,5"), Engine::FormatError);
    }
    Engine::Runtime next;
    EXPECT_EQ(StringExtensions::ZoToFloat("3,5"), 3.5f) << "a new world starts from the invariant culture";
}

TEST(StringExtensions, SplitsAtEverySeparatorAndConvertsEachPiece) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_EQ(StringExtensions::ZoToArray<std::int32_t>("1;2;3", ";"), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(StringExtensions::ZoToArray<std::string>("a;;b", ";"),
              (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(StringExtensions::ZoToArray<std::string>("a--b--", "--"),
              (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(StringExtensions::ZoToArray<std::string>("a;b", ""), (std::vector<std::string>{"a;b"}));
    EXPECT_EQ(StringExtensions::ZoToArray<float>("0,5|2", "|"), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_THROW(StringExtensions::ZoToArray<std::int32_t>("1;;3", ";"),
                 Engine::FormatError);  // an empty piece
}

}  // namespace
}  // namespace Zorel
