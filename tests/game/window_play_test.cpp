// The game in its window, drawn by the GL renderer through SDL's offscreen driver: what the screenshots
// show of the first level, a slide, the labels and the win panel, and real mouse events pushed into
// SDL's queue at a cube.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraProjection.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ScreenBounds.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Desktop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChanges.h"
#include "game/puzzle/PuzzleInput.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/TempDir.h"

namespace Zorel::Testing {
namespace {

struct Picture {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb;
    glm::vec3 At(glm::vec2 p) const {
        // p on the picture, so no coordinate is negative.
        auto i = (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(p.x)) *
                 3;
        return glm::vec3(Rgb[i], Rgb[i + 1], Rgb[i + 2]) / 255.0f;
    }
};

// Shading scales all three channels alike, so a lit face, its bevel and its arrow keep the hue of the
// colour they were drawn with.
glm::vec3 Hue(glm::vec3 c) {
    return c / std::max(c.r + c.g + c.b, 1e-4f);
}

class WindowPlayTest : public PlayFixture {
  protected:
    WindowPlayTest() : PlayFixture(ZOREL_CONTENT_DIR) {
        PuzzleInput::Register();
        desktop->Attach(rt);
        // Events left from an earlier test must not reach this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::Platform::WindowOptions options;
        options.MakeRenderer = [] { return Engine::CreateGlRenderer(ZOREL_CONTENT_DIR); };
        // As the game opens its window: every picture below is drawn by a renderer made on a worker.
        options.MakeRendererAside = true;
        desktop = Engine::Platform::Desktop::Open(options);
    }
    static void TearDownTestSuite() { desktop.reset(); }
    void SetUp() override { ASSERT_NE(desktop, nullptr) << "no offscreen GL ES 3.0 context"; }

    Picture Screenshot() {
        // A folder of this process's own: CTest runs the window tests as parallel processes.
        Engine::Testing::TempDir dir("window-play");
        auto file = dir.Path() / "frame.png";
        EXPECT_EQ(desktop->Screenshot(file), std::nullopt);
        Picture p;
        int channels = 0;
        std::unique_ptr<stbi_uc, void (*)(void*)> data(
            stbi_load(file.c_str(), &p.Width, &p.Height, &channels, 3), stbi_image_free);
        if (!data)
            ADD_FAILURE() << "the screenshot does not read back";
        else
            p.Rgb.assign(
                data.get(),  // a picture that loads has a positive size
                data.get() + static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height) * 3);
        return p;
    }
    glm::vec2 SeenAt(const std::string& path) {
        std::string why;
        auto p = Engine::ScreenPointOfObject(*Object(path), &why);
        EXPECT_TRUE(p) << path << ": " << why;
        return p.value_or(glm::vec2(0.0f));
    }
    static glm::vec2 ScreenSize() {
        return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    }
    // The object's box on screen from the active camera; a failure said when it has none.
    static std::optional<Engine::ScreenBox> BoxOf(const Engine::GameObject& object, const std::string& path) {
        auto box = Engine::ScreenBoundsOf(*Engine::ActiveCamera(), object, ScreenSize());
        EXPECT_TRUE(box) << path;
        return box;
    }
    // A point where the cube itself is seen (its centre may be behind a cube in front of it): the first
    // of a grid over its screen box whose ray hits it first.
    glm::vec2 VisibleAt(const std::string& path) {
        auto* camera = Engine::ActiveCamera();
        glm::vec2 screen = ScreenSize();
        auto* object = Object(path);
        auto box = BoxOf(*object, path);
        if (!box) return glm::vec2(0.0f);
        for (float f : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f})
            for (float g : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f}) {
                glm::vec2 at = box->Min + (box->Max - box->Min) * glm::vec2(f, g);
                auto hit = Engine::Physics::Raycast(Engine::ScreenPointToRay(*camera, at, screen));
                if (hit && hit->Collider->GetGameObject().Parent() == object) return at;
                if (hit && &hit->Collider->GetGameObject() == object) return at;
            }
        ADD_FAILURE() << path << " is not seen";
        return glm::vec2(0.0f);
    }
    // A point where the cube is seen with only the sky behind it: inside its screen box and no other
    // cube's, so that once it has gone the sky shows there, whichever way the level is turned.
    glm::vec2 SkyBehind(const std::string& path) {
        auto* camera = Engine::ActiveCamera();
        glm::vec2 screen = ScreenSize();
        auto* object = Object(path);
        auto box = BoxOf(*object, path);
        if (!box) return glm::vec2(0.0f);
        std::vector<Engine::ScreenBox> others;
        for (std::size_t i = 0; i < object->Parent()->ChildCount(); ++i)
            if (auto* other = object->Parent()->Child(i); other != object)
                if (auto b = Engine::ScreenBoundsOf(*camera, *other, screen)) others.push_back(*b);
        for (int f = 1; f < 10; ++f)
            for (int g = 1; g < 10; ++g) {
                glm::vec2 at = box->Min + (box->Max - box->Min) * glm::vec2(f, g) * 0.1f;
                bool clear = std::none_of(others.begin(), others.end(), [&](const auto& b) {
                    return at.x >= b.Min.x && at.x <= b.Max.x && at.y >= b.Min.y && at.y <= b.Max.y;
                });
                auto hit = Engine::Physics::Raycast(Engine::ScreenPointToRay(*camera, at, screen));
                bool seen = hit && (&hit->Collider->GetGameObject() == object ||
                                    hit->Collider->GetGameObject().Parent() == object);
                if (clear && seen) return at;
            }
        ADD_FAILURE() << path << " has no point with only the sky behind it";
        return glm::vec2(0.0f);
    }
    Engine::UI::Rect RectOf(const std::string& path) {
        auto placement = Engine::UI::RectTransform::Place(*Object(path));
        EXPECT_TRUE(placement) << path;
        return placement ? placement->OnScreen() : Engine::UI::Rect{};
    }
    glm::vec3 Background() { return glm::vec3(Engine::ActiveCamera()->BackgroundColor); }
    glm::vec3 CubeColor(const std::string& cube) {
        auto* mesh = Object(cube)->GetComponentInChildren<Engine::MeshRenderer>();
        return mesh && mesh->SharedMaterial ? glm::vec3(mesh->SharedMaterial->Color) : glm::vec3(1.0f);
    }
    /// Pixels of `rect` within a step of `color`.
    static int PixelsNear(const Picture& p, const Engine::UI::Rect& rect, glm::vec3 color,
                          float step = 0.06f) {
        int n = 0;
        for (int y = static_cast<int>(rect.Min.y); y < static_cast<int>(rect.Max.y); ++y)
            for (int x = static_cast<int>(rect.Min.x); x < static_cast<int>(rect.Max.x); ++x)
                n += glm::distance(p.At({x, y}), color) < step;
        return n;
    }
    /// One press and release of the left mouse button at a pixel, through SDL's event queue and the
    /// platform's poll, a frame apart.
    void Click(glm::vec2 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frames(1);
        }
    }

    static inline std::unique_ptr<Engine::Platform::Desktop> desktop;
    static constexpr const char* LEVEL = "Levels/Level 1/";
};

// The platform draws with what its host hands it and makes no renderer of its own.
TEST(DesktopWindow, OpensOnlyWithARendererFromItsHost) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::LogCapture log;
    Engine::Platform::WindowOptions options;
    EXPECT_EQ(Engine::Platform::Desktop::Open(options), nullptr);
    options.MakeRenderer = [] { return std::unique_ptr<Engine::Renderer>(); };
    EXPECT_EQ(Engine::Platform::Desktop::Open(options), nullptr);
    EXPECT_EQ(log.Count("the host gave no renderer"), 2u);
    int made = 0;
    options.MakeRenderer = [&] {
        ++made;
        return Engine::CreateGlRenderer(ZOREL_CONTENT_DIR);
    };
    EXPECT_NE(Engine::Platform::Desktop::Open(options), nullptr);
    EXPECT_EQ(made, 1);
}

// Made aside, the renderer comes from a worker that holds the context while the caller goes on; the first
// draw waits for it, takes the context back and draws; a factory that makes none is said at that draw.
TEST(DesktopWindow, MakesTheRendererAsideAndTheFirstDrawWaitsForIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::LogCapture log;
    Engine::Testing::TempDir dir("window-aside");
    Engine::Platform::WindowOptions options;
    options.MakeRendererAside = true;
    options.MakeRenderer = [] { return std::unique_ptr<Engine::Renderer>(); };
    auto none = Engine::Platform::Desktop::Open(options);
    ASSERT_NE(none, nullptr);
    EXPECT_NE(none->Screenshot(dir.Path() / "none.png"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.png"));
    none.reset();
    EXPECT_EQ(log.Count("the host gave no renderer"), 1u);

    Engine::Runtime world;  // what a frame draws
    std::thread::id madeOn;
    options.MakeRenderer = [&] {
        madeOn = std::this_thread::get_id();
        return Engine::CreateGlRenderer(ZOREL_CONTENT_DIR);
    };
    auto desktop = Engine::Platform::Desktop::Open(options);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->Screenshot(dir.Path() / "frame.png"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "frame.png"));
    EXPECT_NE(madeOn, std::thread::id{});
    EXPECT_NE(madeOn, std::this_thread::get_id());
    // The context is this thread's again: a second picture draws here too.
    EXPECT_EQ(desktop->Screenshot(dir.Path() / "again.png"), std::nullopt);
    EXPECT_EQ(log.Count("the host gave no renderer"), 1u);
}

TEST_F(WindowPlayTest, TheFirstLevelShowsEachCubeInItsColourOverTheSky) {
    Boot();
    Frames(2);
    auto picture = Screenshot();
    ASSERT_EQ(picture.Width, Engine::Screen::Width());
    ASSERT_EQ(picture.Height, Engine::Screen::Height());
    // The tutorial's late cube too: it waits in its ghosted look, a lock over its middle, until its step.
    auto cubes = Object("Levels/Level 1")->GetComponentsInChildren<CubeMove>(true);
    ASSERT_GE(cubes.size(), 3u);
    for (auto* cube : cubes) {
        std::string path = std::string(LEVEL) + cube->GetGameObject().Name();
        glm::vec3 seen = picture.At(cube->Enabled() ? VisibleAt(path) : SeenAt(path));
        EXPECT_GT(glm::distance(seen, Background()), 0.1f) << path << " is not drawn";
        if (!cube->Enabled()) continue;
        EXPECT_LT(glm::distance(Hue(seen), Hue(CubeColor(path))), 0.03f)
            << path << " is drawn in another colour";
    }
    // Beside the arrangement, at the height of its centre: the sky.
    glm::vec2 centre = SeenAt(std::string(LEVEL) + "Cube 2");
    EXPECT_LT(glm::distance(picture.At({8.0f, centre.y}), Background()), 0.02f);
    EXPECT_LT(glm::distance(picture.At({static_cast<float>(picture.Width) - 8.0f, centre.y}), Background()),
              0.02f);
}

TEST_F(WindowPlayTest, TheLevelLabelAndTheStartButtonAreDrawnInTheirText) {
    Boot();
    Frames(2);
    auto picture = Screenshot();
    glm::vec3 ink(0.16f, 0.2f, 0.33f);
    for (const char* label : {"//LevelLabel", "Canvas/PreGamePanel/TapToStart/Title"}) {
        auto rect = RectOf(label);
        EXPECT_GT(PixelsNear(picture, rect, ink), 200) << label << ": its letters";
        EXPECT_GT(PixelsNear(picture, rect, Background(), 0.02f), 2000) << label << ": sky between them";
    }
    // Gone with its button once the game has begun: the tutorial's first hint takes its place.
    auto title = RectOf("Canvas/PreGamePanel/TapToStart/Title");
    Click({20.0f, 640.0f});
    Frames(2);
    EXPECT_FALSE(Object("//TapToStart")->ActiveInHierarchy());
    EXPECT_NE(PixelsNear(Screenshot(), title, ink), PixelsNear(picture, title, ink));
}

TEST_F(WindowPlayTest, ASlidCubeLeavesTheSkyWhereItStood) {
    Boot();
    Frames(2);
    std::string cube = std::string(LEVEL) + "Cube 1";
    glm::vec2 at = SkyBehind(cube);
    ASSERT_GT(glm::distance(Screenshot().At(at), Background()), 0.1f);
    Cube(cube)->Select();
    Seconds(2.0);
    ASSERT_FALSE(Object(cube)->ActiveInHierarchy());
    EXPECT_LT(glm::distance(Screenshot().At(at), Background()), 0.02f);
}

TEST_F(WindowPlayTest, TheWinPanelShowsItsCardAndContinueButton) {
    Boot();
    Frames(2);
    Click({20.0f, 640.0f});  // the start button covers the screen
    for (int guard = 0; !Controller()->CubeList.empty() && guard < 20; ++guard) {
        for (auto& cube : Controller()->CubeList)
            if (cube->Enabled() && !cube->FirstBlocker() && !cube->IsMoving()) {
                cube->Select();
                break;
            }
        Seconds(2.0);
    }
    ASSERT_TRUE(Controller()->CubeList.empty());
    Seconds(4.0);
    ASSERT_TRUE(Object("//WinPanel")->ActiveInHierarchy());
    auto picture = Screenshot();
    auto card = RectOf("Canvas/WinPanel/Card");
    auto button = RectOf("//ContinueButton");
    // Its corners are rounded: the middle of its top edge is the card's own white.
    glm::vec2 cardTop((card.Min.x + card.Max.x) * 0.5f, card.Min.y + 10.0f);
    EXPECT_LT(glm::distance(picture.At(cardTop), glm::vec3(1.0f)), 0.02f) << "the card";
    EXPECT_GT(glm::distance(picture.At(card.Min + glm::vec2(2.0f)), glm::vec3(1.0f)), 0.1f)
        << "a rounded corner";
    glm::vec2 buttonEdge(button.Min.x + 10.0f, (button.Min.y + button.Max.y) * 0.5f);
    EXPECT_LT(glm::distance(picture.At(buttonEdge), glm::vec3(1.0f, 0.62f, 0.26f)), 0.02f) << "the button";
    EXPECT_GT(PixelsNear(picture, button, glm::vec3(1.0f), 0.1f), 300) << "its label";
    // Outside the card the game shows dimmed.
    glm::vec3 dimmed = picture.At({card.Min.x - 20.0f, card.Max.y + 40.0f});
    EXPECT_LT(glm::length(dimmed), glm::length(Background()) * 0.7f);
}

// The HUD's vertex list is made again only when something it shows changed, and each kind of change
// shows in the very next frame.
TEST_F(WindowPlayTest, TheHudIsBuiltAgainOnlyWhenSomethingInItChanged) {
    SaveController::SetLevelTotal(2);  // clear of the tutorial's pulsing marks
    Boot();
    Frames(2);
    Click({20.0f, 640.0f});
    Seconds(3.0);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_FALSE(desktop->LastStats().UiBuilt) << "steady frame " << i;
    }
    auto* gold = Object("Canvas/InGamePanel/GoldFrame");
    auto* coin = Object("Canvas/InGamePanel/GoldFrame/Coin");
    auto* label = Object("//LevelLabel");
    ASSERT_TRUE(gold && coin && label);
    struct Change {
        const char* What;
        std::function<void()> Make;
    };
    const Change changes[] = {
        {"a text", [&] { label->GetComponent<Engine::UI::Text>()->SetText("Level 99"); }},
        {"a colour",
         [&] {
             coin->GetComponent<Engine::UI::Image>()->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
         }},
        {"a group's alpha", [&] { gold->AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.5f); }},
        {"an alpha set again", [&] { gold->GetComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.2f); }},
        {"a place",
         [&] {
             auto* rect = gold->GetComponent<Engine::UI::RectTransform>();
             rect->SetAnchoredPosition(rect->AnchoredPosition + glm::vec2(-200.0f, -300.0f));
         }},
        {"a scale", [&] { gold->GetTransform().SetLocalScale(glm::vec3(1.5f)); }},
        {"a graphic switched off", [&] { coin->GetComponent<Engine::UI::Image>()->SetEnabled(false); }},
        {"a graphic switched on", [&] { coin->GetComponent<Engine::UI::Image>()->SetEnabled(true); }},
        {"an object hidden", [&] { coin->SetActive(false); }},
        {"an object shown", [&] { coin->SetActive(true); }},
        {"a new parent", [&] { coin->SetParent(label, false); }},
        {"a field written and marked",
         [&] {
             coin->GetComponent<Engine::UI::Image>()->Sprite = "";
             Engine::UI::UiChanges::Mark();
         }},
    };
    for (const auto& change : changes) {
        auto before = Screenshot();
        change.Make();
        Frames(1);
        EXPECT_TRUE(desktop->LastStats().UiBuilt) << change.What;
        EXPECT_NE(Screenshot().Rgb, before.Rgb) << change.What << " is not drawn";
        Frames(1);
        EXPECT_FALSE(desktop->LastStats().UiBuilt) << "the frame after " << change.What;
    }
}

TEST_F(WindowPlayTest, MouseClicksOnCubesSlideAFreeOneAndBumpABlockedOne) {
    Boot();
    Frames(2);
    Click({20.0f, 640.0f});
    ASSERT_FALSE(Object("//TapToStart")->ActiveInHierarchy()) << "the first click starts the game";

    auto* blocked = Cube(std::string(LEVEL) + "Cube 2");
    auto* free = Cube(std::string(LEVEL) + "Cube 1");
    ASSERT_EQ(blocked->FirstBlocker(), free);
    glm::vec3 home = blocked->GetTransform().LocalPosition();
    Click(VisibleAt(std::string(LEVEL) + "Cube 2"));
    EXPECT_TRUE(blocked->IsMoving());
    EXPECT_FALSE(blocked->IsComplete);
    EXPECT_EQ(Sounds("sounds/alert.wav"), 1u);
    Seconds(1.0);
    EXPECT_FALSE(blocked->IsMoving());
    EXPECT_LT(glm::distance(blocked->GetTransform().LocalPosition(), home), 1e-4f) << "back where it was";

    Click(VisibleAt(std::string(LEVEL) + "Cube 1"));
    EXPECT_TRUE(free->IsComplete);
    EXPECT_EQ(Sounds("sounds/success.wav"), 1u);
    EXPECT_EQ(Sounds("sounds/alert.wav"), 1u);
    Seconds(2.0);
    EXPECT_FALSE(free->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Zorel::Testing
