#include "engine/gfx/GlTexture.h"

#include <algorithm>

namespace Engine {

GLuint MakeTexture(int width, int height, std::span<const std::vector<std::uint8_t>> levels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool mipmaps = levels.size() > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The smaller levels come made on the CPU rather than from glGenerateMipmap, which a software driver
    // carries out with a compiled blit per level, most of its start-up.
    int w = width, h = height;
    for (std::size_t at = 0; at < levels.size(); ++at) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(at), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     levels[at].data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return texture;
}

}  // namespace Engine
