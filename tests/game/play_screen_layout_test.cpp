// The play screen at the sizes people hold, in both orientations, for every level's first frame: no two
// visible UI elements overlap (an element and its own children aside), none leaves the screen or its
// safe area, every cube in play lies inside the screen with a margin, and the title and the pre-game hint
// are gone once play starts. Worked out headless, from the layout alone.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/puzzle/CameraFraming.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/ManualRotate.h"
#include "game/puzzle/PlayScreenLayout.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

struct ScreenCase {
    int Width, Height;
    float PixelRatio;
    Engine::ScreenInsets SafeArea;
};

std::string Name(const ScreenCase& s) {
    return fmt::format("{}x{}@{}", s.Width, s.Height, s.PixelRatio);
}

void PrintTo(const ScreenCase& s, std::ostream* os) {
    *os << Name(s);
}

// The player's view over the frame, as the wheel (zooming about a point, given as fractions of the screen)
// and a panning pointer (density-independent pixels) leave it.
struct ViewCase {
    const char* Name;
    float Zoom;
    glm::vec2 About;
    glm::vec2 PanDp;
};

const ViewCase VIEWS[] = {
    {"zoomed in all the way at the upper left", 100.0f, {0.05f, 0.1f}, {0, 0}},
    {"zoomed in all the way at the lower right", 100.0f, {0.95f, 0.9f}, {0, 0}},
    {"zoomed in and panned far right and down", 2.0f, {0.5f, 0.5f}, {4000, 4000}},
    {"zoomed in a little and panned far up", 1.3f, {0.5f, 0.5f}, {0, -4000}},
    {"panned far left unzoomed", 1.0f, {0.5f, 0.5f}, {-4000, 0}},
};

// Rounding of the printed rectangles aside, edges may touch.
constexpr float TOLERANCE = 0.5f;
// What a cube keeps free from the screen's edges, in density-independent pixels.
constexpr float CUBE_MARGIN_DP = 4.0f;
// The smallest target a thumb hits reliably.
constexpr float TAP_SIZE_DP = 44.0f;

bool Overlap(const LayoutEntry& a, const LayoutEntry& b) {
    return std::min(a.Max.x, b.Max.x) - std::max(a.Min.x, b.Min.x) > TOLERANCE &&
           std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y) > TOLERANCE;
}

bool Nested(const std::string& a, const std::string& b) {
    return a.starts_with(b + "/") || b.starts_with(a + "/");
}

std::string Describe(const LayoutEntry& e) {
    return fmt::format("{} [{:.0f} {:.0f} {:.0f} {:.0f}]", e.Path, e.Min.x, e.Min.y, e.Max.x, e.Max.y);
}

class PlayScreenLayoutTest : public PlayFixture, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    PlayScreenLayoutTest() : PlayFixture(ZOREL_CONTENT_DIR) {}

    // Zoomed in as far as the zoom goes, the middle cube of the level is at least a thumb's width.
    void CheckZoomReachesTapSize(const std::string& when) {
        auto* camera = Engine::ActiveCamera();
        ASSERT_NE(camera, nullptr);
        camera->Zoom = Engine::Input::Settings().MaxZoom;
        std::vector<float> widths;
        for (auto& e : PlayScreenLayout())
            if (e.Kind == "cube") widths.push_back(e.Max.x - e.Min.x);
        Engine::ResetView(*camera);
        ASSERT_FALSE(widths.empty());
        const auto middle = widths.begin() + std::ssize(widths) / 2;
        std::nth_element(widths.begin(), middle, widths.end());
        EXPECT_GE(widths[widths.size() / 2] / GetParam().PixelRatio, TAP_SIZE_DP) << when << ": zoomed in";
    }

    void CheckScreen(const std::string& when) { CheckScreenAt(GetParam(), when); }

    /// `cubesOnScreen`: every cube inside the screen too (not so when zoomed in). `uiApart`: no two UI
    /// elements overlap.
    static void CheckScreenAt(const ScreenCase& s, const std::string& when, bool cubesOnScreen = true,
                              bool uiApart = true) {
        auto layout = PlayScreenLayout();
        std::vector<LayoutEntry> ui, cubes;
        for (auto& e : layout) {
            // Zoomed in, cubes may pass under the HUD, and the lock over the waiting cube rides on it.
            if (!cubesOnScreen && e.Path == "Tutorial/Lock") continue;
            (e.Kind == "ui" ? ui : cubes).push_back(e);
        }
        ASSERT_FALSE(ui.empty()) << when;
        ASSERT_FALSE(cubes.empty()) << when;
        auto w = static_cast<float>(s.Width), h = static_cast<float>(s.Height);
        for (auto& e : ui) {
            EXPECT_TRUE(e.Min.x >= s.SafeArea.Left - TOLERANCE && e.Min.y >= s.SafeArea.Top - TOLERANCE &&
                        e.Max.x <= w - s.SafeArea.Right + TOLERANCE &&
                        e.Max.y <= h - s.SafeArea.Bottom + TOLERANCE)
                << when << ": " << Describe(e) << " leaves the safe area of the screen";
        }
        for (std::size_t i = 0; uiApart && i < ui.size(); ++i) {
            for (std::size_t k = i + 1; k < ui.size(); ++k) {
                if (Nested(ui[i].Path, ui[k].Path)) continue;
                EXPECT_FALSE(Overlap(ui[i], ui[k]))
                    << when << ": " << Describe(ui[i]) << " overlaps " << Describe(ui[k]);
            }
        }
        float margin = CUBE_MARGIN_DP * s.PixelRatio;
        if (!cubesOnScreen) return;
        for (auto& e : cubes)
            EXPECT_TRUE(e.Min.x >= margin && e.Min.y >= margin && e.Max.x <= w - margin &&
                        e.Max.y <= h - margin)
                << when << ": " << Describe(e) << " is cut off";
        // In the view the level starts in, no cube lies under the HUD, the bar or the pre-game panel's
        // labels and buttons (a tap there would reach the button, and the label would hide the cube).
        // The tutorial's lock and arrows ride on their cubes.
        for (auto& c : cubes)
            for (auto& e : ui) {
                if (e.Path.starts_with("Tutorial/Lock") || e.Path.starts_with("Tutorial/Arrow")) continue;
                EXPECT_FALSE(Overlap(c, e)) << when << ": " << Describe(c) << " lies under " << Describe(e);
            }
    }

    /// Framed for the start, the arrangement's projected box (every cube of it, in play or waiting) fills
    /// the play area less its margin along one axis at least.
    static void CheckFillsThePlayArea(const std::string& when) {
        auto* camera = Engine::ActiveCamera();
        ASSERT_NE(camera, nullptr);
        auto* framing = camera->GetGameObject().GetComponent<CameraFraming>();
        ASSERT_NE(framing, nullptr);
        ASSERT_TRUE(framing->arrangement);
        glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                         static_cast<float>(Engine::Screen::Height()));
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (std::size_t i = 0; i < framing->arrangement->ChildCount(); ++i)
            if (auto box = Engine::ScreenBoundsOf(*camera, *framing->arrangement->Child(i), screen)) {
                lo = glm::min(lo, box->Min);
                hi = glm::max(hi, box->Max);
            }
        // Upright, the play area's sides run along the screen's, with nothing of the HUD beyond: no margin
        // there, and the margin against the HUD's rows above and below. Turned, against its columns.
        auto area = framing->Area();
        auto inner = framing->Inner();
        glm::vec2 margin = area.Size() * framing->Margin;
        bool upright = screen.y > screen.x;
        EXPECT_NEAR(inner.Min.x - area.Min.x, upright ? 0.0f : margin.x, 0.01f) << when;
        EXPECT_NEAR(area.Max.x - inner.Max.x, upright ? 0.0f : margin.x, 0.01f) << when;
        if (upright) {
            EXPECT_NEAR(inner.Min.y - area.Min.y, margin.y, 0.01f) << when;
            EXPECT_NEAR(area.Max.y - inner.Max.y, margin.y, 0.01f) << when;
        }
        glm::vec2 fill = (hi - lo) / inner.Size();
        EXPECT_GT(std::max(fill.x, fill.y), 0.95f)
            << when << ": the cubes fill " << fill.x << " of the play area's width and " << fill.y
            << " of its height, less the margins";
        // Nor do they leave the area less its margins (a pixel for rounding). The drawn cube is a little
        // smaller than the cell framed, so the fill falls short of the whole by a few hundredths.
        EXPECT_TRUE(lo.x >= inner.Min.x - 1.0f && lo.y >= inner.Min.y - 1.0f && hi.x <= inner.Max.x + 1.0f &&
                    hi.y <= inner.Max.y + 1.0f)
            << when << ": the cubes span " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
    }
    /// Zooms and pans as the player would, through the input layer, then a frame.
    void MoveViewAs(const ViewCase& v) {
        glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                         static_cast<float>(Engine::Screen::Height()));
        if (v.Zoom != 1.0f)
            Engine::Input::Wheel(std::log(v.Zoom) / std::log(Engine::Input::Settings().WheelZoomPerStep),
                                 v.About * screen);
        Frames(1);
        if (v.PanDp != glm::vec2(0.0f)) {
            glm::vec2 from = screen * 0.5f;
            Engine::Input::PointerDown(Engine::PAN_MOUSE_ID, from, true);
            Engine::Input::PointerMove(Engine::PAN_MOUSE_ID, from + v.PanDp * Engine::Screen::PixelRatio());
            Engine::Input::PointerUp(Engine::PAN_MOUSE_ID, from + v.PanDp * Engine::Screen::PixelRatio());
        }
        Frames(1);
    }

    /// However zoomed and panned, the arrangement stays in the play area along each axis: over its middle,
    /// past its edges by no more than the zoom has grown it where it fits, and leaving no more of it bare
    /// than it exceeds it by and has grown where it is larger. The HUD is as it was.
    static void CheckViewHeld(const std::string& when) {
        auto layout = PlayScreenLayout();
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (auto& e : layout) {
            if (e.Kind != "cube") continue;
            lo = glm::min(lo, e.Min);
            hi = glm::max(hi, e.Max);
        }
        ASSERT_LT(lo.x, hi.x) << when << ": no cube is seen";
        auto* camera = Engine::ActiveCamera();
        auto* framing = camera->GetGameObject().GetComponent<CameraFraming>();
        ASSERT_NE(framing, nullptr);
        auto area = framing->Area();
        for (int axis = 0; axis < 2; ++axis) {
            float a0 = area.Min[axis], a1 = area.Max[axis];
            float middle = (a0 + a1) * 0.5f, width = hi[axis] - lo[axis], span = a1 - a0;
            float grown = width - width / camera->Zoom;
            bool overTheMiddle = lo[axis] <= middle + TOLERANCE && hi[axis] >= middle - TOLERANCE;
            bool held = width <= span
                            ? lo[axis] >= a0 - grown - TOLERANCE && hi[axis] <= a1 + grown + TOLERANCE
                            : lo[axis] - a0 <= width - span + grown + TOLERANCE &&
                                  a1 - hi[axis] <= width - span + grown + TOLERANCE;
            EXPECT_TRUE(overTheMiddle && held)
                << when << ": the cubes span " << lo[axis] << ".." << hi[axis] << " along "
                << "xy"[axis] << ", the play area " << a0 << ".." << a1 << ", zoom " << camera->Zoom;
        }
    }

    /// Level `level` as the game opens it after a win or a restart: the scene loaded again, then the
    /// pre-game panel (the banner, its stars and the daily button) shown in full.
    void OpenLevel(int level) {
        SaveController::SetLevelTotal(level);
        GameController::ReloadLevel();
        for (int i = 0; i < 1000 && !(Object("//TapToStart")->ActiveInHierarchy() && Controller() &&
                                      !Controller()->CubeList.empty());
             ++i)
            Frames(1);
        Seconds(0.5);  // the panel's show
    }

    /// The boot scene on a screen of this shape, two frames in.
    void BootAt(const ScreenCase& s) {
        rt.LoadSceneNow(0);
        Engine::Screen::SetSize(s.Width, s.Height);
        Engine::Screen::SetPixelRatio(s.PixelRatio);
        Engine::Screen::SetSafeArea(s.SafeArea);
        Frames(2);
    }
};

TEST_P(PlayScreenLayoutTest, EveryLevelFitsAndTheTitleLeavesAtTheStart) {
    const auto& s = GetParam();
    BootAt(s);
    auto count = static_cast<int>(Controller()->Levels().size());
    for (int level = 1; level <= count; ++level) {
        // LevelTotal k plays level k; the count itself plays the last level.
        OpenLevel(level);
        auto when = fmt::format("level {} at {}", level, Name(s));
        CheckScreen(when + " before the start");
        CheckFillsThePlayArea(when);
        Controller()->GameStarted();
        Frames(1);
        for (auto& e : PlayScreenLayout())
            EXPECT_FALSE(e.Path.starts_with("Canvas/PreGamePanel/TapToStart/Title") ||
                         e.Path.starts_with("Canvas/PreGamePanel/TapToStart/Hint"))
                << when << ": " << e.Path << " is still shown in play";
        CheckScreen(when + " in play");
        if (s.Width == static_cast<int>(390 * s.PixelRatio)) CheckZoomReachesTapSize(when);
    }
}

// The next level, after Continue has reloaded the game scene: framed in the play area as the first was,
// clear of the HUD (the scene's own copy of the persistent canvas, which its rig was pointed at, is gone).
TEST_P(PlayScreenLayoutTest, TheLevelAfterAWinIsFramedInThePlayAreaToo) {
    const auto& s = GetParam();
    SaveController::SetLevelTotal(2);
    BootAt(s);
    Controller()->GameStarted();
    for (int i = 0; i < 1000 && !Controller()->CubeList.empty(); ++i) {
        if (auto* free = Hint::FirstFree(Controller()->CubeList)) free->Select();
        Frames(8);
    }
    ASSERT_TRUE(Controller()->CubeList.empty());
    for (int i = 0; i < 1000 && !Object("//WinPanel")->ActiveInHierarchy(); ++i) Frames(1);
    ASSERT_TRUE(Object("//ContinueButton")->GetComponent<Engine::UI::Button>()->Press());
    for (int i = 0; i < 1000 && !(Object("//TapToStart")->ActiveInHierarchy() && Controller() &&
                                  !Controller()->CubeList.empty());
         ++i)
        Frames(1);
    Seconds(3.0);  // the coins of the win have reached the gold counter, which has stopped bouncing
    auto when = fmt::format("level 3 after a win at {}", Name(s));
    // The cubes against the HUD: the UI's own layout after a win is the subject of the panels' tests.
    CheckScreenAt(s, when, true, false);
    CheckFillsThePlayArea(when);
}

// A resized window or a turned phone: the next frame lays the HUD out for the new shape and frames the
// level again, with nothing to notify.
TEST_P(PlayScreenLayoutTest, TurningTheScreenLaysItOutAgain) {
    const auto& s = GetParam();
    BootAt(s);
    Controller()->GameStarted();
    Frames(1);
    // A turned phone's safe area is the platform's to report afresh (a notch moves to a side, a home bar
    // to another edge); the table's notched phones are checked in both orientations above.
    ScreenCase turned{s.Height, s.Width, s.PixelRatio, {}};
    Engine::Screen::SetSize(turned.Width, turned.Height);
    Engine::Screen::SetSafeArea(turned.SafeArea);
    Frames(1);
    CheckScreenAt(turned, "turned from " + Name(s));
}

// Upright, the hint and the restart sit in a bar along the bottom, where a thumb reaches; the level label,
// the gold and the toggles stay at the top. Turned, the side columns keep them all at the top.
TEST_P(PlayScreenLayoutTest, HintAndRestartAreInReachOfAThumbUpright) {
    const auto& s = GetParam();
    BootAt(s);
    Controller()->GameStarted();
    Frames(1);
    auto rectOf = [](const std::string& path) -> std::optional<LayoutEntry> {
        for (auto& e : PlayScreenLayout())
            if (e.Path == path) return e;
        return std::nullopt;
    };
    float bottom = static_cast<float>(s.Height) - s.SafeArea.Bottom;
    float dp = Object("Canvas")->GetComponent<Engine::UI::Canvas>()->ScaleFactor();
    bool upright = s.Height > s.Width;
    for (const char* path : {"Canvas/InGamePanel/HintButton", "Canvas/InGamePanel/RestartButton"}) {
        auto e = rectOf(path);
        ASSERT_TRUE(e) << path << " is not shown";
        if (upright)
            EXPECT_GT(e->Min.y, bottom - 80.0f * dp) << Describe(*e) << ": out of the thumb's reach";
        else
            EXPECT_LT(e->Max.y, static_cast<float>(s.Height) * 0.5f) << Describe(*e) << ": not in its column";
    }
    for (const char* path : {"Canvas/InGamePanel/LevelFrame/LevelLabel", "Canvas/InGamePanel/GoldFrame",
                             "LevelCanvas/SoundToggle", "Canvas/InGamePanel/HapticFrame/HapticToggle"}) {
        auto e = rectOf(path);
        ASSERT_TRUE(e) << path << " is not shown";
        EXPECT_LT(e->Max.y, s.SafeArea.Top + 124.0f * dp) << Describe(*e) << ": not in the top two rows";
    }
}

// Zoomed in toward a corner as far as it goes, and panned as far as a hand would, the cubes never leave
// the play area; a resize keeps the zoom and holds the view; a double tap brings every cube back on screen.
TEST_P(PlayScreenLayoutTest, ZoomedAndPannedTheArrangementStaysInThePlayArea) {
    const auto& s = GetParam();
    BootAt(s);
    Engine::Input::Install(rt);
    auto count = static_cast<int>(Controller()->Levels().size());
    for (int level : {1, 11, 50, 95, count}) {
        SaveController::SetLevelTotal(level);
        rt.LoadSceneNow(1);
        Frames(2);
        Controller()->GameStarted();
        Frames(1);
        auto* camera = Engine::ActiveCamera();
        ASSERT_NE(camera, nullptr);
        for (const auto& v : VIEWS) {
            auto when = fmt::format("level {} at {}, {}", level, Name(s), v.Name);
            MoveViewAs(v);
            EXPECT_GE(camera->Zoom, 1.0f) << when;
            CheckViewHeld(when);
            CheckScreenAt(s, when, false);
            Engine::ResetView(*camera);
            Frames(1);
        }
    }
}

// Zoomed about the cube farthest from the screen's middle, as a pinch on it does, that cube stays where it
// was under the fingers: the held view keeps the arrangement on screen without pushing a plain zoom
// about, even where the cubes are framed up to the screen's sides.
TEST_P(PlayScreenLayoutTest, ZoomedAboutACubeNearTheEdgeTheCubeStaysUnderThePointer) {
    const auto& s = GetParam();
    BootAt(s);
    Engine::Input::Install(rt);
    glm::vec2 screen(static_cast<float>(Engine::Screen::Width()),
                     static_cast<float>(Engine::Screen::Height()));
    auto centreOf = [](const LayoutEntry& e) { return (e.Min + e.Max) * 0.5f; };
    for (int level : {1, 11, 95}) {
        SaveController::SetLevelTotal(level);
        rt.LoadSceneNow(1);
        Frames(2);
        Controller()->GameStarted();
        Frames(1);
        std::optional<LayoutEntry> edge;
        for (auto& e : PlayScreenLayout())
            if (e.Kind == "cube" && (!edge || std::abs(centreOf(e).x - screen.x * 0.5f) >
                                                  std::abs(centreOf(*edge).x - screen.x * 0.5f)))
                edge = e;
        ASSERT_TRUE(edge) << "level " << level;
        glm::vec2 under = centreOf(*edge);
        for (float zoom : {1.25f, 2.0f}) {
            auto when = fmt::format("level {} at {}, zoomed {} about {}", level, Name(s), zoom, edge->Path);
            Engine::Input::Wheel(std::log(zoom) / std::log(Engine::Input::Settings().WheelZoomPerStep),
                                 under);
            Frames(1);
            std::optional<glm::vec2> after;
            for (auto& e : PlayScreenLayout())
                if (e.Kind == "cube" && e.Path == edge->Path) after = centreOf(e);
            ASSERT_TRUE(after) << when;
            EXPECT_LT(glm::distance(*after, under), Engine::Screen::PixelRatio()) << when;
            CheckViewHeld(when);
            Engine::ResetView(*Engine::ActiveCamera());
            Frames(1);
        }
    }
}

// Zoomed toward a corner, then the phone turned (or the window resized): the zoom is kept and the view
// held in the new play area; then the reset (a double tap) clears zoom and pan and frames the level for
// the new shape, every cube back on screen.
TEST_P(PlayScreenLayoutTest, ZoomThenTurnThenResetFramesTheLevelForTheNewShape) {
    const auto& s = GetParam();
    BootAt(s);
    Engine::Input::Install(rt);
    SaveController::SetLevelTotal(11);
    rt.LoadSceneNow(1);
    Frames(2);
    Controller()->GameStarted();
    Frames(1);
    auto* camera = Engine::ActiveCamera();
    ASSERT_NE(camera, nullptr);
    MoveViewAs(VIEWS[0]);
    float zoom = camera->Zoom;
    ASSERT_GT(zoom, 1.0f);
    ScreenCase turned{s.Height, s.Width, s.PixelRatio, {}};
    Engine::Screen::SetSize(turned.Width, turned.Height);
    Engine::Screen::SetSafeArea(turned.SafeArea);
    Frames(1);
    auto when = "zoomed, then turned from " + Name(s);
    EXPECT_EQ(camera->Zoom, zoom) << when;
    CheckViewHeld(when);
    CheckScreenAt(turned, when, false);
    Object("Levels/Level 11")->GetComponent<ManualRotate>()->ResetView();
    Frames(1);
    EXPECT_EQ(camera->Zoom, 1.0f);
    EXPECT_EQ(camera->LensShift, glm::vec2(0.0f));
    CheckScreenAt(turned, when + ", then reset");
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenLayoutTest,
                         ::testing::Values(ScreenCase{320, 568, 1, {}}, ScreenCase{360, 640, 1, {}},
                                           ScreenCase{390, 844, 1, {}}, ScreenCase{412, 915, 1, {}},
                                           ScreenCase{768, 1024, 1, {}}, ScreenCase{1280, 720, 1, {}},
                                           ScreenCase{1536, 2048, 1, {}}, ScreenCase{2048, 1536, 1, {}},
                                           ScreenCase{2048, 2732, 2, {}}, ScreenCase{2732, 2048, 2, {}},
                                           ScreenCase{844, 390, 1, {}}, ScreenCase{568, 320, 1, {}},
                                           // A notched phone at its native pixels, upright and turned.
                                           ScreenCase{1170, 2532, 3, {0, 141, 0, 102}},
                                           ScreenCase{2532, 1170, 3, {141, 0, 141, 63}},
                                           ScreenCase{1080, 2340, 2.75f, {0, 80, 0, 0}}),
                         [](const auto& test) {
                             const auto& s = test.param;
                             return fmt::format("{}x{}", s.Width, s.Height);
                         });

}  // namespace
}  // namespace Zorel::Testing
