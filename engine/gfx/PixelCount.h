// PixelCount: the bytes of an RGBA picture, counted in size_t from the int sizes that GL and stb_image
// hand out. A negative size is a broken invariant, never a wrapped count.
#pragma once

#include <cstddef>

#include "engine/core/Narrow.h"

namespace Engine {

inline std::size_t RgbaBytes(int width, int height) {
    return Narrow<std::size_t>(width) * Narrow<std::size_t>(height) * 4;
}

}  // namespace Engine
