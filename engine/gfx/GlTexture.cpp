#include "engine/gfx/GlTexture.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// The next level down: each pixel the mean of the (up to) four under it.
std::vector<std::uint8_t> HalfSize(const std::uint8_t* rgba, int width, int height, int& outW, int& outH) {
    outW = std::max(1, width / 2);
    outH = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * outH * 4);
    for (int y = 0; y < outH; ++y) {
        int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outW; ++x) {
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* a = rgba + (static_cast<std::size_t>(y0) * width + x0) * 4;
            const std::uint8_t* b = rgba + (static_cast<std::size_t>(y0) * width + x1) * 4;
            const std::uint8_t* c = rgba + (static_cast<std::size_t>(y1) * width + x0) * 4;
            const std::uint8_t* d = rgba + (static_cast<std::size_t>(y1) * width + x1) * 4;
            std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * outW + x) * 4;
            for (int i = 0; i < 4; ++i) o[i] = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return out;
}

}  // namespace

GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!mipmaps) return texture;
    // The smaller levels made here rather than by glGenerateMipmap, which a software driver carries
    // out with a compiled blit per level, most of its start-up.
    std::vector<std::uint8_t> level;
    int w = width, h = height;
    for (GLint at = 1; w > 1 || h > 1; ++at) {
        int nextW = 0, nextH = 0;
        auto next = HalfSize(at == 1 ? rgba : level.data(), w, h, nextW, nextH);
        level = std::move(next);
        w = nextW;
        h = nextH;
        glTexImage2D(GL_TEXTURE_2D, at, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    return texture;
}

}  // namespace Engine
