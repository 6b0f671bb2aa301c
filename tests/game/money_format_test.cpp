// Money formatting: the table of results, the edges around each power of a thousand, the culture's
// separators and the non-finite amounts.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/CultureInfo.h"
#include "engine/core/Runtime.h"
#include "game/ui/MoneyConverter.h"

namespace Zorel {
namespace {

TEST(MoneyFormat, GivesTheTableOfResults) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    struct Case {
        double Input;
        const char* Text;
    };
    for (auto c : {Case{999, "999"}, Case{1000, "1.00K"}, Case{1500, "1.50K"}, Case{999'994, "999.99K"},
                   Case{999'999, "1,000.00K"}, Case{2'000'000, "2.00M"}, Case{123'456'789, "123.46M"},
                   Case{2'147'483'647, "2.15B"}, Case{7e12, "7.00T"}, Case{1e15, "1aa"}, Case{4.2e16, "42aa"},
                   Case{1e18, "1ab"}, Case{1.5e23, "150ac"}, Case{1e90, "1az"}, Case{1e93, "1ba"},
                   Case{DBL_MAX, "180dt"},
                   // Below 1000 and negative amounts: the general form, fraction included.
                   Case{999.5, "999.5"}, Case{-5000, "-5000"}, Case{0, "0"}, Case{0.25, "0.25"},
                   // Rounding after the division (a true tie to the even digit); no decimals from 10^15 on.
                   Case{1125, "1.12K"}, Case{3.5e15, "4aa"}, Case{999.9e15, "1,000aa"}}) {
        EXPECT_EQ(MoneyConverter::MoneyFormat(c.Input), c.Text) << c.Input;
    }
}

TEST(MoneyFormat, TheFloatAndIntegerFormsWidenFirst) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_EQ(MoneyConverter::MoneyFormat(std::int32_t{2'147'483'647}), "2.15B");
    EXPECT_EQ(MoneyConverter::MoneyFormat(1500.0f), "1.50K");
    EXPECT_EQ(MoneyConverter::MoneyFormat(0.1f), "0.10000000149011612");  // the float's exact widening
    EXPECT_EQ(MoneyConverter::MoneyFormat(std::int32_t{-7}), "-7");
}

TEST(MoneyFormat, FollowsTheCurrentCulturesSeparators) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    Engine::CultureInfo comma;
    comma.Name = "de";
    comma.NumberDecimalSeparator = ",";
    comma.NumberGroupSeparator = ".";
    Engine::CultureInfo::SetCurrentCulture(comma);
    EXPECT_EQ(MoneyConverter::MoneyFormat(1500), "1,50K");
    EXPECT_EQ(MoneyConverter::MoneyFormat(999'999), "1.000,00K");
    EXPECT_EQ(MoneyConverter::MoneyFormat(999.5), "999,5");
    Engine::CultureInfo::SetCurrentCulture(Engine::CultureInfo::InvariantCulture());
    EXPECT_EQ(MoneyConverter::MoneyFormat(1500), "1.50K");
}

TEST(MoneyFormat, NonFiniteAmountsGiveTheCulturesSymbols) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_EQ(MoneyConverter::MoneyFormat(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(MoneyConverter::MoneyFormat(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(MoneyConverter::MoneyFormat(std::nan("")), "NaN");
}

}  // namespace
}  // namespace Zorel
