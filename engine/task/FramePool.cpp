#include "engine/task/FramePool.h"

#include <array>
#include <bit>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZOREL_FRAME_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOREL_FRAME_POOL_ASAN 1
#endif
#endif
#ifdef ZOREL_FRAME_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Engine::FramePool {
namespace {

// Classes of 128 bytes to 8 KB, doubling; the game's routines take 200 to 1,500 bytes.
constexpr std::size_t SMALLEST = 128;
constexpr std::size_t CLASSES = 7;
constexpr std::size_t LARGEST = SMALLEST << (CLASSES - 1);

struct FreeBlock {
    FreeBlock* Next;
};

struct Pool {
    std::mutex Mutex;
    std::array<FreeBlock*, CLASSES> Free{};
    std::array<std::size_t, CLASSES> FreeCount{};
    std::size_t InUse = 0;
    std::size_t Oversized = 0;
};

Pool& ThePool() {
    // Never destroyed: routines that outlive main's return still give their frames back here.
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    if (size <= SMALLEST) return 0;
    return static_cast<std::size_t>(std::bit_width(size - 1)) -
           static_cast<std::size_t>(std::bit_width(SMALLEST - 1));
}

std::size_t SizeOfClass(std::size_t c) {
    return SMALLEST << c;
}

// A free block's memory is off limits to the program under the address sanitizer, as a freed one is, so a
// routine touched after its end is still reported; all but the link, which the leak checker follows (it
// ignores pointers in poisoned memory).
void Hide([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef ZOREL_FRAME_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock), size - sizeof(FreeBlock));
#endif
}
void Show([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef ZOREL_FRAME_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

void Push(Pool& pool, std::size_t c, void* block) {
    auto* free = static_cast<FreeBlock*>(block);
    free->Next = pool.Free[c];
    pool.Free[c] = free;
    ++pool.FreeCount[c];
    Hide(block, SizeOfClass(c));
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > LARGEST) {
        {
            std::lock_guard lock(ThePool().Mutex);
            ++ThePool().Oversized;
        }
        return ::operator new(size);
    }
    const std::size_t c = ClassOf(size);
    auto& pool = ThePool();
    {
        std::lock_guard lock(pool.Mutex);
        ++pool.InUse;
        if (FreeBlock* block = pool.Free[c]) {
            Show(block, SizeOfClass(c));
            pool.Free[c] = block->Next;
            --pool.FreeCount[c];
            return block;
        }
    }
    // An empty class grows by one block; it comes back to the class, never to the heap.
    return ::operator new(SizeOfClass(c));
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > LARGEST) {
        ::operator delete(block);
        return;
    }
    auto& pool = ThePool();
    std::lock_guard lock(pool.Mutex);
    --pool.InUse;
    Push(pool, ClassOf(size), block);
}

void Reserve(std::size_t perClass) {
    auto& pool = ThePool();
    std::lock_guard lock(pool.Mutex);
    for (std::size_t c = 0; c < CLASSES; ++c) {
        // The largest classes are rare: a quarter as many.
        const std::size_t want = c + 2 < CLASSES ? perClass : (perClass + 3) / 4;
        while (pool.FreeCount[c] < want) Push(pool, c, ::operator new(SizeOfClass(c)));
    }
}

std::size_t InUse() {
    std::lock_guard lock(ThePool().Mutex);
    return ThePool().InUse;
}

std::size_t Oversized() {
    std::lock_guard lock(ThePool().Mutex);
    return ThePool().Oversized;
}

}  // namespace Engine::FramePool
