// PNG output of a rendered frame (screenshots).
#include <stb/stb_image_write.h>

#include "engine/gfx/PixelCount.h"
#include "engine/gfx/Renderer.h"

namespace Engine {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // The size must match exactly, since stb reads `height` rows of `width * 4` bytes from a bare
    // pointer and cannot see where the vector ends.
    if (width <= 0 || height <= 0 || rgba.size() != RgbaBytes(width, height)) return false;
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace Engine
