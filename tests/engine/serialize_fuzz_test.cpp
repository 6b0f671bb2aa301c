// Robustness of the three readers: random bytes, damaged valid documents and hostile nesting either read
// or fail with SerializeError; nothing else escapes and nothing crashes (run under the sanitizer build).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/serialize/Serialize.h"
#include "tests/engine/SerializeTestTypes.h"

namespace Engine::Serialize {
namespace {

using namespace SerializeTest;

// Each test body runs once per Reader, and ReadsOrRefuses reduces a read to returned or refused,
// recording a test failure for other standard exceptions. Valid supplies a document from the
// matching writer, which the damage test edits at random. The random tests seed their own
// generator with a constant, so the same build meets the same inputs again after a failure.
enum class Reader { Xml, Json, Cbor };

/// Reads with one reader; true when it returned, false when it refused. Any other outcome fails the test.
bool ReadsOrRefuses(Reader reader, const std::string& input) {
    try {
        switch (reader) {
            case Reader::Xml:
                FromXml<Everything>(input);
                break;
            case Reader::Json:
                FromJson<Everything>(input);
                break;
            case Reader::Cbor: {
                std::vector<std::uint8_t> bytes(input.begin(), input.end());
                FromCbor<Everything>(bytes);
                break;
            }
        }
        return true;
    } catch (const SerializeError&) {
        // This handler must stay ahead of the one for std::exception, or a proper refusal could be
        // counted as an escape.
        return false;
    } catch (const std::exception& error) {
        // The reference keeps the dynamic type, so typeid names the exception actually thrown.
        // ADD_FAILURE does not stop the test, and the remaining rounds still run.
        ADD_FAILURE() << "escaped " << typeid(error).name() << ": " << error.what();
        return false;
    }
}

// Lists, a nested struct, an enum and an empty entry are all present, so that random edits can
// land in different kinds of structure.
Everything Sample() {
    Everything e;
    e.Flag = true;
    e.Byte = 9;
    e.Name = "name";
    e.Hue = Colour::Green;
    e.Numbers = {1, 2, 3};
    e.Inners = {{1, "a"}, {2, "b"}};
    e.Holes = {std::nullopt, 5};
    e.Grid = {{"x"}};
    e.Maybe = 4;
    e.Nested = {3, "c"};
    return e;
}

std::string Valid(Reader reader) {
    switch (reader) {
        case Reader::Xml:
            return ToXml(Sample());
        case Reader::Json:
            return ToJson(Sample());
        case Reader::Cbor: {
            auto bytes = ToCbor(Sample());
            return std::string(bytes.begin(), bytes.end());
        }
    }
    return {};
}

class SerializeFuzz : public ::testing::TestWithParam<Reader> {};

TEST_P(SerializeFuzz, RandomBytesNeverCrash) {
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 64 inclusive, so empty input is among the cases.
        std::string input(std::uniform_int_distribution<std::size_t>(0, 64)(random), '\0');
        for (char& c : input) c = static_cast<char>(random());
        // The result is dropped on purpose: random bytes that happen to form a readable document
        // are no failure.
        ReadsOrRefuses(GetParam(), input);
    }
}

TEST_P(SerializeFuzz, DamagedDocumentsNeverCrash) {
    std::mt19937 random(99);
    const std::string valid = Valid(GetParam());
    // If the untouched document were refused, the refusals counted below would say nothing about
    // the damage.
    ASSERT_TRUE(ReadsOrRefuses(GetParam(), valid));
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string input = valid;
        int edits = std::uniform_int_distribution<int>(1, 4)(random);
        // Erasing or truncating can empty the string, and size() - 1 would then wrap to a huge
        // upper bound; the check ends the edits first.
        for (int e = 0; e < edits && !input.empty(); ++e) {
            std::size_t at = std::uniform_int_distribution<std::size_t>(0, input.size() - 1)(random);
            switch (random() % 4) {
                case 0:
                    input[at] = static_cast<char>(random());
                    break;
                case 1:
                    input.erase(at, 1);
                    break;
                case 2:
                    input.insert(at, 1, static_cast<char>(random()));
                    break;
                case 3:
                    input.resize(at);
                    break;  // truncation
            }
        }
        if (!ReadsOrRefuses(GetParam(), input)) ++refused;
    }
    // Not every round has to be refused: changing one letter inside "name" still leaves a readable
    // document.
    EXPECT_GT(refused, 0);  // the damage was seen
}

TEST_P(SerializeFuzz, DeepNestingNeverCrashes) {
    // With one call per level, even 50 bytes of stack each would take 10 MB, more than a usual
    // main-thread stack.
    constexpr int depth = 200000;
    std::string input;
    switch (GetParam()) {
        case Reader::Xml: {
            // Well-formed, inside an element the reader ignores: the parser must not recurse on it.
            std::string open, close;
            for (int i = 0; i < depth; ++i) open += "<a>", close += "</a>";
            // This input must be accepted, unlike the other two, hence the return before the
            // shared check for refusal.
            EXPECT_TRUE(
                ReadsOrRefuses(GetParam(), "<Everything><Other>" + open + close + "</Other></Everything>"));
            return;
        }
        case Reader::Json:
            input = std::string(depth, '[') + std::string(depth, ']');
            break;
        case Reader::Cbor:
            // 0x81 opens an array of one item and the final 0x01 is the integer 1, so the input is
            // complete and not merely cut off.
            input = std::string(depth, '\x81') + '\x01';
            break;  // arrays of one array
    }
    // Both inputs are balanced, but an array at the top cannot be an Everything.
    EXPECT_FALSE(ReadsOrRefuses(GetParam(), input));
}

INSTANTIATE_TEST_SUITE_P(Readers, SerializeFuzz, ::testing::Values(Reader::Xml, Reader::Json, Reader::Cbor),
                         [](const auto& test) {
                             // The returned text ends the test name, as in
                             // Readers/SerializeFuzz.DeepNestingNeverCrashes/Json; names must be
                             // unique and without spaces.
                             switch (test.param) {
                                 case Reader::Xml:
                                     return std::string("Xml");
                                 case Reader::Json:
                                     return std::string("Json");
                                 case Reader::Cbor:
                                     return std::string("Cbor");
                             }
                             return std::string();
                         });

}  // namespace
}  // namespace Engine::Serialize
