// The play-script commands click and expect-text, run through a ScriptRunner on a small canvas.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/ScriptRunner.h"
#include "engine/host/UIScriptCommands.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
namespace {

class UIScriptCommandsTest : public ::testing::Test {
  protected:
    UIScriptCommandsTest() {
        canvas->AddComponent<Canvas>();
        label->AddComponent<Text>()->SetText("Level 01");
        button = GameObject::Create("Start Button", canvas)->AddComponent<Button>();
        // Changing the label lets a later expect-text line in the same script observe that the
        // click took effect.
        button->AddListener([this] {
            ++presses;
            label->GetComponent<Text>()->SetText("Level 02");
        });
        AddUIScriptCommands(runner);
    }
    // The run's status and its error lines.
    std::pair<int, std::vector<std::string>> Run(const std::string& script) {
        // Must exist before the script runs, or its error lines would be missed.
        LogCapture log;
        std::istringstream in(script);
        int status = runner.Run(in);
        std::vector<std::string> errors;
        for (auto& line : log.Lines())
            if (line.Level == LogLevel::Error) errors.push_back(line.Text);
        return {status, errors};
    }

    // Members are initialised in this order: the runner needs rt, and the label needs the canvas
    // as its parent. The constructor body then fills in button, which has no initialiser.
    Runtime rt;
    ScriptRunner runner{rt, 1.0 / 60};
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* label = GameObject::Create("Label", canvas);
    Button* button;
    int presses = 0;
};

using Errors = std::vector<std::string>;

TEST_F(UIScriptCommandsTest, ClickRunsTheListenersAndExpectTextReadsTheLabel) {
    auto result =
        Run("expect-text Canvas/Label Level 01\n"
            "click Canvas/Start Button\n"
            "expect-text //Label Level 02 # part of the text\n"
            "expect-text //Label Level 02\n");
    EXPECT_EQ(result.second,
              (Errors{"script:3: expect-text: '//Label' reads 'Level 02', not 'Level 02 # part of the "
                      "text'"}));
    EXPECT_EQ(presses, 1);
}

TEST_F(UIScriptCommandsTest, RefusesWhatAPlayerCouldNotPress) {
    struct Case {
        const char* Script;
        std::function<void()> Setup;
        std::string Error;
    };
    // Each setup breaks one condition for the click, and exactly one error must result. The last
    // two rows show the splitting: unquoted, the path ends at the first space, giving
    // 'Canvas/Start' and leaving "Button Go" as the text.
    const Case cases[] = {
        {"click Canvas/Nothing", [] {}, "script:1: click: no object at 'Canvas/Nothing'"},
        {"click Canvas/Label", [] {}, "script:1: click: 'Canvas/Label' has no Button"},
        {"click //Start Button", [this] { canvas->SetActive(false); },
         "script:1: click: '//Start Button' is inactive"},
        {"click //Start Button", [this] { button->SetEnabled(false); },
         "script:1: click: the Button of '//Start Button' is disabled"},
        {"click //Start Button", [this] { canvas->AddComponent<CanvasGroup>()->Interactable = false; },
         "script:1: click: the Button of '//Start Button' is not interactable"},
        // A path with spaces is quoted unless it is the last argument.
        {"expect-text Canvas/Start Button Go", [] {}, "script:1: expect-text: no object at 'Canvas/Start'"},
        {"expect-text \"Canvas/Start Button\" Go", [] {},
         "script:1: expect-text: 'Canvas/Start Button' has no Text"},
    };
    // All cases share one runner and one canvas, yet each error says "script:1", so line counting
    // starts afresh with each run.
    for (const auto& c : cases) {
        c.Setup();
        auto [status, errors] = Run(c.Script);
        EXPECT_EQ(status, 1) << c.Script;
        EXPECT_EQ(errors, Errors{c.Error}) << c.Script;
        // Undoes whichever setup just ran, so that the next case meets only its own obstacle. The
        // CanvasGroup added by one case stays on the canvas, so it is made interactable again
        // rather than removed; before that case the loop finds none.
        canvas->SetActive(true);
        button->SetEnabled(true);
        for (auto* group : canvas->GetComponents<CanvasGroup>()) group->Interactable = true;
    }
    // Checked after all cases, so a refusal that logged its error but still ran the listener would
    // show up here.
    EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace Engine::UI
