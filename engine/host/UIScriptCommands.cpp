/*
 * Registers the click and expect-text play-script commands, which find an object by path in the
 * current Runtime and press its Button or compare its Text. Each handler works from the object to
 * the component and returns an error text at the first check that fails, or nothing on success.
 * Neither sends pointer events nor steps a frame.
 */
#include "engine/host/UIScriptCommands.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/host/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

void AddUIScriptCommands(ScriptRunner& runner) {
    runner.AddCommand("click", {1, 1, false, "click PATH",
                                [](const std::vector<std::string>& a) -> std::optional<std::string> {
                                    auto* go = Runtime::Current().FindByPath(a[0]);
                                    if (!go) return fmt::format("no object at '{}'", a[0]);
                                    auto* button = go->GetComponent<Button>();
                                    if (!button) return fmt::format("'{}' has no Button", a[0]);
                                    // Press() is called directly, without a pointer, so the states
                                    // that bar a click are tested here, each with its own reason.
                                    if (!go->ActiveInHierarchy())
                                        return fmt::format("'{}' is inactive", a[0]);
                                    if (!button->Enabled())
                                        return fmt::format("the Button of '{}' is disabled", a[0]);
                                    if (!button->IsInteractable())
                                        return fmt::format("the Button of '{}' is not interactable", a[0]);
                                    // A script that needs the game to move on after the click has
                                    // to follow it with frames or wait.
                                    button->Press();
                                    return std::nullopt;
                                }});
    // PATH is not the last argument, so it needs quotes when it holds spaces. TEXT loses one pair
    // of outer quotes, so a bare pair of quotes expects an empty label.
    runner.AddCommand("expect-text", {2, 2, true, "expect-text PATH TEXT",
                                      [](const std::vector<std::string>& a) -> std::optional<std::string> {
                                          auto* go = Runtime::Current().FindByPath(a[0]);
                                          if (!go) return fmt::format("no object at '{}'", a[0]);
                                          auto* text = go->GetComponent<Text>();
                                          if (!text) return fmt::format("'{}' has no Text", a[0]);
                                          if (text->GetText() != a[1])
                                              return fmt::format("'{}' reads '{}', not '{}'", a[0],
                                                                 text->GetText(), a[1]);
                                          return std::nullopt;
                                      }});
}

}  // namespace Engine::UI
