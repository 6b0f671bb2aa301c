// The page's cut fonts (web/subset-fonts.py) against the content's whole ones, run under node by
// scripts/test with each pair's paths: the atlas baked from the cut font must be the one baked from the
// whole font, pixel for pixel, with the same line metrics, advances and glyph quads.
//   node font_cut_test.js WHOLE.ttf CUT.ttf [WHOLE.ttf CUT.ttf ...]
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/FontAtlas.h"

namespace {

// Every code point the atlas bakes, and one it does not (drawn as a space).
std::string BakedText() {
    std::string text;
    auto put = [&](char32_t c) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (char32_t c = 32; c < 127; ++c) put(c);
    for (char32_t c = 160; c < 256; ++c) put(c);
    text += "\xE2\x82\xAC";  // U+20AC
    return text;
}

bool Same(const Engine::GlyphQuad& a, const Engine::GlyphQuad& b) {
    return a.Min == b.Min && a.Max == b.Max && a.UvMin == b.UvMin && a.UvMax == b.UvMax;
}

// The first difference between the two fonts' atlases, or empty.
std::string Compare(const char* whole, const char* cut) {
    std::string fault;
    auto a = Engine::FontAtlas::Load(whole, &fault);
    if (!a) return fault;
    auto b = Engine::FontAtlas::Load(cut, &fault);
    if (!b) return fault;
    if (a->Coverage() != b->Coverage()) return "the atlas's coverage differs";
    const std::string text = BakedText();
    for (float size : {13.0f, 24.0f, 72.0f}) {
        if (a->LineHeight(size) != b->LineHeight(size) || a->Ascent(size) != b->Ascent(size))
            return "the line metrics differ";
        if (a->LineWidth(text, size) != b->LineWidth(text, size)) return "the advances differ";
        std::vector<Engine::GlyphQuad> qa, qb;
        a->Layout(text, size, {3.0f, 40.0f}, qa);
        b->Layout(text, size, {3.0f, 40.0f}, qb);
        if (qa.size() != qb.size()) return "the number of glyph quads differs";
        for (std::size_t i = 0; i < qa.size(); ++i)
            if (!Same(qa[i], qb[i])) return "glyph quad " + std::to_string(i) + " differs";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: font_cut_test WHOLE.ttf CUT.ttf [WHOLE.ttf CUT.ttf ...]\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string fault = Compare(argv[i], argv[i + 1]);
        std::printf("%s %s: %s\n", fault.empty() ? "ok" : "FAIL", argv[i + 1],
                    fault.empty() ? "the same atlas" : fault.c_str());
        failures += fault.empty() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
