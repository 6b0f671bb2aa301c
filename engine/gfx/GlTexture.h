// GlTexture: an RGBA8 texture from pixels in memory, clamped at the edges, optionally mipmapped (sprites
// and font atlases drawn smaller than they are stored).
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace Engine {

/// A texture of width x height RGBA pixels, left bound to GL_TEXTURE_2D; the caller deletes it.
GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps);

}  // namespace Engine
