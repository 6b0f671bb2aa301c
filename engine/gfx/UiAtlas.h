// UiAtlas: the UI's one texture image, made on the CPU from everything in the content's sprite and font
// folders (sprites/NAME.png, fonts/NAME.ttf baked), with its smaller levels box-filtered, and where each
// image lies in it. It needs no GL context, so a host can make it on a worker while the window and the
// context open; UiPass uploads it. Unreadable files are left out and said in `Faults`, for the caller to
// log where the atlas is taken into use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/FontAtlas.h"

namespace Engine {

/// Where an image lies in the atlas.
struct AtlasRegion {
    glm::vec2 UvMin{0.0f}, UvMax{0.0f};
};

struct UiAtlas {
    struct Font {
        std::unique_ptr<FontAtlas> Atlas;
        AtlasRegion Place;  // the font's own atlas inside the shared one
    };
    struct Fault {
        bool IsError = false;  // else a warning
        std::string Text;
    };

    static constexpr int WIDTH = 2048;

    int Width = 0, Height = 0;
    /// RGBA rows, level 0 first, each level half the one before (rounded down, at least 1) down to 1x1.
    std::vector<std::vector<std::uint8_t>> Levels;
    /// Sprites by their path under sprites/ without the extension ("coin", "panel/star").
    std::map<std::string, AtlasRegion, std::less<>> Sprites;
    std::map<std::string, Font, std::less<>> Fonts;
    glm::vec2 WhiteUv{0.0f};  // the middle of a white block, for flat colours
    std::vector<Fault> Faults;

    /// Reads and packs the content's sprites and fonts; files that cannot be read are skipped.
    static UiAtlas Build(const std::filesystem::path& contentRoot);
    /// Logs the faults (errors as errors, the rest as warnings) and forgets them, so each is said once.
    void ReportFaults();
};

/// The smaller levels of an RGBA image: each pixel the mean of the (up to) four under it.
std::vector<std::vector<std::uint8_t>> MipChain(std::vector<std::uint8_t> level0, int width, int height);

}  // namespace Engine
