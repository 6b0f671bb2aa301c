// FontAtlas: one TrueType font baked once into a coverage atlas at a large size (stb_truetype), laid out
// into quads at any size by scaling, so a text that animates its size needs no new bake.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

struct GlyphQuad {
    glm::vec2 Min, Max;      // pixels, y down
    glm::vec2 UvMin, UvMax;  // in the atlas
};

class FontAtlas {
  public:
    static constexpr int ATLAS_SIZE = 1024;
    static constexpr float BAKE_PIXELS = 72.0f;

    /// Nothing when the file cannot be read or is not a font the rasteriser can read safely; `fault`,
    /// when given, then says why as "FILE: PLACE: REASON".
    static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string* fault = nullptr);
    /// The same for the bytes of a font file; `fault` as "PLACE: REASON".
    static std::unique_ptr<FontAtlas> FromBytes(std::vector<unsigned char> data,
                                                std::string* fault = nullptr);
    /// Font files are far smaller; anything larger is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
    ~FontAtlas();

    /// ATLAS_SIZE x ATLAS_SIZE coverage values, row 0 at the top.
    const std::vector<std::uint8_t>& Coverage() const { return _coverage; }

    /// Width of one line of UTF-8 text at `pixelHeight`.
    float LineWidth(std::string_view line, float pixelHeight) const;
    /// Distance from one baseline to the next, and from the line top to the baseline.
    float LineHeight(float pixelHeight) const;
    float Ascent(float pixelHeight) const;
    /// Breaks text into lines: at each '\n', and at spaces wherever a line would grow wider than
    /// `maxWidth` (the spaces at a break are dropped). A word wider than `maxWidth` keeps a line of its own.
    void Wrap(std::string_view text, float pixelHeight, float maxWidth,
              std::vector<std::string_view>& lines) const;
    /// Quads of one line whose baseline starts at `origin`.
    void Layout(std::string_view line, float pixelHeight, glm::vec2 origin,
                std::vector<GlyphQuad>& out) const;

  private:
    FontAtlas() = default;
    struct Baked;
    std::unique_ptr<Baked> _baked;
    std::vector<std::uint8_t> _coverage;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;  // at BAKE_PIXELS
};

/// Next code point of UTF-8 text (U+FFFD for a malformed sequence); advances `at`.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace Engine
