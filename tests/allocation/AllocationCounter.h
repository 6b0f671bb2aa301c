// Counts the heap allocations made on the counting thread while counting is on: every operator new (the
// global forms are replaced) and, outside the sanitizer builds, every malloc, calloc and realloc (the C
// library's are interposed). Each is put down to whoever asked for it: the nearest caller on its stack
// outside the C and C++ runtimes. One in this program (the engine and the game are linked into it) is
// ours; one in a shared library (the GL driver, SDL, the sound library) is that library's, counted
// apart by name, so a driver's own bookkeeping inside a GL call never reads as the game's.
#pragma once

#include <cstddef>
#include <string>

namespace Zorel::Testing::Allocations {

/// Starts counting this thread's allocations from zero.
void Begin();
/// Stops counting; the allocations of our code since Begin.
std::size_t End();
/// True when malloc is interposed too (not under AddressSanitizer, which owns it).
bool CountsMalloc();
/// The shared libraries' allocations since the last Begin, one "name: count" line each.
std::string ExternalSummary();
/// The stacks of the first of our allocations since the last Begin, symbolised, for a failure message.
std::string OurStacks();

}  // namespace Zorel::Testing::Allocations
