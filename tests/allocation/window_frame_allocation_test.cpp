// No frame of play in the window, drawn by the GL renderer through SDL's offscreen driver, makes a heap
// allocation of our code: not a steady frame (the UI placement, the group effects and the draw lists are
// kept between frames), not one that turns the level under a drag (the drag receivers' calls are kept
// too), and not one of a whole play (taps, a bump, moving cubes, the win, the confetti, the win panel's
// entrance and Continue into the next level, whose load alone makes new objects). Its own program,
// because it replaces the allocator to count.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Desktop.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher/JsonlPublisherBackend.h"
#include "game/puzzle/PuzzleInput.h"
#include "tests/allocation/AllocationCounter.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/ScriptedPlay.h"

namespace Zorel::Testing {
namespace {

class WindowFrameAllocationTest : public PlayFixture {
  protected:
    WindowFrameAllocationTest() : PlayFixture(ZOREL_CONTENT_DIR) {
        // The level events go to a file, as the game sends them.
        std::filesystem::remove(_analytics);
        SDKEventHandler::SetBackend(std::make_unique<JsonlPublisherBackend>(_analytics));
        PuzzleInput::Register();
        desktop->Attach(rt);
    }
    ~WindowFrameAllocationTest() override {
        PuzzleInput::Unregister();
        SDKEventHandler::SetBackend(nullptr);
        std::filesystem::remove(_analytics);
    }

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::Platform::WindowOptions options;
        options.Width = 390;
        options.Height = 844;
        options.MakeRenderer = [] { return Engine::CreateGlRenderer(ZOREL_CONTENT_DIR); };
        desktop = Engine::Platform::Desktop::Open(options);
    }
    static void TearDownTestSuite() { desktop.reset(); }
    void SetUp() override { ASSERT_NE(desktop, nullptr) << "no offscreen GL ES 3.0 context"; }

    /// Heap allocations made by `frames` frames.
    std::size_t AllocationsIn(int frames) {
        Allocations::Begin();
        Frames(frames);
        return Allocations::End();
    }

    static inline std::unique_ptr<Engine::Platform::Desktop> desktop;
    const std::filesystem::path _analytics =
        std::filesystem::temp_directory_path() /
        ("zorel-allocation-analytics-" + std::to_string(::getpid()) + ".jsonl");
};

TEST_F(WindowFrameAllocationTest, ASteadyFrameOfThePlayingGameAllocatesNothing) {
    Boot();
    Frames(2);
    // Before the game starts: the pre-game panel over the level.
    Frames(30);
    EXPECT_EQ(AllocationsIn(60), 0u) << "before the start";
    EXPECT_GT(desktop->LastStats().UiQuads, 0u);
    EXPECT_GT(desktop->LastStats().Faces, 0u);

    // Playing: the HUD, the tutorial hint and the cubes.
    Controller()->GameStarted();
    Frames(60);
    EXPECT_EQ(AllocationsIn(120), 0u) << "while playing";
    EXPECT_GT(desktop->LastStats().UiQuads, 0u);

    // Dragging: a pointer held past the tap slop, moved back and forth once a frame.
    glm::vec2 at{195.0f, 600.0f};
    Engine::Input::PointerDown(0, at);
    auto dragFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            at.x += (i % 2 == 0) ? 30.0f : -30.0f;
            Engine::Input::PointerMove(0, at);
            Frames(1);
        }
    };
    dragFrames(30);
    ASSERT_TRUE(Engine::Input::LastFrame().Dragged);
    Allocations::Begin();
    dragFrames(60);
    EXPECT_EQ(Allocations::End(), 0u) << "while dragging";
    Engine::Input::PointerUp(0, at);
}

// Start, a bump, taps to the win, the confetti, the win panel and Continue into the next level: each
// frame after the first counted on its own, so a failure names the frame and the stacks of what it
// allocated.
TEST_F(WindowFrameAllocationTest, NoFrameOfAWholePlayAllocates) {
    // Level 2: a level of several cubes with a blocked one, past the tutorial.
    SaveController::SetLevelTotal(2);
    Boot();
    Frames(1);
    struct Offender {
        int Frame;
        std::size_t Count;
        std::string Stacks;
    };
    std::vector<Offender> offenders;
    offenders.reserve(64);
    std::string external;
    int frame = 0;
    std::size_t total = 0;
    auto run = [&] {
        Allocations::Begin();
        rt.Frame(DT);
        std::size_t ours = Allocations::End();
        ++frame;
        std::string libraries = Allocations::ExternalSummary();
        if (!libraries.empty() && frame <= 3)
            external += "frame " + std::to_string(frame) + ":\n" + libraries;
        return ours;
    };
    auto hold = [&](std::size_t ours) {
        total += ours;
        if (ours && offenders.size() < 20) offenders.push_back({frame, ours, Allocations::OurStacks()});
    };
    auto report = PlayWholeLevel([&] { hold(run()); });
    ASSERT_EQ(report.Failure, "");
    EXPECT_TRUE(report.Bumped);
    EXPECT_TRUE(report.Won);
    EXPECT_GT(report.Taps, 3);

    // Continue, tapped as a player does: the panel's exit, the next level's load, its pre-game panel.
    // The frame that loads the scene and the next, in which the new level's objects run their Start and
    // the renderer takes in its cubes, are the level's load: they make new objects, so they allocate by
    // nature; they are counted and shown, and every other frame is held to none.
    auto* continueButton = rt.FindByPath("//ContinueButton");
    ASSERT_NE(continueButton, nullptr);
    auto continueRect = Engine::UI::RectTransform::ScreenRect(*continueButton);
    ASSERT_TRUE(continueRect);
    const auto loadsBefore = rt.SceneLoadCount();
    Engine::Input::PointerDown(0, continueRect->Center());
    int loadedAt = -1;
    std::size_t load = 0;
    for (int i = 0; i < 600 && (loadedAt < 0 || i < loadedAt + 120); ++i) {
        if (i == 1) Engine::Input::PointerUp(0, continueRect->Center());
        const bool afterLoad = loadedAt >= 0 && i == loadedAt + 1;
        const std::size_t ours = run();
        const bool loadedNow = loadedAt < 0 && rt.SceneLoadCount() != loadsBefore;
        if (loadedNow) loadedAt = i;
        if (loadedNow || afterLoad)
            load += ours;
        else
            hold(ours);
    }
    ASSERT_GE(loadedAt, 0) << "Continue did not load the next level";
    std::ifstream analytics(_analytics);
    std::string start, finish;
    std::getline(analytics, start);
    std::getline(analytics, finish);
    EXPECT_TRUE(start.starts_with(R"({"event":"level_start","level":2,)")) << start;
    EXPECT_TRUE(finish.starts_with(R"({"event":"level_finish","level":2,"complete":true,)")) << finish;
    EXPECT_TRUE(GameController::Instance() && !GameController::IsGamePlaying()) << "the next level waits";

    std::string message;
    for (const auto& o : offenders)
        message +=
            "frame " + std::to_string(o.Frame) + ": " + std::to_string(o.Count) + " allocations\n" + o.Stacks;
    EXPECT_EQ(total, 0u) << message;
    RecordProperty("counts_malloc", Allocations::CountsMalloc() ? "yes" : "no");
    RecordProperty("next_level_load_allocations", std::to_string(load));
    std::printf("allocations of the next level's load (its loading frame and the next): %zu\n", load);
    std::printf("allocations by shared libraries, not counted (the first three frames):\n%s",
                external.c_str());
}

}  // namespace
}  // namespace Zorel::Testing
