#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Engine {
namespace {
// Process-wide, like std::set_terminate: a broken invariant is the program's, not one world's.
AssertHandler& Handler() {
    static AssertHandler handler;
    return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    auto previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    if (Handler()) Handler()(condition, message, file, line);
    // A handler that returns (instead of throwing) must not let execution go on past a broken invariant.
    std::fprintf(stderr, "%.*s:%d: assertion failed: %.*s (%.*s)\n", static_cast<int>(file.size()),
                 file.data(), line, static_cast<int>(condition.size()), condition.data(),
                 static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace Engine
