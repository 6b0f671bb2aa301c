/*
 * Turns the bytes of a font into a single-channel atlas plus per-glyph metrics, then measures,
 * wraps and places text from those metrics alone. Loading runs in a fixed order: file bytes,
 * CheckTrueType, character map bounds, packing, vertical metrics; a failure at a step returns null
 * and drops the half-made atlas. Text calls walk UTF-8 through NextCodePoint, add up advances at
 * BAKE_PIXELS and scale to the size asked, so measuring and layout agree on widths.
 */
#include "engine/gfx/FontAtlas.h"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include <array>
#include <fstream>
#include <utility>

#include "engine/gfx/FontCheck.h"

namespace Engine {

namespace {
// Printable ASCII and Latin-1: what the game's labels use.
constexpr int FIRST_A = 32, COUNT_A = 95;
constexpr int FIRST_B = 160, COUNT_B = 96;
}  // namespace

// stb_truetype's placement and metrics for the two baked ranges, each array indexed by code point
// minus the range's first: U+00E9 (233) is B[73]. A code point outside both ranges gives null, and
// callers fall back to the space.
struct FontAtlas::Baked {
    std::array<stbtt_packedchar, COUNT_A> A{};
    std::array<stbtt_packedchar, COUNT_B> B{};

    const stbtt_packedchar* Find(char32_t c) const {
        if (c >= FIRST_A && c < FIRST_A + COUNT_A) return &A[c - FIRST_A];
        if (c >= FIRST_B && c < FIRST_B + COUNT_B) return &B[c - FIRST_B];
        return nullptr;
    }
};

FontAtlas::~FontAtlas() = default;

// Needs at < s.size(). A malformed sequence moves at on by one byte only, so decoding picks up
// again at the next byte and a loop over the text always ends.
char32_t NextCodePoint(std::string_view s, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(at);
    constexpr std::size_t BAD = 4;  // no UTF-8 lead byte
    const std::size_t extra = b0 < 0x80           ? 0
                              : (b0 >> 5) == 0x6  ? 1
                              : (b0 >> 4) == 0xE  ? 2
                              : (b0 >> 3) == 0x1E ? 3
                                                  : BAD;
    if (extra == BAD || (extra > 0 && at + extra >= s.size())) {
        ++at;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload: 5 bits for one extra byte, 4 for two, 3 for three.
    // For C3 A9 that is 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = extra == 0 ? b0 : b0 & (0x3Fu >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += extra + 1;
    return c;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string* fault) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
        if (fault) *fault = fmt::format("{}: {}", file.string(), why);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("file: cannot open the file");
    std::vector<unsigned char> data;
    std::array<char, std::size_t{64} * 1024> block;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        data.insert(data.end(), block.begin(), block.begin() + in.gcount());
        if (data.size() > MAX_FILE_BYTES)
            return refuse(fmt::format("file: larger than {} MiB", MAX_FILE_BYTES >> 20));
    }
    if (in.bad()) return refuse("file: cannot read the file");
    std::string why;
    auto atlas = FromBytes(std::move(data), &why);
    if (!atlas) return refuse(why);
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::FromBytes(std::vector<unsigned char> data, std::string* fault) {
    auto refuse = [&](std::string place, std::string reason) -> std::unique_ptr<FontAtlas> {
        if (fault) *fault = fmt::format("{}: {}", place, reason);
        return nullptr;
    };
    // stb_truetype reads the tables unchecked: everything it will read is checked first.
    if (auto bad = CheckTrueType(data)) return refuse(bad->Place, bad->Reason);
    // info points into data, which lives until this call returns; the atlas keeps no pointer into
    // it.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), 0)) return refuse("header", "not a font the rasteriser reads");
    // A code point mapped past the last glyph would have its metrics read beyond their table.
    for (auto [first, count] : {std::pair{FIRST_A, COUNT_A}, std::pair{FIRST_B, COUNT_B}})
        for (int c = first; c < first + count; ++c)
            if (int glyph = stbtt_FindGlyphIndex(&info, c); glyph >= info.numGlyphs)
                return refuse("table 'cmap'",
                              fmt::format("U+{:04X} is mapped to glyph {} of {}", c, glyph, info.numGlyphs));

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->_baked = std::make_unique<Baked>();
    atlas->_coverage.assign(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the 2 pixels of padding keep a glyph's neighbours out of
    // its filtered edges.
    if (!stbtt_PackBegin(&pack, atlas->_coverage.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 2, nullptr))
        return refuse("atlas", "cannot start packing");
    bool ok =
        stbtt_PackFontRange(&pack, data.data(), 0, BAKE_PIXELS, FIRST_A, COUNT_A, atlas->_baked->A.data()) &&
        stbtt_PackFontRange(&pack, data.data(), 0, BAKE_PIXELS, FIRST_B, COUNT_B, atlas->_baked->B.data());
    // Ends the packing before the result is looked at, so its working memory is freed on failure
    // as well.
    stbtt_PackEnd(&pack);
    if (!ok) return refuse("atlas", "the glyphs do not fit in the atlas");

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXELS);
    atlas->_ascent = static_cast<float>(ascent) * scale;
    atlas->_descent = static_cast<float>(descent) * scale;
    atlas->_lineGap = static_cast<float>(lineGap) * scale;
    return atlas;
}

// Descent is negative below the baseline, hence subtracted: with 54, -18 and a gap of 6, a 36
// pixel line is 78 * 36 / 72 = 39 high.
float FontAtlas::LineHeight(float pixelHeight) const {
    return (_ascent - _descent + _lineGap) * pixelHeight / BAKE_PIXELS;
}

float FontAtlas::Ascent(float pixelHeight) const {
    return _ascent * pixelHeight / BAKE_PIXELS;
}

float FontAtlas::LineWidth(std::string_view line, float pixelHeight) const {
    float width = 0.0f;
    const auto* space = _baked->Find(U' ');
    for (std::size_t at = 0; at < line.size();) {
        const auto* glyph = _baked->Find(NextCodePoint(line, at));
        // Counts a missing glyph as a space, as Layout does, so measured and laid out widths
        // match.
        width += (glyph ? glyph : space)->xadvance;
    }
    return width * pixelHeight / BAKE_PIXELS;
}

// Appends to lines without clearing it; the views point into text, which must outlive them. Empty
// text or a trailing newline yields an empty line.
void FontAtlas::Wrap(std::string_view text, float pixelHeight, float maxWidth,
                     std::vector<std::string_view>& lines) const {
    for (std::size_t start = 0;;) {
        auto end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        // Greedy: take words while the line fits; a line always takes at least one word.
        std::size_t lineStart = 0;
        while (true) {
            // While this is npos no word has been taken, so the first is accepted unmeasured and
            // each pass moves forward. If "aa bb cc" has room for two words, fit stops at 5 and
            // the next line starts at 6.
            std::size_t fit = std::string_view::npos;  // end of the longest line that fits
            for (std::size_t at = lineStart;;) {
                std::size_t space = paragraph.find(' ', at);
                std::size_t wordEnd = space == std::string_view::npos ? paragraph.size() : space;
                if (fit != std::string_view::npos &&
                    LineWidth(paragraph.substr(lineStart, wordEnd - lineStart), pixelHeight) > maxWidth)
                    break;
                fit = wordEnd;
                if (space == std::string_view::npos) break;
                at = space + 1;
            }
            lines.push_back(paragraph.substr(lineStart, fit - lineStart));
            std::size_t next = paragraph.find_first_not_of(' ', fit);
            if (fit >= paragraph.size() || next == std::string_view::npos) break;
            lineStart = next;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void FontAtlas::Layout(std::string_view line, float pixelHeight, glm::vec2 origin,
                       std::vector<GlyphQuad>& out) const {
    float scale = pixelHeight / BAKE_PIXELS;
    float pen = 0.0f;
    const auto* space = _baked->Find(U' ');
    for (std::size_t at = 0; at < line.size();) {
        const auto* glyph = _baked->Find(NextCodePoint(line, at));
        if (!glyph) {
            pen += space->xadvance;  // a character the atlas lacks keeps its place as a gap
            continue;
        }
        if (glyph->x1 > glyph->x0) {
            GlyphQuad q;
            // The pen runs in baked pixels and is scaled here with the offsets: at 36 pixels a pen
            // of 100 lies 50 right of the origin.
            q.Min = origin + glm::vec2(pen + glyph->xoff, glyph->yoff) * scale;
            q.Max = origin + glm::vec2(pen + glyph->xoff2, glyph->yoff2) * scale;
            q.UvMin = glm::vec2(glyph->x0, glyph->y0) / static_cast<float>(ATLAS_SIZE);
            q.UvMax = glm::vec2(glyph->x1, glyph->y1) / static_cast<float>(ATLAS_SIZE);
            out.push_back(q);
        }
        pen += glyph->xadvance;
    }
}

}  // namespace Engine
