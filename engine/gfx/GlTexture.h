// GlTexture: an RGBA8 texture from pixels in memory, clamped at the edges, mipmapped when given its
// smaller levels (sprites and font atlases drawn smaller than they are stored).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

/// A texture of width x height RGBA pixels, left bound to GL_TEXTURE_2D; the caller deletes it. `levels`
/// holds level 0 and, for a mipmapped texture, every smaller level down to 1x1 (see MipChain).
GLuint MakeTexture(int width, int height, std::span<const std::vector<std::uint8_t>> levels);

}  // namespace Engine
