// The engine's one assertion: a broken invariant of the engine itself (never bad authored data, which is
// refused with a message, and never a game-level failure, which is logged). The handler is replaceable so
// tests can turn a failed assertion into an exception and look at it.
#pragma once

#include <functional>
#include <string_view>

namespace Engine {

using AssertHandler = std::function<void(std::string_view condition, std::string_view message,
                                         std::string_view file, int line)>;

/// Returns the previous handler. The default prints to standard error and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, std::string_view file,
                               int line);

}  // namespace Engine

#define ZOREL_ASSERT(cond, msg)                                                \
    do {                                                                       \
        if (!(cond)) ::Engine::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (false)
