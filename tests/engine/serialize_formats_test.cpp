// The three serialisers over one description: round trips of every supported kind, the exact written
// forms, refused types, and malformed or mismatched input as SerializeError.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/serialize/Serialize.h"
#include "tests/engine/SerializeTestTypes.h"

namespace Engine::Serialize {
namespace {

using namespace SerializeTest;

// Everything with edge values from Sample goes through each serialiser by way of Formats, which
// gives XML, JSON and CBOR one pair of string functions so that a single loop can drive them. The
// other tests call the typed functions directly to pin the written text, the tolerance for foreign
// input and the wording of refusals. Where the message matters, a try block compares what() and
// records a failure if the call returns; elsewhere EXPECT_THROW checks the exception type alone.
// The tests share no mutable state, so their order does not matter.
Everything Sample() {
    Everything e;
    e.Flag = true;
    e.Small = -128;
    e.Byte = 255;
    // The smallest 64-bit value has no positive counterpart in its type, so a reader that converts
    // the digits first and negates afterwards would overflow here.
    e.Negative = std::numeric_limits<std::int64_t>::min();
    // 18446744073709551615 fits neither a signed 64-bit integer nor, exactly, a double; passing
    // through either on the way loses it.
    e.Big = std::numeric_limits<std::uint64_t>::max();
    // Neither 0.1 nor a third has an exact binary form, so equality after a round trip needs
    // enough written digits: up to 9 for a float and 17 for a double.
    e.Single = 0.1f;
    e.Double = -1.0 / 3.0;
    // The outer spaces fail if text is trimmed. XML parsers turn a raw CR LF into LF, so the
    // carriage return survives only when it is written escaped.
    e.Name = "  caf\xC3\xA9 <&> \"quoted\"\r\n\ttab \xF0\x9F\x98\x80  ";
    e.Hue = Colour::Blue;
    e.Code = Plain::B;
    e.Unit = u'\u20AC';
    e.Numbers = {1, -2, 2147483647};
    e.Inners = {{1, "one"}, {2, ""}};
    e.Bits = {true, false, true};
    // The gaps at both ends must keep their places: a writer that skipped empty entries would
    // bring back {4}.
    e.Holes = {std::nullopt, 4, std::nullopt};
    // An empty row beside a string of one space: trimming white space-only text would turn " "
    // into "".
    e.Grid = {{}, {"a", " "}};
    e.Maybe = 0;
    e.Nested = {7, "seven"};
    return e;
}

// Hides the different result types behind strings; Name labels the failing format through
// SCOPED_TRACE.
struct Format {
    const char* Name;
    std::function<std::string(const Everything&)> Write;
    std::function<Everything(const std::string&)> Read;
};

std::vector<Format> Formats() {
    return {
        {"xml", [](const Everything& e) { return ToXml(e); },
         [](const std::string& s) { return FromXml<Everything>(s); }},
        {"json", [](const Everything& e) { return ToJson(e); },
         [](const std::string& s) { return FromJson<Everything>(s); }},
        {"cbor",
         [](const Everything& e) {
             // A std::string can hold zero bytes, so copying by iterators keeps the CBOR length
             // and content; going through a C string would stop at the first zero.
             auto bytes = ToCbor(e);
             return std::string(bytes.begin(), bytes.end());
         },
         [](const std::string& s) {
             std::vector<std::uint8_t> bytes(s.begin(), s.end());
             return FromCbor<Everything>(bytes);
         }},
    };
}

TEST(SerializeFormats, EveryKindRoundTripsInEveryFormat) {
    for (auto& format : Formats()) {
        SCOPED_TRACE(format.Name);
        EXPECT_EQ(format.Read(format.Write(Sample())), Sample());
        // The default object covers the other extreme, members nobody has set.
        EXPECT_EQ(format.Read(format.Write(Everything{})), Everything{});
    }
}

// Compared member by member because NaN is unequal to itself: comparing whole objects would fail
// even after a perfect round trip.
TEST(SerializeFormats, NonFiniteFloatsRoundTrip) {
    for (auto& format : Formats()) {
        SCOPED_TRACE(format.Name);
        Everything e;
        e.Single = std::numeric_limits<float>::infinity();
        e.Double = std::numeric_limits<double>::quiet_NaN();
        Everything back = format.Read(format.Write(e));
        EXPECT_EQ(back.Single, std::numeric_limits<float>::infinity());
        EXPECT_TRUE(std::isnan(back.Double));
        e.Single = -std::numeric_limits<float>::infinity();
        // The smallest positive double, about 4.9e-324, is lost by a reader that flushes tiny
        // numbers to zero or reports them as out of range.
        e.Double = std::numeric_limits<double>::denorm_min();
        back = format.Read(format.Write(e));
        EXPECT_EQ(back.Single, -std::numeric_limits<float>::infinity());
        EXPECT_EQ(back.Double, std::numeric_limits<double>::denorm_min());
    }
}

TEST(SerializeFormats, WrittenForms) {
    EXPECT_EQ(ToXml(Inner{1, "a<b"}),
              R"(<?xml version="1.0" encoding="utf-8"?><Inner><A>1</A><B>a&lt;b</B></Inner>)");
    EXPECT_EQ(ToJson(Inner{1, "a"}), R"({"A":1,"B":"a"})");
    EXPECT_EQ(FromCbor<Inner>(ToCbor(Inner{3, "c"})), (Inner{3, "c"}));
    // An independent decoder reads the same bytes, which shows that they are a CBOR map keyed by
    // member name and not a private layout that only FromCbor understands.
    EXPECT_EQ(nlohmann::json::from_cbor(ToCbor(Inner{3, "c"})), nlohmann::json::parse(R"({"A":3,"B":"c"})"));

    Derived d;
    d.Id = 4;
    d.Extra = "x";
    EXPECT_EQ(ToJson(d), R"({"Id":4,"Extra":"x"})");  // inherited members first
    // Angle brackets are not allowed in an element name, so Box<int> cannot stand there as it is
    // spelled.
    EXPECT_EQ(ToXml(Box<int>{5}), R"(<?xml version="1.0" encoding="utf-8"?><Box_1><Value>5</Value></Box_1>)");

    Everything e;
    e.Hue = Colour::Green;
    e.Code = Plain::B;
    e.Holes = {std::nullopt};
    std::string xml = ToXml(e);
    // Hue goes out by name and Code by number, 200 for Plain::B, so renaming a Colour value
    // changes the written text.
    EXPECT_NE(xml.find("<Hue>Green</Hue><Code>200</Code>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<Holes><Item nil="true"/></Holes>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<Missing nil="true"/>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Single>0</Single>"), std::string::npos) << xml;
    std::string json = ToJson(e);
    EXPECT_NE(json.find(R"("Hue":"Green","Code":200)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("Holes":[null])"), std::string::npos) << json;
    // An enum value the description does not name keeps its number.
    e.Hue = static_cast<Colour>(9);
    // The writer falls back to the digits 9, and the readers must accept a number where a name is
    // usual. An unknown name such as Purple is still refused further down.
    EXPECT_EQ(FromXml<Everything>(ToXml(e)).Hue, static_cast<Colour>(9));
    EXPECT_EQ(FromJson<Everything>(ToJson(e)).Hue, static_cast<Colour>(9));
}

TEST(SerializeFormats, TopLevelValuesOtherThanStructs) {
    std::vector<std::string> words = {"a", "b"};
    EXPECT_EQ(FromXml<std::vector<std::string>>(ToXml(words)), words);
    EXPECT_EQ(ToJson(words), R"(["a","b"])");
    EXPECT_EQ(FromCbor<int>(ToCbor(-5)), -5);
    // An absent value still needs a root element, since XML has no empty document; the reader must
    // see the absence in that element.
    EXPECT_EQ(FromXml<std::optional<Inner>>(ToXml(std::optional<Inner>())), std::nullopt);
    EXPECT_EQ(FromJson<Colour>(R"("Blue")"), Colour::Blue);
}

TEST(SerializeFormats, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // A is not in the input and stays 0, while Other matches no member and is passed over.
    EXPECT_EQ(FromXml<Inner>(R"(<Inner><B>only</B><Other>1</Other></Inner>)"), (Inner{0, "only"}));
    EXPECT_EQ(FromJson<Inner>(R"({"A":2,"Other":[1,2]})"), (Inner{2, ""}));
    // Foreign formatting: indentation and white space around numbers.
    EXPECT_EQ(FromXml<Inner>("<?xml version=\"1.0\"?>\n<Inner>\n  <A> 12 </A>\n  <B>b</B>\n</Inner>\n"),
              (Inner{12, "b"}));
}

TEST(SerializeFormats, TypesWithoutDescriptionAreRefusedAtRunTime) {
    // A call that returns reaches ADD_FAILURE; an exception of another type leaves the lambda and
    // fails the test. The name is searched as a substring, so the rest of the message may change
    // freely.
    auto expectRefused = [](auto&& call, const char* typeName) {
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const SerializeError& error) {
            EXPECT_NE(std::string(error.what()).find(typeName), std::string::npos) << error.what();
        }
    };
    expectRefused([] { ToXml(Undescribed{}); }, "SerializeTest::Undescribed");
    expectRefused([] { ToJson(Undescribed{}); }, "SerializeTest::Undescribed");
    expectRefused([] { ToCbor(Undescribed{}); }, "SerializeTest::Undescribed");
    expectRefused([] { FromXml<Undescribed>("<Undescribed/>"); }, "SerializeTest::Undescribed");
    expectRefused([] { FromJson<Undescribed>("{}"); }, "SerializeTest::Undescribed");
    // Also when the refused type is only inside, and even when no value of it is present.
    expectRefused([] { ToXml(HoldsUndescribed{}); }, "SerializeTest::Undescribed");
    // Compilers spell a pointer type with or without the space ("int*", "int *").
    try {
        // The vector is empty, so no element can trigger the refusal: it has to come from the
        // element type.
        ToJson(std::vector<int*>{});
        ADD_FAILURE() << "no failure";
    } catch (const SerializeError& error) {
        EXPECT_THAT(error.what(), ::testing::ContainsRegex("holds int ?\\*"));
    }
    // The same answer as a compile-time or run-time query, with no value at hand and no exception.
    EXPECT_FALSE(IsSerializable<HoldsUndescribed>());
    EXPECT_TRUE(IsSerializable<Everything>());
}

TEST(SerializeFormats, XmlRefusesMalformedOrMismatchedInput) {
    struct Case {
        const char* Xml;
        const char* Reason;
    };
    // The first four inputs fail in parsing; the others are well-formed but do not fit Inner.
    // Reason is a part of the message, and 2147483648 is one above the largest int.
    for (Case c :
         {Case{"", "malformed"}, Case{"<Inner><A>1</A>", "malformed"},
          Case{"<Inner><A>1</B></Inner>", "malformed"}, Case{"just text", "malformed"},
          Case{"<Other><A>1</A></Other>", "<Other>, not <Inner>"},
          Case{"<Inner><A>abc</A></Inner>", "Inner.A: expected an integer, found 'abc'"},
          Case{"<Inner><A>1.5</A></Inner>", "Inner.A"},
          Case{"<Inner><A>2147483648</A></Inner>", "Inner.A: expected an integer in the range of int"},
          Case{"<Inner><A><x/></A></Inner>", "Inner.A: expected text, found child elements"},
          Case{"<Inner>5</Inner>", "Inner: expected child elements"}}) {
        SCOPED_TRACE(c.Xml);
        try {
            FromXml<Inner>(c.Xml);
            ADD_FAILURE() << "no failure";
        } catch (const SerializeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(FromXml<Everything>("<Everything><Byte>256</Byte></Everything>"), SerializeError);
    EXPECT_THROW(FromXml<Everything>("<Everything><Flag>yes</Flag></Everything>"), SerializeError);
    EXPECT_THROW(FromXml<Everything>("<Everything><Hue>Purple</Hue></Everything>"), SerializeError);
    // List entries must be Item elements, the form the writer uses, so <int> is refused and not
    // skipped like an unknown member.
    EXPECT_THROW(FromXml<Everything>("<Everything><Numbers><int>1</int></Numbers></Everything>"),
                 SerializeError);
    // 1e39 fits a double but exceeds the float maximum of about 3.4e38; it must not quietly become
    // infinity.
    EXPECT_THROW(FromXml<Everything>("<Everything><Single>1e39</Single></Everything>"), SerializeError);
    // A string that XML cannot carry is refused instead of being cut short.
    EXPECT_THROW(ToXml(Inner{0, std::string("a\0b", 3)}), SerializeError);
}

TEST(SerializeFormats, JsonAndCborRefuseMalformedOrMismatchedInput) {
    // Broken syntax is mixed with valid JSON of the wrong shape. Both must surface as
    // SerializeError, so a parser's own exception type getting out fails the test.
    for (const char* json : {"", "{", R"({"A":1,)", R"({"A":"1"})", R"({"A":1.5})", R"({"A":2147483648})",
                             R"({"A":null})", R"([1,2])", "nul", R"({"A":1} trailing)"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(FromJson<Inner>(json), SerializeError);
    }
    // Narrowed without a check, -1 would wrap to 255 and look like a valid byte.
    EXPECT_THROW(FromJson<Everything>(R"({"Byte":-1})"), SerializeError);
    EXPECT_THROW(FromJson<Everything>(R"({"Single":1e39})"), SerializeError);
    EXPECT_THROW(FromJson<Everything>(R"({"Numbers":{"0":1}})"), SerializeError);
    EXPECT_THROW(FromJson<Everything>(R"({"Hue":"Purple"})"), SerializeError);
    EXPECT_THROW(ToJson(Inner{0, "\xFF"}), SerializeError);  // not UTF-8

    auto bytes = ToCbor(Sample());
    // CBOR states the size of what follows or marks its end, so a proper prefix of one item is
    // always incomplete, even with just the last byte gone.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(FromCbor<Everything>(std::span(bytes.data(), cut)), SerializeError);
    }
    // CBOR of another type.
    EXPECT_THROW(FromCbor<Inner>(ToCbor(std::vector<int>{1, 2})), SerializeError);
    EXPECT_THROW(FromCbor<Everything>(ToCbor(std::vector<int>{1})), SerializeError);
    EXPECT_THROW(FromCbor<std::vector<int>>(ToCbor(Inner{1, "x"})), SerializeError);
}

TEST(SerializeFormats, ErrorMessagesNameThePlace) {
    try {
        FromJson<Everything>(R"({"Inners":[{"A":1},{"A":"two"}]})");
        FAIL() << "no failure";
    } catch (const SerializeError& error) {
        // The path gives the root type, the member and a zero-based index: the first entry reads
        // well without its B, so the fault lies at [1].
        EXPECT_STREQ(error.what(), R"(Everything.Inners[1].A: expected an integer, found string "two")");
    }
}

}  // namespace
}  // namespace Engine::Serialize
