// Fonts: any bytes are baked into an atlas or refused with a place and a reason, and the rasteriser
// never reads outside them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string fault;
    auto atlas = Engine::FontAtlas::FromBytes(std::vector<unsigned char>(data, data + size), &fault);
    if (atlas) {
        std::vector<Engine::GlyphQuad> quads;
        atlas->Layout("Level 01 \xC3\xA9", 32.0f, {0.0f, 0.0f}, quads);
    }
    return 0;
}
