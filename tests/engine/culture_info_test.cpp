// Culture-aware number texts: the general and the grouped form, rounding on the exact value, and the
// float-style parse with its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/CultureInfo.h"
#include "engine/core/InvariantCulture.h"

namespace Engine {
namespace {

const CultureInfo& Invariant() {
    return CultureInfo::InvariantCulture();
}

// Swaps the two separators, so a mix-up between them shows: 1234.5 must give 1.234,50.
CultureInfo CommaDecimal() {
    CultureInfo c;
    c.Name = "de";
    c.NumberDecimalSeparator = ",";
    c.NumberGroupSeparator = ".";
    return c;
}

TEST(CultureInfo, TheGeneralFormIsTheShortestRoundTripWithExponentsOutsideFixedRange) {
    struct Case {
        double Value;
        const char* Text;
    };
    // The fixed form holds from 0.0001 and stops short of 1e15; outside it the exponent has a sign
    // and at least two digits. Negative zero keeps its sign, and 0.1 + 0.2 needs all 17 digits to
    // read back as the same double.
    for (auto c : {Case{0, "0"}, Case{-0.0, "-0"}, Case{999.5, "999.5"}, Case{-5000, "-5000"},
                   Case{0.1 + 0.2, "0.30000000000000004"}, Case{0.0001, "0.0001"}, Case{0.00001, "1E-05"},
                   Case{123456789012345.0, "123456789012345"}, Case{1e15, "1E+15"}, Case{1.5e300, "1.5E+300"},
                   Case{-2.5e-7, "-2.5E-07"}}) {
        EXPECT_EQ(Invariant().FormatGeneral(c.Value), c.Text) << c.Text;
    }
    EXPECT_EQ(CommaDecimal().FormatGeneral(0.25), "0,25");
    EXPECT_EQ(Invariant().FormatGeneral(std::nan("")), "NaN");
}

TEST(CultureInfo, TheNumberFormRoundsTheExactValueAndGroups) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    // 0.375 is also an exact tie and goes up to the even 8, while 1.0050000000000001 is stored
    // just above its tie. 999.999 carries into a new group, -0.001 loses its sign once it rounds
    // to zero, and 1e21 is beyond any 64-bit integer.
    for (auto c :
         {Case{0.125, 2, "0.12"},                          // an exact tie: to the even digit
          Case{0.375, 2, "0.38"}, Case{1.005, 2, "1.00"},  // just under the tie in binary
          Case{1.0050000000000001, 2, "1.01"}, Case{-0.125, 2, "-0.12"}, Case{2.5, 0, "2"}, Case{3.5, 0, "4"},
          Case{999.999, 2, "1,000.00"}, Case{1234567.891, 2, "1,234,567.89"}, Case{-0.001, 2, "0.00"},
          Case{100, 0, "100"}, Case{1e21, 0, "1,000,000,000,000,000,000,000"}}) {
        EXPECT_EQ(Invariant().FormatNumber(c.Value, c.Decimals), c.Text) << c.Value;
    }
    EXPECT_EQ(CommaDecimal().FormatNumber(1234.5, 2), "1.234,50");
}

TEST(CultureInfo, ParsesTheFloatStyle) {
    struct Case {
        const char* Text;
        double Value;
    };
    // Space around the number is accepted, and a value too small for a double becomes 0 rather
    // than an error.
    for (auto c : {Case{"3.5", 3.5}, Case{"  -3.5e2\t", -350}, Case{"+.5", 0.5}, Case{"5.", 5},
                   Case{"1E-3", 0.001}, Case{"007", 7}, Case{"1e-400", 0}}) {
        EXPECT_EQ(Invariant().ParseDouble(c.Text), c.Value) << c.Text;
    }
    EXPECT_TRUE(std::isinf(Invariant().ParseDouble("-infinity")));
    EXPECT_TRUE(std::isnan(Invariant().ParseFloat("nan")));
    EXPECT_EQ(CommaDecimal().ParseDouble("3,5"), 3.5);
    // Group separators are refused even when well placed, so grouped FormatNumber output does not
    // parse back.
    for (const char* bad : {"", " ", "1,000.5", "1.000.5", "1 000", "$5", "(5)", "5-", "e5", "1e", "1e+", ".",
                            "- 5", "0x10", "five"})
        EXPECT_THROW(Invariant().ParseDouble(bad), FormatError) << "'" << bad << "'";
    EXPECT_THROW(Invariant().ParseDouble("1e400"), OverflowError);
    // 1e39 fits a double but exceeds the largest float, about 3.4028e38, so the float parse needs
    // a range check of its own.
    EXPECT_THROW(Invariant().ParseFloat("1e39"), OverflowError);
    EXPECT_EQ(Invariant().ParseFloat("3.4e38"), 3.4e38f);
}

TEST(CultureInfo, ParsesWholeInt32ValuesOnTheirDigits) {
    struct Case {
        const char* Text;
        std::int32_t Value;
    };
    // An exponent or trailing zeros are fine as long as the value is whole: 1200e-2 is 12. The
    // negative limit reaches one further from zero than the positive.
    for (auto c : {Case{"12", 12}, Case{"12.00", 12}, Case{"1e3", 1000}, Case{"7.0", 7},
                   Case{"-2147483648", INT32_MIN}, Case{"2147483647", INT32_MAX}, Case{"0.0e9", 0},
                   Case{"1200e-2", 12}, Case{"-0", 0}}) {
        EXPECT_EQ(Invariant().ParseInt32(c.Text), c.Value) << c.Text;
    }
    // 12.0000000000000001 would round to exactly 12 as a double, so only its digits reveal the
    // fraction.
    for (const char* fraction : {"12.5", "7.5", "12.0000000000000001", "1e-1"})
        EXPECT_THROW(Invariant().ParseInt32(fraction), FormatError) << fraction;
    // The fourth exponent does not fit 32 bits itself, yet must still report overflow, as must
    // Infinity.
    for (const char* big : {"2147483648", "-2147483649", "1e10", "1e999999999999", "Infinity"})
        EXPECT_THROW(Invariant().ParseInt32(big), OverflowError) << big;
}

}  // namespace
}  // namespace Engine
