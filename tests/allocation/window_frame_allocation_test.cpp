// No frame of play in the window, drawn by the GL renderer through SDL's offscreen driver, makes a heap
// allocation of our code: not a steady frame (the UI placement, the group effects and the draw lists are
// kept between frames), not one that turns the level under a drag (the drag receivers' calls are kept
// too), and not one of a whole play (taps, a bump, moving cubes, the win, the confetti
// and the win panel's entrance). Its own program, because it replaces the allocator to count.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Desktop.h"
#include "game/puzzle/PuzzleInput.h"
#include "tests/allocation/AllocationCounter.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/ScriptedPlay.h"

namespace Zorel::Testing {
namespace {

class WindowFrameAllocationTest : public PlayFixture {
  protected:
    WindowFrameAllocationTest() : PlayFixture(ZOREL_CONTENT_DIR) {
        PuzzleInput::Register();
        desktop->Attach(rt);
    }
    ~WindowFrameAllocationTest() override { PuzzleInput::Unregister(); }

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

// Start, a bump, taps to the win, the confetti and the win panel: each frame after the first counted on
// its own, so a failure names the frame and the stacks of what it allocated.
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
    auto report = PlayWholeLevel([&] {
        Allocations::Begin();
        rt.Frame(DT);
        std::size_t ours = Allocations::End();
        ++frame;
        total += ours;
        std::string libraries = Allocations::ExternalSummary();
        if (!libraries.empty() && frame <= 3)
            external += "frame " + std::to_string(frame) + ":\n" + libraries;
        if (ours && offenders.size() < 20) offenders.push_back({frame, ours, Allocations::OurStacks()});
    });
    ASSERT_EQ(report.Failure, "");
    EXPECT_TRUE(report.Bumped);
    EXPECT_TRUE(report.Won);
    EXPECT_GT(report.Taps, 3);
    std::string message;
    for (const auto& o : offenders)
        message +=
            "frame " + std::to_string(o.Frame) + ": " + std::to_string(o.Count) + " allocations\n" + o.Stacks;
    EXPECT_EQ(total, 0u) << message;
    RecordProperty("counts_malloc", Allocations::CountsMalloc() ? "yes" : "no");
    std::printf("allocations by shared libraries, not counted (the first three frames):\n%s",
                external.c_str());
}

}  // namespace
}  // namespace Zorel::Testing
