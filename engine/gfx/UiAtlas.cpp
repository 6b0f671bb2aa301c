/*
 * Packs the sprites, the font glyph sheets and a small white square into one RGBA texture with all
 * its smaller levels. Build gathers the files into pieces, places them on shelves, copies their
 * pixels, records where each one lies by name, and lastly hands the finished picture to MipChain.
 * A file that fails to load is left out and noted in Faults, which stay there until ReportFaults
 * logs them.
 */
#include "engine/gfx/UiAtlas.h"

#include "engine/gfx/PixelCount.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The smallest power of two that holds the size: 100 gives 128, 64 stays 64, and 0 gives 1.
int CellSize(int size) {
    int cell = 1;
    while (cell < size) cell *= 2;
    return cell;
}

// One image to place in the atlas.
struct Piece {
    std::string Name;
    bool IsFont = false;
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba;
    int X = 0, Y = 0;
};

constexpr int WHITE_SIZE = 8;

// Averages each block of 2 x 2 pixels into one. A side never falls below 1, so a long thin picture
// keeps shrinking along its other side.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height, int& outW,
                                   int& outH) {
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
        // The clamp matters for a side of 1, where both samples fall on the same row or column:
        // height 1 gives y0 = y1 = 0.
        int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outW; ++x) {
            int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* a = rgba.data() + offset(x0, y0, width);
            const std::uint8_t* b = rgba.data() + offset(x1, y0, width);
            const std::uint8_t* c = rgba.data() + offset(x0, y1, width);
            const std::uint8_t* d = rgba.data() + offset(x1, y1, width);
            std::uint8_t* o = out.data() + offset(x, y, outW);
            // Adding 2 rounds to the nearest value instead of down: a sum of 3 gives 1, not 0.
            // Four times 255 still gives 255, so the cast loses nothing.
            for (int i = 0; i < 4; ++i) o[i] = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return out;
}

}  // namespace

// Level 0 is the picture itself and the last level is a single pixel: 8 x 2 is followed by 4 x 1,
// 2 x 1 and 1 x 1. Both sides must be at least 1.
std::vector<std::vector<std::uint8_t>> MipChain(std::vector<std::uint8_t> level0, int width, int height) {
    std::vector<std::vector<std::uint8_t>> levels;
    levels.push_back(std::move(level0));
    for (int w = width, h = height; w > 1 || h > 1;) {
        int nextW = 0, nextH = 0;
        auto next = HalfSize(levels.back(), w, h, nextW, nextH);
        levels.push_back(std::move(next));
        w = nextW;
        h = nextH;
    }
    return levels;
}

void UiAtlas::ReportFaults() {
    for (const auto& fault : Faults) {
        if (fault.IsError)
            Log::Error(fault.Text);
        else
            Log::Warning(fault.Text);
    }
    // Cleared so that a second call does not log the same faults again.
    Faults.clear();
}

UiAtlas UiAtlas::Build(const std::filesystem::path& contentRoot) {
    UiAtlas result;
    std::vector<Piece> pieces;
    std::error_code error;
    std::vector<std::pair<std::filesystem::path, bool>> files;  // the file, and whether it is a font
    const auto sprites = contentRoot / "sprites", fonts = contentRoot / "fonts";
    // Sprites are also looked for in subfolders, fonts only directly in their folder. With the
    // error code, a folder that is not there gives no files instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(sprites, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".png") files.emplace_back(it->path(), false);
    for (const auto& entry : std::filesystem::directory_iterator(fonts, error))
        if (entry.path().extension() == ".ttf") files.emplace_back(entry.path(), true);
    // Directories are listed in no set order; sorting makes the same files give the same layout
    // each time.
    std::sort(files.begin(), files.end());
    for (const auto& [file, isFont] : files) {
        Piece piece;
        if (!isFont) {
            // The name keeps the subfolder and drops the extension, with forward slashes on every
            // platform: sprites/icons/star.png becomes icons/star.
            piece.Name = file.lexically_relative(sprites).replace_extension().generic_string();
            int channels = 0;
            // The final 4 asks for RGBA whatever the file holds, which the byte count used for the
            // copy below relies on.
            unsigned char* data = stbi_load(file.string().c_str(), &piece.Width, &piece.Height, &channels, 4);
            if (!data) {
                result.Faults.push_back({false, fmt::format("sprite {} cannot be read: {}", file.string(),
                                                            stbi_failure_reason())});
                continue;
            }
            piece.Rgba.assign(data, data + RgbaBytes(piece.Width, piece.Height));
            stbi_image_free(data);
        } else {
            piece.Name = file.stem().string();
            std::string fault;
            auto atlas = FontAtlas::Load(file, &fault);
            if (!atlas) {
                result.Faults.push_back({true, std::move(fault)});  // file, place and reason
                continue;
            }
            piece.IsFont = true;
            piece.Width = piece.Height = FontAtlas::ATLAS_SIZE;
            const auto& coverage = atlas->Coverage();
            // Glyphs become white pixels with their coverage as alpha, so they fit the same
            // texture as the sprites: coverage 128 gives (255, 255, 255, 128).
            piece.Rgba.assign(coverage.size() * 4, 255);
            for (std::size_t i = 0; i < coverage.size(); ++i) piece.Rgba[i * 4 + 3] = coverage[i];
            // Only the glyph data is stored here; the region is filled in once the piece has its
            // place.
            result.Fonts[piece.Name].Atlas = std::move(atlas);
        }
        pieces.push_back(std::move(piece));
    }
    // The white square keeps an empty name, by which the last loop recognises it.
    Piece white;
    white.Width = white.Height = WHITE_SIZE;
    white.Rgba.assign(std::size_t{WHITE_SIZE} * WHITE_SIZE * 4, 255);
    pieces.push_back(std::move(white));

    // Shelves of power-of-two cells, tallest first: each piece sits on a multiple of its cell, so the
    // smaller levels' box filter never mixes two pieces until a level where a cell is one pixel.
    std::vector<Piece*> order;
    // These pointers lead into pieces, which must not grow from here on.
    order.reserve(pieces.size());
    for (auto& p : pieces) order.push_back(&p);
    // A stable sort keeps file order among pieces of equal cell height, so the layout stays
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) {
        return CellSize(a->Height) > CellSize(b->Height);
    });
    int x = 0, y = 0, shelf = 0;
    for (auto* p : order) {
        // A piece wider than the atlas gets a cell of the full width, and so a shelf of its own.
        int w = std::min(CellSize(p->Width), WIDTH), h = CellSize(p->Height);
        if (x + w > WIDTH) {
            x = 0;
            // Cell heights are powers of two and never grow from shelf to shelf, so y is always a
            // multiple of the next cell's height: after shelves of 256 and 64, y is 320, or 5 *
            // 64.
            y += shelf;
            shelf = 0;
        }
        p->X = x;
        p->Y = y;
        x += w;
        shelf = std::max(shelf, h);
    }
    result.Width = WIDTH;
    result.Height = std::max(1, y + shelf);
    // Filled with zeros, so the unused parts of the cells stay transparent.
    std::vector<std::uint8_t> atlas(RgbaBytes(WIDTH, result.Height), 0);
    auto size = glm::vec2(WIDTH, result.Height);
    for (const auto& p : pieces) {
        // Limits the copy to the atlas's width, while the source rows are still stepped by the
        // piece's own width.
        int w = std::min(p.Width, WIDTH);
        for (int row = 0; row < p.Height; ++row)
            std::copy_n(p.Rgba.begin() + static_cast<std::ptrdiff_t>(row) * p.Width * 4, w * 4,
                        atlas.begin() + (static_cast<std::ptrdiff_t>(p.Y + row) * WIDTH + p.X) * 4);
        // Covers the piece's own pixels, not its cell: a sprite 100 wide in a cell of 128 ends at
        // X + 100.
        AtlasRegion region{glm::vec2(p.X, p.Y) / size, glm::vec2(p.X + w, p.Y + p.Height) / size};
        // White is sampled at the middle of its square, 4 pixels from each edge, so that filtering
        // does not reach a neighbouring piece at full size.
        if (p.Name.empty())
            result.WhiteUv = (region.UvMin + region.UvMax) * 0.5f;
        else if (p.IsFont)
            result.Fonts[p.Name].Place = region;
        else
            result.Sprites[p.Name] = region;
    }
    result.Levels = MipChain(std::move(atlas), result.Width, result.Height);
    return result;
}

}  // namespace Engine
