#include "engine/gfx/GlTexture.h"

#include "engine/gfx/PixelCount.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// The next level down: each pixel the mean of the (up to) four under it.
std::vector<std::uint8_t> HalfSize(const std::uint8_t* rgba, int width, int height, int& outW, int& outH) {
    outW = std::max(1, width / 2);
    outH = std::max(1, height / 2);
    std::vector<std::uint8_t> out(RgbaBytes(outW, outH));
    // Positions inside pictures of a positive size: none is negative.
    auto offset = [](int x, int y, int rowWidth) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(rowWidth) +
                static_cast<std::size_t>(x)) *
               4;
    };
    for (int y = 0; y < outH; ++y) {
        int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outW; ++x) {
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* a = rgba + offset(x0, y0, width);
            const std::uint8_t* b = rgba + offset(x1, y0, width);
            const std::uint8_t* c = rgba + offset(x0, y1, width);
            const std::uint8_t* d = rgba + offset(x1, y1, width);
            std::uint8_t* o = out.data() + offset(x, y, outW);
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
