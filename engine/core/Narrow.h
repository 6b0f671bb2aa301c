// Narrow: an integer conversion to a smaller or differently signed type, for a value the caller knows
// fits (an index bounded by a container's size, a count the format caps). A value that does not fit is a
// broken invariant, so it asserts instead of wrapping round silently.
#pragma once

#include <concepts>
#include <utility>

#include "engine/core/Assert.h"

namespace Engine {

template <std::integral To, std::integral From>
constexpr To Narrow(From value) {
    ZOREL_ASSERT(std::in_range<To>(value), "an integer conversion left the target type's range");
    return static_cast<To>(value);
}

}  // namespace Engine
