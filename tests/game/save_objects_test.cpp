// ZorelSave's object path: XML under the key plus the type's short name, and its caught, logged failures.
#include <gtest/gtest.h>

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/serialize/Xml.h"
#include "game/save/ZorelSave.h"
#include "tests/game/SaveTestStore.h"

namespace SaveObjectsTest {

// Runs whole values through ZorelSave's Save, HasKey, Load and Delete and checks both the raw
// entries in the test store and the lines logged on the way. The small types here each bring one
// case: a described record, a template, a type with no description, and a polymorphic base with a
// derived class. The fixture gives each test its own runtime, store and log capture. A failed save
// is expected to leave the store as it was and log one error; a failed load logs one error and
// returns the type's own default.
enum class Mode { Easy, Hard };
BOOST_DESCRIBE_ENUM(Mode, Easy, Hard)

struct Progress {
    int Level = 0;
    std::string Name;
    std::vector<int> Stars;
    std::optional<Mode> Difficulty;
    bool operator==(const Progress&) const = default;
};
// The first list names bases, the second members. Boost.Describe reports only what is listed, so a
// field added to Progress but not here stays invisible to code that walks the description.
BOOST_DESCRIBE_STRUCT(Progress, (), (Level, Name, Stars, Difficulty))

template <class T>
struct Slot {
    T Value{};
    // Placed inside the class because Slot is a template: one line here describes each
    // instantiation.
    BOOST_DESCRIBE_CLASS(Slot, (), (Value), (), ())
};

// Left without a describe macro so that saving it has to fail.
struct NoDescription {
    int X = 0;
};

struct Shape {
    // Makes Shape polymorphic, so typeid on a Shape reference can tell that the object behind it
    // is a Circle.
    virtual ~Shape() = default;
    int Id = 0;
};
BOOST_DESCRIBE_STRUCT(Shape, (), (Id))

struct Circle : Shape {
    double Radius = 1;
};
// Listing Shape as a base is what makes the inherited Id reachable; the round trip of a Circle
// with Id 2 depends on it.
BOOST_DESCRIBE_STRUCT(Circle, (Shape), (Radius))

}  // namespace SaveObjectsTest

namespace Zorel::Save {
namespace {

using namespace SaveObjectsTest;
using Entries = std::map<std::string, Testing::SaveTestStore::Value>;

// The newline belongs to the prefix: the exception's type and message follow it within the same
// logged text.
constexpr std::string_view SAVE_ERROR = "Error while saving: Read ERRORS-file.\n";
constexpr std::string_view LOAD_ERROR = "Error while loading: Read ERRORS-file.\n";

class SaveObjects : public ::testing::Test {
  protected:
    /// The one error line logged so far, which must begin with prefix and say more after it.
    std::string OnlyError(std::string_view prefix) {
        EXPECT_EQ(_log.Lines().size(), 1u);
        // EXPECT_EQ doesn't stop the function, so this return keeps the index below from reading
        // an empty list.
        if (_log.Lines().size() != 1) return {};
        auto line = _log.Lines()[0];
        EXPECT_EQ(line.Level, Engine::LogLevel::Error);
        EXPECT_TRUE(line.Text.starts_with(prefix)) << line.Text;
        EXPECT_GT(line.Text.size(), prefix.size());
        // substr throws when its start lies past the end, so the start is capped for a line
        // shorter than the prefix.
        return line.Text.substr(std::min(prefix.size(), line.Text.size()));
    }

    // Members are built in this order and destroyed in reverse, so the store and the log capture
    // live entirely within the runtime's lifetime.
    Engine::Runtime _world;
    Testing::SaveTestStore _prefs;
    Engine::LogCapture _log;
};

TEST_F(SaveObjects, StoresXmlUnderTheShortTypeName) {
    Progress p{3, "caf\xC3\xA9", {1, 2}, Mode::Hard};
    ZorelSave::Save("slot", p);
    const std::string xml = Engine::Serialize::ToXml(p);
    // "slot" plus "Progress" gives "slotProgress", without the namespace. Comparing the whole map
    // also proves that nothing else was written.
    EXPECT_EQ(_prefs.Entries(), (Entries{{"slotProgress", xml}}));
    EXPECT_TRUE(xml.starts_with("<?xml")) << "no byte-order mark";
    EXPECT_NE(xml.find("<Name>caf\xC3\xA9</Name>"), std::string::npos) << "UTF-8 text, not references";

    EXPECT_TRUE(ZorelSave::HasKey<Progress>("slot"));
    EXPECT_EQ(ZorelSave::Load<Progress>("slot"), p);
    // The store holds just "slotProgress", so an optional is read from the same entry as the type
    // it wraps.
    EXPECT_EQ(ZorelSave::Load<std::optional<Progress>>("slot"), std::optional<Progress>(p));
    ZorelSave::Delete<Progress>("slot");
    EXPECT_TRUE(_prefs.Entries().empty());
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SaveObjects, EnumsAndOtherTypesWithoutARowTakeTheObjectPath) {
    ZorelSave::Save("m", Mode::Hard);
    ZorelSave::Save("i", std::int8_t{-5});
    ZorelSave::Save("v", std::vector<int>{1, 2});
    auto entries = _prefs.Entries();
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries.contains("mMode"));
    // std::int8_t is an alias, so the entry carries the name of the underlying type: "i" plus
    // "signed char".
    EXPECT_TRUE(entries.contains("isigned char"));
    EXPECT_TRUE(entries.contains("vvector`1"));
    EXPECT_EQ(ZorelSave::Load<Mode>("m"), Mode::Hard);
    EXPECT_EQ(ZorelSave::Load<std::int8_t>("i"), -5);
    EXPECT_EQ(ZorelSave::Load<std::vector<int>>("v"), (std::vector<int>{1, 2}));
    // The type is part of the entry name, so "mMode" doesn't answer for an int under the same key.
    EXPECT_FALSE(ZorelSave::HasKey<int>("m"));
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SaveObjects, AllInstantiationsOfATemplateShareOneEntry) {
    ZorelSave::Save("k", Slot<int>{5});
    EXPECT_TRUE(_prefs.Entries().contains("kSlot`1"));
    EXPECT_TRUE(ZorelSave::HasKey<Slot<std::string>>("k"));
    // The name "kSlot`1" leaves out the template argument, so the 5 saved from a Slot<int> is
    // found and parsed as a double.
    EXPECT_EQ(ZorelSave::Load<Slot<double>>("k").Value, 5.0);
    ZorelSave::Save("k", Slot<std::string>{"five"});
    // The second save replaced the first under the shared name; two instantiations can't keep
    // separate values under one key.
    EXPECT_EQ(_prefs.Entries().size(), 1u);
    EXPECT_EQ(ZorelSave::Load<Slot<std::string>>("k").Value, "five");
}

TEST_F(SaveObjects, TypeWithoutDescriptionLogsAndStoresNothing) {
    ZorelSave::Save("k", NoDescription{1});
    EXPECT_TRUE(_prefs.Entries().empty());
    // With the prefix cut off, what remains starts with the exception's type name.
    std::string failure = OnlyError(SAVE_ERROR);
    EXPECT_TRUE(failure.starts_with("Engine::SerializeError: ")) << failure;
    EXPECT_NE(failure.find("SaveObjectsTest::NoDescription"), std::string::npos) << failure;

    _log.Clear();
    // Nothing was stored above, so the load returns the caller's value without an error, even
    // though the type can't be serialized.
    EXPECT_EQ(ZorelSave::Load<NoDescription>("k", NoDescription{4}).X, 4) << "absent: the caller's default";
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SaveObjects, UnreadableXmlGivesTheTypesDefaultNotTheCallers) {
    const Progress callers{9, "caller", {}, Mode::Easy};
    // Among the bad inputs are a root that is never closed, text where Level needs a number, a
    // foreign root element, and content after the root.
    for (const char* stored : {"", "<Progress><Level>1</Level>", "<Progress><Level>x</Level></Progress>",
                               "<Other/>", "\xEF\xBB\xBF<Progress/>trailing<"}) {
        SCOPED_TRACE(stored);
        _log.Clear();
        // Written straight to the preferences under the name Save would use, since Save itself
        // wouldn't produce such text.
        Engine::Preferences::SetString("kProgress", stored);
        // The caller's default serves only an absent entry. Here the entry exists, so the result
        // is Level 0 and an empty Name, not 9 and "caller".
        EXPECT_EQ(ZorelSave::Load<Progress>("k", callers), Progress{});
        EXPECT_EQ(ZorelSave::Load<std::optional<Progress>>("k", callers), std::nullopt);
        // One line for each of the two loads; the log is cleared at the top of each round.
        ASSERT_EQ(_log.Lines().size(), 2u);
        for (auto& line : _log.Lines()) {
            EXPECT_TRUE(line.Text.starts_with(std::string(LOAD_ERROR) + "Engine::SerializeError: "))
                << line.Text;
        }
    }
}

TEST_F(SaveObjects, DerivedObjectThroughItsBaseIsRefused) {
    Circle circle;
    circle.Id = 2;
    // Save sees the static type Shape while the object is a Circle; writing it as a Shape would
    // lose Radius.
    const Shape& shape = circle;
    ZorelSave::Save("s", shape);
    EXPECT_TRUE(_prefs.Entries().empty());
    std::string failure = OnlyError(SAVE_ERROR);
    EXPECT_NE(failure.find("SaveObjectsTest::Circle was not expected"), std::string::npos) << failure;

    // Through its own type it is written whole.
    _log.Clear();
    ZorelSave::Save("s", circle);
    EXPECT_EQ(ZorelSave::Load<Circle>("s").Id, 2);
    Shape plain;
    plain.Id = 3;
    // The entry name follows the type, so this Shape and the Circle before it don't share an entry
    // under "s".
    ZorelSave::Save("s", plain);
    EXPECT_EQ(ZorelSave::Load<Shape>("s").Id, 3);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SaveObjects, NullObjectLogsAndKeepsTheEarlierEntry) {
    ZorelSave::Save("k", Progress{1, "kept", {}, {}});
    // An empty optional maps to the same entry as Progress, so the failure must come before any
    // write for "kept" to survive.
    ZorelSave::Save("k", std::optional<Progress>());
    EXPECT_EQ(ZorelSave::Load<Progress>("k").Name, "kept");
    std::string failure = OnlyError(SAVE_ERROR);
    EXPECT_TRUE(failure.starts_with("std::invalid_argument: ")) << failure;
}

}  // namespace
}  // namespace Zorel::Save
