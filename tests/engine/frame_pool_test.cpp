// The coroutine frame pool: every size up to the largest class gets a block it can fill, a freed block is
// the next one handed out for its class, and a routine's frame comes from the pool and goes back to it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/task/FramePool.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"

namespace Engine {
namespace {

TEST(FramePoolTest, EverySizeGetsARoomyBlockAndAFreedBlockIsReused) {
    // Each class's edges, and past the largest class, which goes to the heap.
    for (std::size_t size : {1u, 128u, 129u, 256u, 257u, 1000u, 4096u, 4097u, 8192u, 8193u, 20000u}) {
        SCOPED_TRACE(size);
        const std::size_t inUse = FramePool::InUse();
        const std::size_t oversized = FramePool::Oversized();
        void* block = FramePool::Allocate(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xab, size);  // the whole size is ours (the sanitizer build checks it)
        FramePool::Free(block, size);
        EXPECT_EQ(FramePool::InUse(), inUse);
        if (size > 8192) {
            EXPECT_EQ(FramePool::Oversized(), oversized + 1);
        } else {
            EXPECT_EQ(FramePool::Oversized(), oversized);
            void* again = FramePool::Allocate(size);
            EXPECT_EQ(again, block) << "the class's freed block comes back first";
            FramePool::Free(again, size);
        }
    }
}

TEST(FramePoolTest, ARoutinesFrameIsHeldWhileItWaitsAndGivenBackWhenItEnds) {
    Runtime rt;
    const std::size_t before = FramePool::InUse();
    int steps = 0;
    auto routine = [&]() -> Task<> {
        co_await NextFrame();
        ++steps;
    };
    std::vector<Task<>> tasks;
    for (int i = 0; i < 3; ++i) tasks.push_back(routine());
    EXPECT_EQ(FramePool::InUse(), before + 3);
    rt.Frame(1.0 / 60.0);
    EXPECT_EQ(steps, 3);
    tasks.clear();
    EXPECT_EQ(FramePool::InUse(), before);
}

}  // namespace
}  // namespace Engine
