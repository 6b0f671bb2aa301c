// FramePool: where every task's coroutine frame lives. A routine started in a frame of play (a cube's
// slide, a panel's entrance) would otherwise cost a heap allocation each time; frames are handed out from
// size classes and go back to their class when the routine ends, so after Reserve (made before the first
// frame) and the first play a routine allocates nothing. Frames larger than the largest class go to the
// heap. Process-wide, as the heap is, and locked: routines may end on any thread that resumes them.
#pragma once

#include <cstddef>

namespace Engine::FramePool {

/// A block of at least `size` bytes for a coroutine frame.
void* Allocate(std::size_t size);
/// Gives back a block from Allocate(size).
void Free(void* block, std::size_t size) noexcept;
/// Makes sure each size class holds at least `perClass` free blocks (fewer for the largest classes).
void Reserve(std::size_t perClass);
/// Blocks handed out now (from the classes), for tests and benchmarks.
std::size_t InUse();
/// Frames that were larger than the largest class and went to the heap since the process began.
std::size_t Oversized();

}  // namespace Engine::FramePool
