// InvariantCulture: the fixed text forms of stored integers and dates, and their parse failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>

#include "engine/core/InvariantCulture.h"

namespace Engine {
namespace {

using namespace std::chrono;

// Pins down the text in which integers and dates are written and read back, and which exception
// refuses what. Integer text of the right shape but out of range gives OverflowError, wrong shape
// gives FormatError; for dates, parsing an impossible day gives FormatError, while formatting a
// year outside 1 to 9999 gives OverflowError. The date tests build their expected values with At,
// which adds the time of day to a day count and checks no ranges itself, so callers pass real
// times.
LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return LocalDateTime{local_days{year{y} / month{mo} / day{d}}.time_since_epoch() + hours{h} +
                         minutes{mi} + seconds{s}};
}

TEST(InvariantCultureIntegers, ParseRules) {
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal
    // before the minus is applied.
    EXPECT_EQ(InvariantCulture::ParseInteger<std::int32_t>(" -2147483648 "), -2147483647 - 1);
    EXPECT_EQ(InvariantCulture::ParseInteger<std::int32_t>("+2147483647"), 2147483647);
    EXPECT_EQ(InvariantCulture::ParseInteger<std::int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(InvariantCulture::ParseInteger<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(InvariantCulture::ParseInteger<std::int8_t>("-128"), -128);
    // Leading zeros do not count towards the range, and line ends are trimmed like spaces.
    EXPECT_EQ(InvariantCulture::ParseInteger<std::uint8_t>("\n0000000000000000000000255\r"), 255);
    // An unsigned type takes a minus sign as long as the value is zero; "-1" below is out of
    // range, not malformed.
    EXPECT_EQ(InvariantCulture::ParseInteger<std::uint16_t>("-0"), 0);

    EXPECT_THROW(InvariantCulture::ParseInteger<std::int32_t>("2147483648"), OverflowError);
    EXPECT_THROW(InvariantCulture::ParseInteger<std::int8_t>("-129"), OverflowError);
    // One past the maximum wraps to 0 in 64 bits, so overflow must be noticed before the last
    // digit is added.
    EXPECT_THROW(InvariantCulture::ParseInteger<std::uint64_t>("18446744073709551616"), OverflowError);
    EXPECT_THROW(InvariantCulture::ParseInteger<std::uint64_t>("99999999999999999999999999"), OverflowError);
    EXPECT_THROW(InvariantCulture::ParseInteger<std::uint8_t>("-1"), OverflowError);
    // The escaped bytes lie outside ASCII: digits are 0 to 9 and nothing else.
    for (const char* bad : {"", "  ", "-", "+-1", "--1", "1_000", "1,000", "12a", "\xD9\xA1", "1e3", "0x1"})
        EXPECT_THROW(InvariantCulture::ParseInteger<std::int32_t>(bad), FormatError) << '"' << bad << '"';
    // Digits past the overflow point are still checked for form.
    EXPECT_THROW(InvariantCulture::ParseInteger<std::uint8_t>("99999999999999999999999x"), FormatError);
}

TEST(InvariantCultureIntegers, FormatIsPlainDecimal) {
    EXPECT_EQ(InvariantCulture::FormatInteger(std::uint8_t{255}), "255");
    // This value has no positive counterpart in int64, so a formatter cannot simply negate it.
    EXPECT_EQ(InvariantCulture::FormatInteger(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(InvariantCulture::FormatInteger(0), "0");
}

TEST(InvariantCultureDates, FormatAndParse) {
    struct Case {
        LocalDateTime Value;
        const char* Text;
    };
    for (Case c : {Case{At(2024, 2, 29, 13, 5, 9), "02/29/2024 13:05:09"},
                   Case{At(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"},
                   Case{At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
                   Case{At(1969, 12, 31, 23, 59, 59), "12/31/1969 23:59:59"}}) {
        EXPECT_EQ(InvariantCulture::FormatDateTime(c.Value), c.Text);
        EXPECT_EQ(InvariantCulture::ParseDateTime(c.Text), c.Value) << c.Text;
    }
    EXPECT_EQ(InvariantCulture::ZeroDateTime(), At(1, 1, 1, 0, 0, 0));
    // Fractions are dropped, also before 1970 where the count is negative.
    EXPECT_EQ(InvariantCulture::FormatDateTime(At(1969, 12, 31, 23, 59, 59) + milliseconds{999}),
              "12/31/1969 23:59:59");
    // Parsing is looser than formatting: one-digit fields and outer spaces are accepted.
    EXPECT_EQ(InvariantCulture::ParseDateTime(" 2/3/2024 4:05:6 "), At(2024, 2, 3, 4, 5, 6));
    EXPECT_THROW(InvariantCulture::FormatDateTime(At(10000, 1, 1, 0, 0, 0)), OverflowError);
    EXPECT_THROW(InvariantCulture::FormatDateTime(At(0, 12, 31, 0, 0, 0)), OverflowError);
}

TEST(InvariantCultureDates, RejectsOtherFormsAndImpossibleDates) {
    for (const char* bad :
         {"", "02/29/2023 00:00:00", "13/01/2024 00:00:00", "00/10/2024 00:00:00", "01/32/2024 00:00:00",
          "01/01/2024 24:00:00", "01/01/2024 00:60:00", "01/01/2024 00:00:60", "01/01/0000 00:00:00",
          "01/01/24 00:00:00", "2024-01-01 00:00:00", "01/01/2024", "01/01/2024 00:00",
          "01/01/2024 00:00:00 PM", "001/01/2024 00:00:00", "01.01.2024 00:00:00", "01/01/2024T00:00:00"})
        EXPECT_THROW(InvariantCulture::ParseDateTime(bad), FormatError) << '"' << bad << '"';
}

TEST(InvariantCultureDates, NowIsTheLocalClock) {
    // std::time reads a coarse clock that may still name the previous second: take both ends from the
    // clock Now reads.
    std::time_t before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    LocalDateTime now = InvariantCulture::Now();
    std::time_t after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    auto local = [](std::time_t t) {
        std::tm tm{};
        localtime_r(&t, &tm);
        // tm counts years from 1900 and months from 0.
        return At(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday),
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    };
    EXPECT_GE(floor<seconds>(now), local(before));
    // Without the floor, 12:00:00.4 would compare as later than an end taken in the same second,
    // 12:00:00.
    EXPECT_LE(floor<seconds>(now), local(after));
}

}  // namespace
}  // namespace Engine
