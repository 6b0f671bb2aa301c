// UI layout: the canvas scale for screens of any size and aspect, anchors, pivots, sizes and scales down
// the hierarchy, and the conversion to screen pixels (origin top-left, y down).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {
namespace {

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.Min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.Min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.Max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.Max.y, max.y, 1e-3f);
}

struct ScaleCase {
    int Width, Height;
    float Match;
    float Expected;
};

class UILayoutTest : public ::testing::Test {
  protected:
    RectTransform* AddRect(GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 position, glm::vec2 size) {
        auto* rect = go->AddComponent<RectTransform>();
        rect->AnchorMin = anchorMin;
        rect->AnchorMax = anchorMax;
        rect->Pivot = pivot;
        rect->AnchoredPosition = position;
        rect->SizeDelta = size;
        return rect;
    }
    Rect OnScreen(const GameObject* go) { return *RectTransform::ScreenRect(*go); }

    Runtime rt;
    GameObject* canvasObject = GameObject::Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
};

TEST_F(UILayoutTest, CanvasScaleMatchesWidthHeightOrABlendInLogSpace) {
    const ScaleCase cases[] = {
        {720, 1280, 0.5f, 1.0f},   // the reference
        {1080, 1920, 0.5f, 1.5f},  // same aspect, larger
        {360, 640, 0.0f, 0.5f},    // same aspect, smaller
        {1440, 1280, 0.0f, 2.0f},  // twice as wide: width decides
        {1440, 1280, 1.0f, 1.0f},  // height decides
        {1440, 1280, 0.5f, std::sqrt(2.0f)},
        {1280, 720, 0.5f, 1.0f},  // landscape: 16/9 wider, 9/16 lower, they cancel out
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.Width, c.Height);
        canvas->MatchWidthOrHeight = c.Match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.Expected, 1e-5f)
            << c.Width << "x" << c.Height << " match " << c.Match;
        EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), static_cast<float>(c.Width), 1e-2f);
        EXPECT_NEAR(canvas->Size().y * canvas->ScaleFactor(), static_cast<float>(c.Height), 1e-2f);
    }
    canvas->ReferenceResolution = {0.0f, 1280.0f};
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f) << "a reference without size lays out in pixels";
}

TEST_F(UILayoutTest, AnchoredRectFollowsItsAnchorOnAnyScreen) {
    // A 200x80 button 100 units above the bottom edge, centred.
    auto* button = GameObject::Create("Button", canvasObject);
    AddRect(button, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 100.0f}, {200.0f, 80.0f});

    ExpectRect(OnScreen(button), {260, 1100}, {460, 1180});
    Screen::SetSize(1080, 1920);
    ExpectRect(OnScreen(button), {390, 1650}, {690, 1770});
    // A wide screen keeps the button centred and at the same height above the bottom, in canvas units.
    Screen::SetSize(1280, 720);
    ExpectRect(RectTransform::Place(*button)->InCanvas(), {540, 100}, {740, 180});
}

TEST_F(UILayoutTest, StretchedRectKeepsItsMarginsAndChildrenLayOutInsideIt) {
    auto* panel = GameObject::Create("Panel", canvasObject);
    AddRect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // Top-right corner of the panel, 100x50, pivot in that corner.
    auto* badge = GameObject::Create("Badge", panel);
    AddRect(badge, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    // No RectTransform: fills its parent.
    auto* plain = GameObject::Create("Plain", panel);

    ExpectRect(RectTransform::Place(*panel)->InCanvas(), {20, 20}, {700, 1260});
    ExpectRect(RectTransform::Place(*badge)->InCanvas(), {600, 1210}, {700, 1260});
    ExpectRect(RectTransform::Place(*plain)->InCanvas(), {20, 20}, {700, 1260});
    EXPECT_EQ(panel->GetComponent<RectTransform>()->RectSize(), glm::vec2(680, 1240));

    Screen::SetSize(1280, 720);
    ExpectRect(RectTransform::Place(*panel)->InCanvas(), {20, 20}, {1260, 700});
    ExpectRect(RectTransform::Place(*badge)->InCanvas(), {1160, 650}, {1260, 700});
}

TEST_F(UILayoutTest, ScaleShrinksAnObjectAndItsChildrenAboutItsPivot) {
    auto* panel = GameObject::Create("Panel", canvasObject);
    auto* rect = AddRect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* badge = GameObject::Create("Badge", panel);
    AddRect(badge, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    panel->GetTransform().SetLocalScale(glm::vec3(0.5f));

    ExpectRect(RectTransform::Place(*panel)->InCanvas(), {180, 320}, {540, 960});
    ExpectRect(RectTransform::Place(*badge)->InCanvas(), {490, 910}, {540, 960});
    EXPECT_EQ(rect->RectSize(), glm::vec2(720, 1280)) << "the own size is before scaling";

    panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
    auto r = RectTransform::Place(*badge)->InCanvas();
    EXPECT_EQ(r.Size(), glm::vec2(0.0f)) << "scaled to nothing, it covers no point";
}

TEST_F(UILayoutTest, ObjectsOutsideACanvasHaveNoPlacement) {
    auto* loose = GameObject::Create("Loose");
    loose->AddComponent<RectTransform>();
    EXPECT_FALSE(RectTransform::Place(*loose).has_value());
    EXPECT_FALSE(RectTransform::ScreenRect(*loose).has_value());

    // A canvas nested in another is laid out as part of the outer one.
    auto* inner = GameObject::Create("Inner", canvasObject);
    AddRect(inner, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0});
    inner->AddComponent<Canvas>();
    EXPECT_EQ(Canvas::RootOf(*inner), canvas);
    ExpectRect(RectTransform::Place(*inner)->InCanvas(), {0, 0}, {360, 640});
}

}  // namespace
}  // namespace Engine::UI
