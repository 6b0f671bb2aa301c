// ZorelSave typed entries: for every value type, the exact entries left in the engine preferences, what
// reads back, and how foreign or damaged entries read.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/save/ZorelSave.h"
#include "tests/game/SaveTestStore.h"

namespace Zorel::Save {
namespace {

using Entries = std::map<std::string, Testing::SaveTestStore::Value>;
using namespace std::chrono;

// Builds the entries expected for a 64-bit value: byte d is the value shifted right by 8 * d and
// masked, written as decimal text. For 0x0102 under key a, along0byte is "2", along1byte is "1"
// and the other six are "0". Taking the bits unsigned lets negative numbers pass as their two's
// complement pattern.
Entries LongEntries(const std::string& key, std::uint64_t bits) {
    Entries entries;
    for (int d = 0; d < 8; ++d)
        entries.emplace(key + "long" + std::to_string(d) + "byte", std::to_string((bits >> (8 * d)) & 0xFF));
    return entries;
}

// Builds a local time from its parts, with no time zone involved. The microseconds are there so
// that a test can show what the stored text leaves out.
Engine::LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int micros = 0) {
    return Engine::LocalDateTime{local_days{year{y} / month{mo} / day{d}}.time_since_epoch() + hours{h} +
                                 minutes{mi} + seconds{s} + microseconds{micros}};
}

// The runtime is declared first, so it is built before the store and the log capture and destroyed
// after them. Tests save through ZorelSave and compare the store's whole content, so an extra
// entry fails as surely as a missing one.
class SaveEntries : public ::testing::Test {
  protected:
    Engine::Runtime _world;
    Testing::SaveTestStore _prefs;
    Engine::LogCapture _log;
};

TEST_F(SaveEntries, ThirtyTwoBitRowsAndStrings) {
    ZorelSave::Save("Money", 5);
    // An entry's name is the key followed directly by a word for the type. The comparison covers
    // the kind of value too: the integer 5 does not equal the text "5".
    EXPECT_EQ(_prefs.Entries(), (Entries{{"Moneyint", 5}}));
    ZorelSave::Save("f", 1.5f);
    ZorelSave::Save("s", std::string("h\xC3\xA9llo"));
    ZorelSave::Save("v", std::string_view("view"));
    // A literal converts to bool more readily than to std::string, so this checks that it lands in
    // the string entry and not in the bool one.
    ZorelSave::Save("c", "literal");
    ZorelSave::Save("e", std::string());
    EXPECT_EQ(_prefs.Entries(), (Entries{{"Moneyint", 5},
                                         {"ffloat", 1.5f},
                                         {"sstring", std::string("h\xC3\xA9llo")},
                                         {"vstring", std::string("view")},
                                         {"cstring", std::string("literal")},
                                         {"estring", std::string()}}));
    EXPECT_EQ(ZorelSave::Load<int>("Money"), 5);
    EXPECT_EQ(ZorelSave::Load<float>("f"), 1.5f);
    EXPECT_EQ(ZorelSave::Load<std::string>("s"), "h\xC3\xA9llo");
    // An empty string is a value, not an absent one.
    EXPECT_EQ(ZorelSave::Load<std::optional<std::string>>("e"), std::optional<std::string>(""));
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SaveEntries, BoolIsTheTextOneOrZero) {
    ZorelSave::Save("SettingsSound", false);
    ZorelSave::Save("on", true);
    EXPECT_EQ(_prefs.Entries(),
              (Entries{{"SettingsSoundbool", std::string("0")}, {"onbool", std::string("1")}}));
    // The default is the opposite of the stored value, so falling back to it would be noticed.
    EXPECT_FALSE(ZorelSave::Load<bool>("SettingsSound", true));
    EXPECT_TRUE(ZorelSave::Load<bool>("on"));
    // Only the exact text "1" reads as true. Any other text is false, and it does not bring in the
    // default either, which is true here so that the difference shows.
    for (const char* foreign : {"true", "1 ", " 1", "01", "", "2"}) {
        Engine::Preferences::SetString("xbool", foreign);
        EXPECT_FALSE(ZorelSave::Load<bool>("x", true)) << '"' << foreign << '"';
    }
}

TEST_F(SaveEntries, SixtyFourBitIntegersAreEightLittleEndianByteEntries) {
    ZorelSave::Save("a", 1LL);
    EXPECT_EQ(_prefs.Entries(), LongEntries("a", 1));
    EXPECT_EQ(std::get<std::string>(_prefs.Entries().at("along0byte")), "1");
    EXPECT_EQ(std::get<std::string>(_prefs.Entries().at("along7byte")), "0");

    ZorelSave::Save("a", -2L);  // long and long long share the row
    // In two's complement -2 is all ones except the lowest bit, so byte 0 is 254 and the other
    // seven are 255.
    Entries negative = LongEntries("a", static_cast<std::uint64_t>(-2));
    EXPECT_EQ(std::get<std::string>(negative.at("along0byte")), "254");
    EXPECT_EQ(std::get<std::string>(negative.at("along5byte")), "255");
    EXPECT_EQ(_prefs.Entries(), negative);
    EXPECT_EQ(ZorelSave::Load<long long>("a"), -2);
    EXPECT_EQ(ZorelSave::Load<long>("a"), -2);

    // The two extremes test the sign bit. The last value has a different number in each byte, so a
    // swapped or repeated byte would change it.
    for (long long v : {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(),
                        0x0102030405060708LL}) {
        ZorelSave::Save("m", v);
        EXPECT_EQ(ZorelSave::Load<long long>("m"), v);
    }
    // The loop left its last value stored: the lowest byte, 08, is in entry 0 and the highest, 01,
    // in entry 7.
    EXPECT_EQ(std::get<std::string>(_prefs.Entries().at("mlong0byte")), "8");
    EXPECT_EQ(std::get<std::string>(_prefs.Entries().at("mlong7byte")), "1");
}

TEST_F(SaveEntries, DoubleAndUnsignedLongLayerOnTheSixtyFourBitEntries) {
    ZorelSave::Save("d", 1.0);
    // A double is stored by its bit pattern, as a 64-bit value under the key with "double" added,
    // so both words appear in the name. For 1.0 the top two bytes are 0x3F and 0xF0, which are 63
    // and 240.
    Entries one = LongEntries("ddouble", 0x3FF0000000000000ULL);
    EXPECT_EQ(std::get<std::string>(one.at("ddoublelong6byte")), "240");
    EXPECT_EQ(std::get<std::string>(one.at("ddoublelong7byte")), "63");
    EXPECT_EQ(_prefs.Entries(), one);
    EXPECT_EQ(ZorelSave::Load<double>("d"), 1.0);

    ZorelSave::Save("n", -0.0);
    // Negative zero equals zero, so only the sign bit can show that it survived.
    EXPECT_TRUE(std::signbit(ZorelSave::Load<double>("n")));
    // The smallest positive double has just its lowest bit set. A detour through float would turn
    // it into zero.
    ZorelSave::Save("n", std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(ZorelSave::Load<double>("n"), std::numeric_limits<double>::denorm_min());

    ZorelSave::Save("u", std::numeric_limits<std::uint64_t>::max());
    // The name is the key u, then "ulong", then the usual "long3byte" of the 64-bit entries.
    EXPECT_EQ(std::get<std::string>(_prefs.Entries().at("uulonglong3byte")), "255");
    EXPECT_EQ(ZorelSave::Load<std::uint64_t>("u"), std::numeric_limits<std::uint64_t>::max());
    // On some platforms these two are different types of the same width, so both must lead to the
    // same entries.
    EXPECT_EQ(ZorelSave::Load<unsigned long long>("u"), std::numeric_limits<std::uint64_t>::max());
}

TEST_F(SaveEntries, NarrowAndUnsignedIntegers) {
    ZorelSave::Save("b", std::uint8_t{255});
    ZorelSave::Save("z", std::uint8_t{0});
    ZorelSave::Save("s", std::int16_t{-2});
    ZorelSave::Save("u", std::numeric_limits<std::uint32_t>::max());
    ZorelSave::Save("w", std::uint16_t{65535});
    // The 8-bit values are stored as decimal text, the others as integers. The largest 32-bit
    // unsigned value does not fit a signed entry, so its bits are kept and read as -1, then turned
    // back on load.
    EXPECT_EQ(_prefs.Entries(), (Entries{{"bbyte", std::string("255")},
                                         {"zbyte", std::string("0")},
                                         {"sshort", -2},
                                         {"uuint", -1},
                                         {"wushort", 65535}}));
    EXPECT_EQ(ZorelSave::Load<std::uint8_t>("b"), 255);
    EXPECT_EQ(ZorelSave::Load<std::int16_t>("s"), -2);
    EXPECT_EQ(ZorelSave::Load<std::uint32_t>("u"), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(ZorelSave::Load<std::uint16_t>("w"), 65535);

    // Foreign integers under the 16-bit entries read their low 16 bits.
    Engine::Preferences::SetInt("sshort", 0x7FFFFFFF);
    // The low 16 bits are 0xFFFF, which is -1 as a signed number.
    EXPECT_EQ(ZorelSave::Load<std::int16_t>("s"), -1);
    Engine::Preferences::SetInt("wushort", 0x12345);
    // 0x12345 loses its leading 1, the only digit above 16 bits.
    EXPECT_EQ(ZorelSave::Load<std::uint16_t>("w"), 0x2345);
    Engine::Preferences::SetInt("wushort", -1);
    EXPECT_EQ(ZorelSave::Load<std::uint16_t>("w"), 0xFFFF);
}

TEST_F(SaveEntries, ByteEntriesParseLeniently) {
    struct Case {
        const char* Text;
        int Expected;
    };
    // White space around the number, a sign and leading zeros are accepted. Even "-0" passes,
    // since its value is in range.
    for (Case c : {Case{"7", 7}, Case{" +12\t", 12}, Case{"007", 7}, Case{"-0", 0}, Case{"255", 255}}) {
        Engine::Preferences::SetString("xbyte", c.Text);
        EXPECT_EQ(ZorelSave::Load<std::uint8_t>("x"), c.Expected) << '"' << c.Text << '"';
    }
}

TEST_F(SaveEntries, DamagedTypedEntriesThrowToTheCallerAndLogNothing) {
    // A proper number outside 0 to 255 is an overflow, while text that is no whole number is a
    // format error. Callers can tell the two apart.
    Engine::Preferences::SetString("xbyte", "300");
    EXPECT_THROW(ZorelSave::Load<std::uint8_t>("x"), Engine::OverflowError);
    Engine::Preferences::SetString("xbyte", "-1");
    EXPECT_THROW(ZorelSave::Load<std::uint8_t>("x"), Engine::OverflowError);
    for (const char* bad : {"abc", "", " ", "1 2", "0x10", "+", "1.0"}) {
        Engine::Preferences::SetString("xbyte", bad);
        EXPECT_THROW(ZorelSave::Load<std::uint8_t>("x"), Engine::FormatError) << '"' << bad << '"';
    }

    // One bad byte among the eight makes the whole value throw. A missing byte is treated
    // differently: the value then counts as absent and the default applies.
    ZorelSave::Save("l", 5LL);
    Engine::Preferences::SetString("llong4byte", "abc");
    EXPECT_THROW(ZorelSave::Load<long long>("l"), Engine::FormatError);

    // Empty text has no first code unit to return, and the entry does exist, so the default does
    // not apply.
    Engine::Preferences::SetString("cchar", "");
    EXPECT_THROW(ZorelSave::Load<char16_t>("c"), std::out_of_range);

    // The date itself is valid, but the year comes first and is joined by dashes, where the stored
    // form is month/day/year.
    Engine::Preferences::SetString("tDateTime", "2024-01-31 10:00:00");
    EXPECT_THROW(ZorelSave::Load<Engine::LocalDateTime>("t"), Engine::FormatError);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SaveEntries, CharIsOneUtf16CodeUnit) {
    ZorelSave::Save("a", u'A');
    ZorelSave::Save("e", u'\u00E9');
    ZorelSave::Save("h", static_cast<char16_t>(0xD83D));  // a lone high surrogate still reads back
    // The lone surrogate is written with the plain three-byte pattern, ED A0 BD, which strict
    // UTF-8 does not allow. Reading must therefore accept what saving produces.
    EXPECT_EQ(_prefs.Entries(), (Entries{{"achar", std::string("A")},
                                         {"echar", std::string("\xC3\xA9")},
                                         {"hchar", std::string("\xED\xA0\xBD")}}));
    EXPECT_EQ(ZorelSave::Load<char16_t>("a"), u'A');
    EXPECT_EQ(ZorelSave::Load<char16_t>("e"), u'\u00E9');
    EXPECT_EQ(ZorelSave::Load<char16_t>("h"), 0xD83D);

    // Foreign texts: the first code unit only.
    Engine::Preferences::SetString("xchar", "\xE2\x82\xAC and more");  // euro sign
    EXPECT_EQ(ZorelSave::Load<char16_t>("x"), u'\u20AC');
    Engine::Preferences::SetString("xchar", "\xF0\x9F\x98\x80");  // beyond the basic plane
    // This character needs two UTF-16 units, D83D and DE00, and a char16_t can hold only the
    // first.
    EXPECT_EQ(ZorelSave::Load<char16_t>("x"), 0xD83D);
    // Not UTF-8, read as a decoder reads it: a lead byte no sequence starts with, a sequence cut short,
    // too long a form, a code point past the last.
    const char* bad[] = {
        "\xFF", "\xF5\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xFE\x80\x80",
        "\x80", "\xC0\x80",     "\xE2\x82",         "\xE0\x80\x80",         "\xF4\x90\x80\x80"};
    // The case index is printed on failure because the bytes themselves would not be readable.
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        Engine::Preferences::SetString("xchar", bad[i]);
        EXPECT_EQ(ZorelSave::Load<char16_t>("x"), u'\uFFFD') << "case " << i;
    }
}

TEST_F(SaveEntries, DateTimeIsTheFixedCultureTextToWholeSeconds) {
    ZorelSave::Save("t", At(2024, 2, 29, 13, 5, 9, 750000));
    // The 750000 microseconds are cut off and not rounded: 9.75 s is stored as 09.
    EXPECT_EQ(_prefs.Entries(), (Entries{{"tDateTime", std::string("02/29/2024 13:05:09")}}));
    EXPECT_EQ(ZorelSave::Load<Engine::LocalDateTime>("t"), At(2024, 2, 29, 13, 5, 9));
    // Default: year 1, January 1, midnight.
    EXPECT_EQ(ZorelSave::Load<Engine::LocalDateTime>("none"), At(1, 1, 1, 0, 0, 0));
    // A year the text cannot hold is refused rather than stored unreadable.
    EXPECT_THROW(ZorelSave::Save("t", At(10000, 1, 1, 0, 0, 0)), Engine::OverflowError);
    // The refused save threw before it wrote anything, so the earlier entry is intact.
    EXPECT_EQ(_prefs.Entries(), (Entries{{"tDateTime", std::string("02/29/2024 13:05:09")}}));
}

TEST_F(SaveEntries, DefaultsApplyOnlyToAbsentEntriesOfTheRequestedType) {
    EXPECT_EQ(ZorelSave::Load<int>("x", 7), 7);
    // The bool goes to xbool while an int is looked up as xint, so for the int request the key is
    // still absent.
    ZorelSave::Save("x", true);
    EXPECT_EQ(ZorelSave::Load<int>("x", 7), 7);
    EXPECT_FALSE(ZorelSave::HasKey<int>("x"));
    EXPECT_TRUE(ZorelSave::HasKey<bool>("x"));

    // Only the optional form can tell an absent entry from an empty string. The plain form returns
    // "" for both.
    EXPECT_EQ(ZorelSave::Load<std::optional<std::string>>("none"), std::nullopt);
    EXPECT_EQ(ZorelSave::Load<std::string>("none"), "");
    EXPECT_EQ(ZorelSave::Load<std::optional<int>>("none"), std::nullopt);
    EXPECT_EQ(ZorelSave::Load<std::optional<int>>("none", 3), std::optional<int>(3));
    EXPECT_EQ(ZorelSave::Load<char16_t>("none"), u'\0');
    EXPECT_EQ(ZorelSave::Load<double>("none", 2.5), 2.5);
    EXPECT_EQ(ZorelSave::Load<std::optional<bool>>("x"), std::optional<bool>(true));
}

TEST_F(SaveEntries, DeleteRemovesOnlyTheEntriesOfItsType) {
    // One key can hold a value of each type side by side, so deleting the int must leave the bool.
    ZorelSave::Save("Money", 5);
    ZorelSave::Save("Money", false);
    ZorelSave::Delete<int>("Money");
    EXPECT_EQ(_prefs.Entries(), (Entries{{"Moneybool", std::string("0")}}));
    ZorelSave::Delete<int>("Money");  // already gone: nothing happens
    ZorelSave::Delete<double>("Money");
    // An optional names the same entry as the type it wraps, so this removes the bool.
    ZorelSave::Delete<std::optional<bool>>("Money");
    EXPECT_TRUE(_prefs.Entries().empty());
}

TEST_F(SaveEntries, SixtyFourBitValueWithAMissingByteIsAbsent) {
    ZorelSave::Save("a", 123456789LL);
    Engine::Preferences::DeleteKey("along3byte");
    EXPECT_FALSE(ZorelSave::HasKey<long long>("a"));
    // The default comes back whole. The seven bytes that remain are not combined into a partial
    // number.
    EXPECT_EQ(ZorelSave::Load<long long>("a", 9), 9);
    // Deleting removes the seven that are left.
    ZorelSave::Delete<long long>("a");
    EXPECT_TRUE(_prefs.Entries().empty());

    // The same rule carries over to double, because it is stored in the 64-bit entries.
    ZorelSave::Save("d", 2.0);
    Engine::Preferences::DeleteKey("ddoublelong7byte");
    EXPECT_FALSE(ZorelSave::HasKey<double>("d"));
    EXPECT_EQ(ZorelSave::Load<double>("d", -1.0), -1.0);
}

TEST_F(SaveEntries, SuffixesJoinWithoutSeparator) {
    // A byte under "xlong0" is byte 0 of a 64-bit value under "x".
    ZorelSave::Save("x", 0LL);
    // Both "x" with "long0byte" and "xlong0" with "byte" spell xlong0byte. The save replaces the
    // lowest byte of the zero stored before, so the 64-bit value becomes 42. Keys must be chosen
    // so that such names do not meet.
    ZorelSave::Save("xlong0", std::uint8_t{42});
    EXPECT_EQ(_prefs.Entries(), LongEntries("x", 42));
    EXPECT_EQ(ZorelSave::Load<long long>("x"), 42);
}

TEST_F(SaveEntries, NullValuesLogAndStoreNothing) {
    // A real value is stored first, to show that a later null neither overwrites nor deletes it.
    ZorelSave::Save("k", std::string("kept"));
    ZorelSave::Save("k", static_cast<const char*>(nullptr));
    ZorelSave::Save("k", std::optional<std::string>());
    ZorelSave::Save("k", nullptr);
    EXPECT_EQ(_prefs.Entries(), (Entries{{"kstring", std::string("kept")}}));
    // Each of the three null saves logs exactly one error and returns without throwing.
    ASSERT_EQ(_log.Lines().size(), 3u);
    for (auto& line : _log.Lines()) {
        EXPECT_EQ(line.Level, Engine::LogLevel::Error);
        EXPECT_TRUE(line.Text.starts_with("Error while saving: Read ERRORS-file.\n")) << line.Text;
        // The text must be longer than its first line, so some detail has to follow the heading.
        EXPECT_GT(line.Text.size(), std::string_view("Error while saving: Read ERRORS-file.\n").size());
    }

    // An optional holding a value is that value.
    ZorelSave::Save("k", std::optional<int>(4));
    // The wrapped int gets its own entry, kint, next to the string saved under the same key.
    EXPECT_EQ(_prefs.Entries().at("kint"), Testing::SaveTestStore::Value(4));
}

}  // namespace
}  // namespace Zorel::Save
