// A steady frame of the playing game in its window, drawn by the GL renderer through SDL's offscreen
// driver, makes no heap allocation, nor does one that turns the level under a drag: the UI placement,
// the group effects, the draw lists and the drag receivers' calls are kept between frames. Its own program,
// because it replaces the global operator new to count.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/input/Input.h"
#include "engine/platform/Desktop.h"
#include "game/puzzle/PuzzleInput.h"
#include "tests/game/PlayFixture.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gAllocations{0};

}  // namespace

// Every plain form is replaced, so that each block is freed by the family that allocated it (the
// sanitizer build checks that); the aligned forms are left to the library and not counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
// GCC takes the replaced operator new for the library's and reports the free below as mismatched.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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
        gAllocations = 0;
        gCounting = true;
        Frames(frames);
        gCounting = false;
        return gAllocations.load();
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
    gAllocations = 0;
    gCounting = true;
    dragFrames(60);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0u) << "while dragging";
    Engine::Input::PointerUp(0, at);
}

}  // namespace
}  // namespace Zorel::Testing
