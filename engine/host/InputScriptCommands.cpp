/*
 * Registers the tap, tap-at, drag and wheel play-script commands with a ScriptRunner. Each handler
 * turns its arguments into a pixel position or offset, feeds pointer or wheel events into Input,
 * and then has the runner step the frames that consume them. Bad arguments and objects that cannot
 * be tapped come back as an error text before an event is sent, so a refused command leaves the
 * input untouched. The handlers hold the runner by reference, and the runner itself stores them.
 */
#include "engine/host/InputScriptCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/host/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

namespace Engine {

namespace {

using Result = std::optional<std::string>;

// The whole text must be a number: "12px" stops the parse before the last character and is
// refused, as is an empty text.
std::optional<float> ParseNumber(const std::string& text) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Zero is refused along with the negatives because drag divides by the count and releases the
// pointer in the last step, which must exist.
std::optional<int> ParseCount(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

glm::vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// The far edges are exclusive: on a screen 100 pixels wide, x = 99.5 is on it and x = 100 is not.
bool OnScreen(glm::vec2 p) {
    auto s = ScreenSize();
    return p.x >= 0.0f && p.y >= 0.0f && p.x < s.x && p.y < s.y;
}

// Down and up both reach Input before the frame runs, so that one frame sees a complete press at a
// single point.
void Tap(ScriptRunner& runner, glm::vec2 point) {
    Input::PointerDown(0, point);
    Input::PointerUp(0, point);
    runner.StepFrame();
}

}  // namespace

// The checks run in order and `why` gets the first one that fails; it may be null, and it is left
// alone on success.
std::optional<glm::vec2> ScreenPointOfObject(const GameObject& object, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<glm::vec2> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!object.ActiveInHierarchy()) return fail("it is inactive");
    std::optional<glm::vec2> point;
    if (object.GetComponent<UI::RectTransform>()) {
        point = UI::UIInput::ScreenPointOf(object);
        if (!point) return fail("its UI rectangle is not on a canvas");
    } else {
        auto* camera = ActiveCamera();
        if (!camera) return fail("no camera is active");
        const auto& t = object.GetTransform();
        auto* box = object.GetComponent<BoxCollider>();
        // The box centre is relative to the object, so it goes through the transform first;
        // Position() is used as it is.
        glm::vec3 centre = box ? t.TransformPoint(box->Center) : t.Position();
        point = WorldToScreenPoint(*camera, centre, ScreenSize());
        if (!point) return fail("it is behind the camera");
    }
    if (!OnScreen(*point))
        return fail(fmt::format("it is off the screen, at {:.0f} {:.0f}", point->x, point->y));
    return point;
}

void AddInputScriptCommands(ScriptRunner& runner) {
    runner.AddCommand("tap",
                      {1, 1, false, "tap PATH", [&runner](const std::vector<std::string>& a) -> Result {
                           auto* object = Runtime::Current().FindByPath(a[0]);
                           if (!object) return fmt::format("no object at '{}'", a[0]);
                           std::string why;
                           auto point = ScreenPointOfObject(*object, &why);
                           if (!point) return fmt::format("cannot tap '{}': {}", a[0], why);
                           Tap(runner, *point);
                           return std::nullopt;
                       }});
    runner.AddCommand("tap-at",
                      {2, 2, false, "tap-at X Y", [&runner](const std::vector<std::string>& a) -> Result {
                           auto x = ParseNumber(a[0]);
                           auto y = ParseNumber(a[1]);
                           if (!x || !y) return fmt::format("'{} {}' is not a pixel position", a[0], a[1]);
                           // Unlike tap, this makes no check against the screen size: the position
                           // goes to Input as written.
                           Tap(runner, {*x, *y});
                           return std::nullopt;
                       }});
    runner.AddCommand(
        "drag", {2, 3, false, "drag DX DY [FRAMES]", [&runner](const std::vector<std::string>& a) -> Result {
                     auto dx = ParseNumber(a[0]);
                     auto dy = ParseNumber(a[1]);
                     if (!dx || !dy) return fmt::format("'{} {}' is not a pixel offset", a[0], a[1]);
                     // The default of 10 cannot fail, so the error below is reached with three
                     // arguments and may read a[2].
                     auto frames = a.size() == 3 ? ParseCount(a[2]) : std::optional<int>(10);
                     if (!frames) return fmt::format("'{}' is not a frame count of 1 or more", a[2]);
                     glm::vec2 start = ScreenSize() * 0.5f;
                     glm::vec2 delta(*dx, *dy);
                     Input::PointerDown(0, start);
                     for (int i = 1; i <= *frames; ++i) {
                         // Each position is worked out from the start rather than added to the one
                         // before, so rounding does not build up: "drag 200 0 4" visits offsets
                         // 50, 100, 150 and 200.
                         glm::vec2 at = start + delta * (static_cast<float>(i) / static_cast<float>(*frames));
                         Input::PointerMove(0, at);
                         if (i == *frames) Input::PointerUp(0, at);
                         runner.StepFrame();
                     }
                     return std::nullopt;
                 }});
    runner.AddCommand(
        "wheel", {1, 3, false, "wheel STEPS [X Y]", [&runner](const std::vector<std::string>& a) -> Result {
                      auto steps = ParseNumber(a[0]);
                      if (!steps) return fmt::format("'{}' is not a number of wheel steps", a[0]);
                      glm::vec2 at = ScreenSize() * 0.5f;
                      if (a.size() == 3) {
                          auto x = ParseNumber(a[1]);
                          auto y = ParseNumber(a[2]);
                          if (!x || !y) return fmt::format("'{} {}' is not a pixel position", a[1], a[2]);
                          at = {*x, *y};
                      } else if (a.size() != 1) {
                          // Two arguments pass the runner's count of 1 to 3, but an X without a Y
                          // is no position.
                          return "wheel takes STEPS, or STEPS X Y";
                      }
                      Input::Wheel(*steps, at);
                      runner.StepFrame();
                      return std::nullopt;
                  }});
}

}  // namespace Engine
