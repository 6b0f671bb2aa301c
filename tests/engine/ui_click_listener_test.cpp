// Click listeners authored in scene files: checked when the scene loads, looked up again at every click
// (so a persistent button reaches the current scene's object after a reload), and methods found on
// described bases with their overrides.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/MethodRegistry.h"
#include "engine/scene_io/SceneError.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/ui/Button.h"

namespace Engine::UI {
namespace {

namespace fs = std::filesystem;

// Counter's methods have no link to the fixture, so they report through this pointer.
// ClickListenerTest points it at its own list; elsewhere it is null and a Bump or Greet would
// dereference null. BadListenerTest leaves it null, since it never presses a button.
std::vector<std::string>* gCalls = nullptr;

class Counter : public Component {
  public:
    std::string Label;
    void Bump() { gCalls->push_back(Label + ".Bump"); }
    // Virtual because only this base version is registered below: a call through Counter's Greet
    // must still land in LoudCounter's override.
    virtual void Greet() { gCalls->push_back(Label + ".Greet"); }
    BOOST_DESCRIBE_CLASS(Counter, (Component), (Label), (), ())
};
ZOREL_REGISTER_COMPONENT(Counter);
ZOREL_REGISTER_METHOD(Counter, Bump);
ZOREL_REGISTER_METHOD(Counter, Greet);

class LoudCounter : public Counter {
  public:
    void Greet() override { gCalls->push_back(Label + ".LoudGreet"); }
    // Naming Counter as the described base is what ties this class to Label, Bump and Greet. It
    // registers no method of its own, yet the scenes set its Label and ask a LoudCounter for
    // Greet.
    BOOST_DESCRIBE_CLASS(LoudCounter, (Counter), (), (), ())
};
ZOREL_REGISTER_COMPONENT(LoudCounter);

// Has no registered methods, so it serves both as an object lacking a Counter and as a type whose
// method list is empty.
class Bystander : public Component {};
ZOREL_REGISTER_COMPONENT(Bystander);

class ContentDir {
  public:
    ContentDir() {
        static int counter = 0;
        // The process id separates test processes running side by side and the counter separates
        // directories within one process: the first two in process 4711 end in "_4711_0" and
        // "_4711_1".
        dir = fs::temp_directory_path() /
              ("zorel_ui_listeners_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left; a path that does not
        // exist is no error here.
        fs::remove_all(dir);
    }
    ~ContentDir() { fs::remove_all(dir); }
    void Write(const std::string& relative, const std::string& text) {
        // The constructor does not create the directory, so the first Write does: for "a.json" the
        // parent path is dir itself.
        fs::create_directories((dir / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // SceneLibrary reads it.
        std::ofstream(dir / relative) << text;
    }
    fs::path dir;
};

// A scene with a button whose listener is `listener`, a Counter "Controller", a LoudCounter "Loud" and a
// Bystander "Other".
std::string SceneWith(const std::string& listener, const std::string& label = "one") {
    // The listener text goes into the OnClick array as it is, so it may be several objects
    // separated by commas, or not an object at all. Canvas must stay the first object and Button
    // its first child, because BadListenerTest expects errors under
    // /objects/0/children/0/components/0.
    return R"({"objects": [
      {"name": "Canvas", "children": [{"name": "Button", "components": [{"type": "Button", "fields": {"OnClick": [)" +
           listener + R"(]}}]}]},
      {"name": "Controller", "components": [{"type": "Counter", "fields": {"Label": ")" +
           label + R"("}}]},
      {"name": "Loud", "components": [{"type": "LoudCounter", "fields": {"Label": "loud"}}]},
      {"name": "Other", "components": [{"type": "Bystander"}]}]})";
}

class ClickListenerTest : public ::testing::Test {
  protected:
    ClickListenerTest() { gCalls = &calls; }
    // Runs before the member calls is destroyed, so the pointer never outlives the list.
    ~ClickListenerTest() override { gCalls = nullptr; }

    std::vector<std::string> calls;
    ContentDir content;
};

TEST_F(ClickListenerTest, APersistentButtonReachesTheCurrentScenesObjectAfterAReload) {
    content.Write("build.json", R"({"scenes": ["a.json", "b.json"]})");
    content.Write("a.json", SceneWith(R"({"object": "Controller", "component": "Counter", "method": "Bump"},
                                         {"object": "Loud", "component": "LoudCounter", "method": "Greet"},
                                         {"object": "Loud", "component": "Counter", "method": "Bump"})"));
    content.Write("b.json", R"({"objects": [{"name": "Controller", "components": [
                                 {"type": "Bystander"}, {"type": "Counter", "fields": {"Label": "two"}}]}]})");
    Runtime world;
    SceneLibrary library(content.dir);
    {
        // The inner block destroys this Runtime before the library it was given a pointer to.
        Runtime rt;
        rt.SetSceneSource(&library);
        rt.LoadSceneNow(0);
        // Keeps Canvas and its child alive through the second load; without it the button pointer
        // below would dangle.
        rt.DontDestroyOnLoad(*rt.FindByPath("Canvas"));
        auto* button = rt.FindByPath("Canvas/Button")->GetComponent<Button>();
        ASSERT_TRUE(button->Press());
        EXPECT_EQ(calls, (std::vector<std::string>{"one.Bump", "loud.LoudGreet", "loud.Bump"}))
            << "a method registered on a base runs its override, and a base type finds the derived component";

        calls.clear();
        // In b.json the Counter sits behind a Bystander and is labelled "two", so "two.Bump"
        // proves a fresh lookup by type. Loud is absent there, so the other two listeners only
        // log, and Press still returns true.
        rt.LoadSceneNow(1);
        LogCapture log;
        ASSERT_TRUE(button->Press());
        EXPECT_EQ(calls, (std::vector<std::string>{"two.Bump"}));
        EXPECT_TRUE(log.Contains("A click listener found no LoudCounter at 'Loud' to call Greet on"));
        EXPECT_TRUE(log.Contains("A click listener found no Counter at 'Loud' to call Bump on"));
    }
}

struct BadListener {
    const char* What;
    std::string Listener;
    std::string Message;  // after "file: /objects/0/children/0/components/0/fields/OnClick/0"
};

class BadListenerTest : public ::testing::TestWithParam<BadListener> {};

TEST_P(BadListenerTest, IsRefusedWhenTheSceneLoads) {
    const auto& c = GetParam();
    ContentDir content;
    content.Write("build.json", R"({"scenes": ["s.json"]})");
    content.Write("s.json", SceneWith(c.Listener));
    std::string expected = (content.dir / "s.json").string() +
                           ": /objects/0/children/0/components/0/fields/OnClick/0" + c.Message;
    try {
        // The SceneLibrary constructor itself must throw, with no scene loaded into the Runtime;
        // reaching the line after it is the failure.
        Runtime world;
        SceneLibrary library(content.dir);
        ADD_FAILURE() << "accepted; expected " << expected;
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
}

// Each message starts with the key at fault, such as "/method", or directly with a colon when the
// entry as a whole is wrong. The text is compared in full, so rewording an error means editing its
// row.
const BadListener kBadListeners[] = {
    {"unknown object", R"({"object": "Nowhere", "component": "Counter", "method": "Bump"})",
     "/object: no object at 'Nowhere'"},
    {"unknown type", R"({"object": "Controller", "component": "Conter", "method": "Bump"})",
     "/component: unknown component type 'Conter'"},
    {"object without the component", R"({"object": "Other", "component": "Counter", "method": "Bump"})",
     ": 'Other' has no Counter"},
    {"unknown method", R"({"object": "Controller", "component": "Counter", "method": "Bunp"})",
     "/method: Counter has no method 'Bunp' that a button can call (methods: Bump, Greet)"},
    {"type without methods", R"({"object": "Other", "component": "Bystander", "method": "Bump"})",
     "/method: Bystander has no method 'Bump' that a button can call (it has none)"},
    {"missing method", R"({"object": "Controller", "component": "Counter"})",
     "/method: expected a method name, got null"},
    {"misspelt key", R"({"object": "Controller", "component": "Counter", "method": "Bump", "args": 1})",
     "/args: unknown key 'args' (expected object, component, method)"},
    {"a bare string", R"("Controller.Bump")",
     ": expected {\"object\": path, \"component\": type, \"method\": name}, got a string"},
};

INSTANTIATE_TEST_SUITE_P(UI, BadListenerTest, ::testing::ValuesIn(kBadListeners), [](const auto& test) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names, so "unknown object"
    // becomes "unknown_object". Names must also be unique: two descriptions differing only in
    // punctuation would clash. The cast is needed because isalnum is undefined for negative char
    // values.
    for (const char* p = test.param.What; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
}  // namespace Engine::UI
