/*
 * Charges each hooked allocation to the loaded module that asked for it. Begin maps the process's
 * executable segments and zeroes the totals, the allocator hooks hand their return address to
 * Count, and Count walks the stack to pick a total to raise. End stops counting but leaves the
 * totals and kept stacks in place until the next Begin. Read the two text reports after End,
 * because the strings they build would be counted too. The on switch and the re-entry guard are
 * per thread, but the tables and totals are unlocked globals, so only one thread may count at a
 * time.
 */
#include "tests/allocation/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZOREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOREL_ASAN 1
#endif
#endif

#ifndef ZOREL_ASAN
extern "C" {
// glibc's allocator under names the hooks below do not replace; a malloc hook that called malloc
// would recurse.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}
#endif

namespace Zorel::Testing::Allocations {
namespace {

// Runtime frames are stepped over: a string growing inside libstdc++ is charged to the code that
// grew it.
enum class Kind : std::uint8_t { Ours, Runtime, External };

// One executable segment, half-open: Begin belongs to it, End does not.
struct Range {
    std::uintptr_t Begin = 0, End = 0;
    Kind What = Kind::External;
    char Name[48] = {};
    std::size_t Count = 0;  // allocations put down to it since Begin
};

constexpr std::size_t MAX_RANGES = 1024;
constexpr int STACK_DEPTH = 24;
// Allocations beyond this many are still counted, but their stacks are not kept.
constexpr std::size_t KEPT_STACKS = 8;

std::array<Range, MAX_RANGES> gRanges;
std::size_t gRangeCount = 0;
std::uintptr_t gProgramBase = 0;

thread_local bool tCounting = false;
thread_local bool tInside = false;  // in a hook already: the unwinder's own needs are not counted
std::size_t gOurs = 0;
std::size_t gUnknown = 0;
// Fixed storage, because recording a stack must not itself allocate from inside a hook.
std::array<std::array<void*, STACK_DEPTH>, KEPT_STACKS> gStacks{};
std::array<int, KEPT_STACKS> gStackDepths{};

bool Contains(const char* name, const char* part) {
    return std::strstr(name, part) != nullptr;
}

// Runtimes are tested before "zorel", so a libc kept under a folder of that name still counts as a
// runtime. A path like /usr/lib/libGL.so.1 matches neither and is External.
Kind KindOf(const char* path) {
    if (!path || !*path) return Kind::Ours;  // the program itself
    for (const char* runtime : {"/libc.so", "/libstdc++", "/libgcc_s", "/libm.so", "/ld-linux", "/libasan",
                                "/libubsan", "/libc++", "/libpthread"})
        if (Contains(path, runtime)) return Kind::Runtime;
    return Contains(path, "zorel") ? Kind::Ours : Kind::External;
}

// Called by dl_iterate_phdr once per loaded object; returning 0 asks for the next one.
int AddRanges(dl_phdr_info* info, std::size_t, void*) {
    for (int i = 0; i < info->dlpi_phnum && gRangeCount < MAX_RANGES; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        // Return addresses point into code, so data segments are of no use here.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        Range& r = gRanges[gRangeCount++];
        // Segment addresses are relative to the load address: loaded at 0x7f0000000000, a segment
        // at 0x1000 of size 0x500 covers 0x7f0000001000 up to 0x7f0000001500.
        r.Begin = info->dlpi_addr + segment.p_vaddr;
        r.End = r.Begin + segment.p_memsz;
        r.What = KindOf(info->dlpi_name);
        r.Count = 0;
        const char* slash = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
        // OurStacks compares against this exact text, so change both together.
        std::snprintf(r.Name, sizeof r.Name, "%s", slash ? slash + 1 : "the program");
        if (!info->dlpi_name || !*info->dlpi_name) gProgramBase = info->dlpi_addr;
    }
    return 0;
}

// Null when no segment recorded by the last Begin holds the address, as with a library loaded
// since.
Range* RangeOf(void* address) {
    auto a = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = 0; i < gRangeCount; ++i)
        if (a >= gRanges[i].Begin && a < gRanges[i].End) return &gRanges[i];
    return nullptr;
}

// Puts one allocation down to the nearest caller from `caller` (the hook's return address) on, past the
// runtimes.
[[gnu::noinline]] void Count(void* caller) {
    if (!tCounting || tInside) return;
    tInside = true;
    void* frames[STACK_DEPTH];
    int depth = backtrace(frames, STACK_DEPTH);
    // The frames before `caller` are the hook's own and lie in the program; starting at 0 would
    // charge everything to us. If `caller` is not found, the loop below has nothing to visit and
    // the allocation is unattributed.
    int from = 0;
    while (from < depth && frames[from] != caller) ++from;
    Range* owner = nullptr;
    for (int i = from; i < depth && !owner; ++i) {
        Range* r = RangeOf(frames[i]);
        if (r && r->What != Kind::Runtime) owner = r;
    }
    if (!owner) {
        ++gUnknown;
    } else if (owner->What == Kind::Ours) {
        // gOurs is still the old total here, so it doubles as the index of the next free slot.
        if (gOurs < KEPT_STACKS) {
            std::memcpy(gStacks[gOurs].data(), frames, sizeof(void*) * static_cast<std::size_t>(depth));
            gStackDepths[gOurs] = depth;
        }
        ++gOurs;
    } else {
        ++owner->Count;
    }
    tInside = false;
}

// A size of 0 becomes 1, since malloc(0) may return null and operator new would take that for
// failure and throw.
void* Raw(std::size_t size) {
#ifndef ZOREL_ASAN
    return __libc_malloc(size ? size : 1);
#else
    return std::malloc(size ? size : 1);
#endif
}

}  // namespace

void Begin() {
    // The unwinder loads its library on its first use: not while counting.
    void* warm[2];
    backtrace(warm, 2);
    // Refilling from the start also clears the per-library counts, which AddRanges sets to 0.
    gRangeCount = 0;
    dl_iterate_phdr(AddRanges, nullptr);
    gOurs = 0;
    gUnknown = 0;
    // Switched on last, so that the preparation above is not counted.
    tCounting = true;
}

std::size_t End() {
    tCounting = false;
    return gOurs;
}

bool CountsMalloc() {
#ifndef ZOREL_ASAN
    return true;
#else
    return false;
#endif
}

std::string ExternalSummary() {
    std::string out;
    for (std::size_t i = 0; i < gRangeCount; ++i)
        if (gRanges[i].Count)
            out += std::string(gRanges[i].Name) + ": " + std::to_string(gRanges[i].Count) + "\n";
    if (gUnknown) out += "unattributed: " + std::to_string(gUnknown) + "\n";
    return out;
}

// Each stack lists its library frames first, then the program's frames as one addr2line run prints
// them.
std::string OurStacks() {
    std::string out;
    for (std::size_t s = 0; s < std::min(gOurs, KEPT_STACKS); ++s) {
        out += "allocation " + std::to_string(s + 1) + ":\n";
        // The pid is spelled out because /proc/self/exe would mean the child process that opens
        // it.
        std::string command = "addr2line -f -C -p -e /proc/" + std::to_string(getpid()) + "/exe";
        bool any = false;
        // Frame 0 is Count itself.
        for (int i = 1; i < gStackDepths[s]; ++i) {
            Range* r = RangeOf(gStacks[s][static_cast<std::size_t>(i)]);
            if (!r || std::strcmp(r->Name, "the program") != 0) {
                Dl_info info{};
                bool named = dladdr(gStacks[s][static_cast<std::size_t>(i)], &info) && info.dli_fname;
                out += std::string("  in ") + (r ? r->Name : named ? info.dli_fname : "unmapped code") + "\n";
            } else if (r->What == Kind::Ours) {
                char offset[32];
                // A return address points past its call, so one is taken off to land on the
                // calling line: base 0x555555554000 and return 0x555555556010 give 0x200f.
                std::snprintf(offset, sizeof offset, " 0x%zx",
                              reinterpret_cast<std::uintptr_t>(gStacks[s][static_cast<std::size_t>(i)]) -
                                  gProgramBase - 1);
                command += offset;
                any = true;
            }
        }
        // Without an address argument addr2line would read its standard input instead.
        if (!any) continue;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, pipe)) out += std::string("  ") + line;
            pclose(pipe);
        }
    }
    return out;
}

}  // namespace Zorel::Testing::Allocations

using namespace Zorel::Testing::Allocations;

// Every plain form is replaced, so that each block is freed by the family that allocated it (the
// sanitizer build checks that); the aligned forms are left to the library and not counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(__builtin_return_address(0));
    bool inside = tInside;
    tInside = true;  // the malloc below is this allocation, not another
    void* p = Raw(size);
    tInside = inside;
    return p;
}
namespace {
// The caller's address is passed in because __builtin_return_address(0) taken here would name the
// operator, not its user.
void* New(std::size_t size, void* caller) noexcept {
    Count(caller);
    // Restored rather than cleared, so a call made from within a hook leaves the outer guard up.
    bool inside = tInside;
    tInside = true;
    void* p = Raw(size);
    tInside = inside;
    return p;
}
}  // namespace
void* operator new(std::size_t size) {
    if (void* p = New(size, __builtin_return_address(0))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = New(size, __builtin_return_address(0))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return New(size, __builtin_return_address(0));
}
// GCC takes the replaced operator new for the library's and reports the free below as mismatched.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Raw takes its blocks from the C heap, so free is the matching release in both builds.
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

#ifndef ZOREL_ASAN
// The C library's allocator, interposed for every library of the process; frees are not counted.
extern "C" {
void* malloc(std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
// Counts as one allocation whether the block grows, shrinks or stays in place.
void* realloc(void* p, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
}
#endif
