// The font atlas: baking the shipped font, measuring lines and breaking text into lines that fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/FontAtlas.h"

namespace {

using Engine::FontAtlas;

class FontAtlasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        atlas = FontAtlas::Load(std::filesystem::path(ZOREL_CONTENT_DIR) / "fonts/DejaVuSans.ttf");
    }
    static void TearDownTestSuite() { atlas.reset(); }
    static std::vector<std::string> Wrap(const std::string& text, float maxWidth) {
        std::vector<std::string_view> lines;
        atlas->Wrap(text, SIZE, maxWidth, lines);
        return {lines.begin(), lines.end()};
    }
    static float Width(const std::string& line) { return atlas->LineWidth(line, SIZE); }
    static constexpr float SIZE = 34.0f;
    static inline std::unique_ptr<FontAtlas> atlas;
};

TEST_F(FontAtlasTest, LoadsTheShippedFontAndRefusesWhatIsNoFont) {
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(FontAtlas::Load(std::filesystem::path(ZOREL_CONTENT_DIR) / "scenes/game.json"), nullptr);
    EXPECT_EQ(FontAtlas::Load("/no/such/font.ttf"), nullptr);
    // Widths scale with the size, so one bake serves every size.
    EXPECT_NEAR(atlas->LineWidth("Level 01", 68.0f), 2.0f * atlas->LineWidth("Level 01", 34.0f), 0.01f);
    EXPECT_GT(Width("WWW"), Width("iii"));
}

TEST_F(FontAtlasTest, BreaksAtSpacesWhereALineWouldNotFit) {
    float tapACube = Width("Tap a cube");
    struct Case {
        const char* Name;
        std::string Text;
        float MaxWidth;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"fits on one line", "Tap a cube", tapACube + 1.0f, {"Tap a cube"}},
        {"breaks before the word that overflows",
         "Tap a cube to slide it",
         tapACube + 1.0f,
         {"Tap a cube", "to slide it"}},
        {"the spaces at a break are dropped",
         "Tap a cube    to go",
         tapACube + 1.0f,
         {"Tap a cube", "to go"}},
        {"a word wider than the line keeps a line",
         "a Level01Level01 b",
         Width("a b"),
         {"a", "Level01Level01", "b"}},
        {"newlines always break", "one\ntwo three", 10000.0f, {"one", "two three"}},
        {"an empty line stays", "one\n\ntwo", 10000.0f, {"one", "", "two"}},
        {"empty text is one empty line", "", 100.0f, {""}},
        {"multi-byte letters are measured whole",
         "\xC3\xA9t\xC3\xA9 \xC3\xA0 Paris",
         Width("\xC3\xA9t\xC3\xA9 \xC3\xA0") + 1.0f,
         {"\xC3\xA9t\xC3\xA9 \xC3\xA0", "Paris"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Wrap(c.Text, c.MaxWidth), c.Lines) << c.Name;
    for (const auto& line : Wrap("Tap a cube: it slides out the way its arrows point", 660.0f))
        EXPECT_LE(Width(line), 660.0f) << line;
}

TEST_F(FontAtlasTest, LaysOutGlyphQuadsAlongTheBaseline) {
    std::vector<Engine::GlyphQuad> quads;
    atlas->Layout("A B\xE2\x82\xAC", SIZE, {100.0f, 200.0f}, quads);
    ASSERT_EQ(quads.size(), 2u) << "a space and a character the atlas lacks leave gaps, not quads";
    EXPECT_LT(quads[0].Max.x, quads[1].Min.x);
    for (const auto& q : quads) {
        EXPECT_GE(q.Min.x, 100.0f - 1.0f);
        EXPECT_LT(q.Min.y, 200.0f) << "capitals rise above the baseline";
        EXPECT_NEAR(q.Max.y, 200.0f, 1.0f);
        EXPECT_LT(q.UvMin.x, q.UvMax.x);
    }
}

}  // namespace
