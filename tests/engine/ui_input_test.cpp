// Hit testing and taps on the UI: topmost first across canvases and siblings, what counts as a target,
// canvas groups, bubbling from a graphic to its button, and the order and isolation of click listeners.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"

namespace Engine::UI {
namespace {

class UIInputTest : public ::testing::Test {
  protected:
    // A square of `size` canvas units centred on (x, y) of the canvas (y up), with an image.
    GameObject* Square(GameObject* parent, const char* name, glm::vec2 at, float size) {
        auto* go = GameObject::Create(name, parent);
        auto* rect = go->AddComponent<RectTransform>();
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->AnchoredPosition = at;
        rect->SizeDelta = {size, size};
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(GameObject* go, std::string name) {
        auto* b = go->AddComponent<Button>();
        b->AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    GameObject* NewCanvas(const char* name, int order) {
        auto* go = GameObject::Create(name);
        go->AddComponent<Canvas>()->SortingOrder = order;
        return go;
    }
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<std::string> out;
        for (auto* g : UIInput::RaycastAll(p)) out.push_back(g->Name());
        return out;
    }
    // Canvas (100, 100) is screen pixel (100, 1180) on the 720x1280 reference screen.
    static glm::vec2 Screen(float x, float y) { return {x, 1280.0f - y}; }

    Runtime rt;
    GameObject* canvas = NewCanvas("Canvas", 0);
    std::vector<std::string> pressed;
};

TEST_F(UIInputTest, HitsAreTopmostFirstAcrossSiblingsAndCanvases) {
    Square(canvas, "Back", {100, 100}, 100);
    Square(canvas, "Front", {120, 100}, 100);
    auto* overlay = NewCanvas("Overlay", 5);
    Square(overlay, "Popup", {100, 100}, 40);
    // Created after the overlay but sorted below it.
    auto* under = NewCanvas("Under", -1);
    Square(under, "Floor", {100, 100}, 400);

    EXPECT_EQ(HitNames(Screen(100, 100)), (std::vector<std::string>{"Popup", "Front", "Back", "Floor"}));
    EXPECT_EQ(HitNames(Screen(60, 100)), (std::vector<std::string>{"Back", "Floor"}));
    EXPECT_EQ(HitNames(Screen(600, 1000)), std::vector<std::string>{});
    EXPECT_TRUE(UIInput::IsPointerOverUI(Screen(60, 100)));
    EXPECT_FALSE(UIInput::IsPointerOverUI(Screen(600, 1000)));
    EXPECT_EQ(*UIInput::ScreenPointOf(*canvas->Find("Front")), Screen(120, 100));
}

TEST_F(UIInputTest, OnlyActiveEnabledTargetsOutsideBlockingGroupsAreHit) {
    auto* inactive = Square(canvas, "Inactive", {100, 100}, 100);
    inactive->SetActive(false);
    Square(canvas, "Disabled", {100, 100}, 100)->GetComponent<Image>()->SetEnabled(false);
    Square(canvas, "NoTarget", {100, 100}, 100)->GetComponent<Image>()->RaycastTarget = false;
    auto* group = Square(canvas, "Group", {100, 100}, 300);
    Square(group, "InGroup", {0, 0}, 100);  // anchored to the group's lower-left corner
    auto* cg = group->AddComponent<CanvasGroup>();
    cg->BlocksRaycasts = false;
    Square(canvas, "Hidden", {400, 400}, 100)->GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto* off = NewCanvas("Off", 9);
    Square(off, "OnOff", {400, 400}, 100);
    off->GetComponent<Canvas>()->SetEnabled(false);

    EXPECT_TRUE(HitNames(Screen(100, 100)).empty()) << "a group that does not block lets the pointer through";
    EXPECT_TRUE(HitNames(Screen(400, 400)).empty())
        << "a rect scaled to nothing covers no point, nor a disabled canvas";
    cg->BlocksRaycasts = true;
    cg->Alpha = 0.0f;  // invisible but still blocking, as groups are
    EXPECT_EQ(HitNames(Screen(100, 100)), (std::vector<std::string>{"Group"}));
    EXPECT_EQ(HitNames(Screen(-75, -75)), (std::vector<std::string>{"InGroup"}))
        << "children may lie outside";
    cg->BlocksRaycasts = false;
    cg->SetEnabled(false);
    EXPECT_EQ(HitNames(Screen(-75, -75)), (std::vector<std::string>{"InGroup"}))
        << "a disabled group does nothing";
}

TEST_F(UIInputTest, ATapPressesTheNearestInteractableButtonAtOrAboveTheTopmostHit) {
    auto* buttonObject = Square(canvas, "Button", {100, 100}, 100);
    auto* button = MakeButton(buttonObject, "button");
    auto* label = GameObject::Create("Label", buttonObject);
    label->AddComponent<Text>()->SetText("Go");

    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    EXPECT_EQ(UIInput::ButtonAt(Screen(100, 100)), button);
    EXPECT_EQ(pressed, (std::vector<std::string>{"button"})) << "the label's hit goes up to its button";
    EXPECT_FALSE(UIInput::Tap(Screen(400, 400))) << "a miss is for the 3D scene";

    // Not interactable: the tap still belongs to the UI but presses nothing.
    pressed.clear();
    auto* group = buttonObject->AddComponent<CanvasGroup>();
    group->Interactable = false;
    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    group->Interactable = true;
    button->Interactable = false;
    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    EXPECT_TRUE(pressed.empty());

    // A disabled button passes the tap to one further up.
    button->Interactable = true;
    button->SetEnabled(false);
    MakeButton(canvas, "canvas");
    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    EXPECT_EQ(pressed, (std::vector<std::string>{"canvas"}));

    // A button covered by another graphic is not reached.
    pressed.clear();
    button->SetEnabled(true);
    Square(canvas, "Cover", {100, 100}, 20);
    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    EXPECT_EQ(pressed, (std::vector<std::string>{"canvas"}));
}

TEST_F(UIInputTest, AButtonThatPassesTapsThroughIsPressedAndLeavesTheTapToTheScene) {
    auto* start = MakeButton(Square(canvas, "Start", {100, 100}, 100), "start");
    start->PassTapThrough = true;
    EXPECT_FALSE(UIInput::Tap(Screen(100, 100))) << "the scene gets the tap too";
    EXPECT_EQ(pressed, (std::vector<std::string>{"start"}));

    // Not pressed, it keeps the tap like any button: a tap that starts nothing plays nothing either.
    start->Interactable = false;
    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    start->Interactable = true;
    // Covered by an ordinary button, that one takes the tap.
    MakeButton(Square(canvas, "Over", {100, 100}, 40), "over");
    EXPECT_TRUE(UIInput::Tap(Screen(100, 100)));
    EXPECT_EQ(pressed, (std::vector<std::string>{"start", "over"}));
}

TEST_F(UIInputTest, ListenersRunInOrderAndAFailingOneDoesNotStopTheOthers) {
    auto* button = MakeButton(Square(canvas, "Button", {100, 100}, 100), "first");
    button->AddListener([] { throw std::runtime_error("boom"); });
    auto third = button->AddListener([this] { pressed.push_back("third"); });
    // A listener that adds another: the new one runs from the next press on.
    button->AddListener([this, button] {
        pressed.push_back("fourth");
        button->AddListener([this] { pressed.push_back("late"); });
    });

    LogCapture log;
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "third", "fourth"}));
    EXPECT_TRUE(log.Contains("A click listener of Button failed: boom"));

    pressed.clear();
    EXPECT_TRUE(button->RemoveListener(third));
    EXPECT_FALSE(button->RemoveListener(third));
    button->Press();
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "fourth", "late"}));

    pressed.clear();
    button->RemoveAllListeners();
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(button->Press()) << "an inactive button cannot be pressed";
    button->GetGameObject().SetActive(true);
    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace Engine::UI
