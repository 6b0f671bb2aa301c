// FontCheck: what stb_truetype will read of a TrueType file, checked against the file before it is
// handed over. The library trusts its input (a truncated file is read past its end), so every table it
// locates, every field it reads at a fixed place, the character map it searches and every glyph outline
// it walks must lie inside the file, and nothing may send it round for ever (a composite glyph that
// contains itself).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Engine {

struct FontFault {
    std::string Place;  // "table directory", "table 'loca'", "glyph 37", ...
    std::string Reason;
};

/// Nothing when the bytes are a TrueType font (glyf outlines, one font at the start of the file) whose
/// tables, character map and every glyph the rasteriser can read safely; the first fault otherwise.
std::optional<FontFault> CheckTrueType(std::span<const std::uint8_t> font);

}  // namespace Engine
