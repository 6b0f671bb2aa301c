// The font atlas: baking the shipped font, measuring lines and breaking text into lines that fit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gfx/FontAtlas.h"

namespace {

using Engine::FontAtlas;

// One atlas is loaded before the fixture's first test and shared by its tests, mostly through
// helpers that wrap and measure at a single size. Expected line widths are measured with that same
// atlas instead of being written as numbers, so the wrapping cases do not hang on the font's exact
// metrics. The loading test outside the fixture passes whole, shortened and altered font bytes to
// FromBytes and reads the fault text it leaves.
class FontAtlasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        atlas = FontAtlas::Load(std::filesystem::path(ZOREL_CONTENT_DIR) / "fonts/DejaVuSans.ttf");
    }
    static void TearDownTestSuite() { atlas.reset(); }
    static std::vector<std::string> Wrap(const std::string& text, float maxWidth) {
        std::vector<std::string_view> lines;
        atlas->Wrap(text, SIZE, maxWidth, lines);
        // The views do not own their characters, and a caller may pass a temporary string that is
        // gone before the result is read, so each line is copied.
        return {lines.begin(), lines.end()};
    }
    static float Width(const std::string& line) { return atlas->LineWidth(line, SIZE); }
    static constexpr float SIZE = 34.0f;
    static inline std::unique_ptr<FontAtlas> atlas;
};

TEST_F(FontAtlasTest, LoadsTheShippedFontAndRefusesWhatIsNoFont) {
    ASSERT_NE(atlas, nullptr);
    // This file exists but holds no font, so the refusal must come from its content; the next
    // check covers a path that cannot be opened.
    EXPECT_EQ(FontAtlas::Load(std::filesystem::path(ZOREL_CONTENT_DIR) / "scenes/game.json"), nullptr);
    EXPECT_EQ(FontAtlas::Load("/no/such/font.ttf"), nullptr);
    // Widths scale with the size, so one bake serves every size.
    EXPECT_NEAR(atlas->LineWidth("Level 01", 68.0f), 2.0f * atlas->LineWidth("Level 01", 34.0f), 0.01f);
    EXPECT_GT(Width("WWW"), Width("iii"));
}

// The rasteriser reads what the tables say unchecked: a font cut short, or one whose tables point past
// its end, is refused with the place and the reason before it is read.
TEST(FontAtlasLoad, RefusesAFontThatWouldBeReadPastItsEnd) {
    auto read = [](const char* name) {
        std::ifstream in(std::filesystem::path(ZOREL_CONTENT_DIR) / "fonts" / name, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* name : {"Quicksand-Bold.ttf", "DejaVuSans.ttf"}) {
        SCOPED_TRACE(name);
        auto font = read(name);
        // A file that fails to open reads as an empty vector, which would make the refusals below
        // pass for the wrong reason.
        ASSERT_GT(font.size(), 10000u);
        std::string fault;
        EXPECT_NE(FontAtlas::FromBytes(font, &fault), nullptr) << fault;
        // Cut anywhere: in the directory, in a table, in the last glyphs.
        for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{100}, font.size() / 3,
                                 font.size() / 2, font.size() * 9 / 10}) {
            // Cleared each time so that a message left by the previous size cannot satisfy the
            // check below.
            fault.clear();
            EXPECT_EQ(FontAtlas::FromBytes({font.begin(), font.begin() + static_cast<long>(size)}, &fault),
                      nullptr)
                << size;
            EXPECT_NE(fault.find(": "), std::string::npos) << size << ": " << fault;
        }
    }
    auto quicksand = read("Quicksand-Bold.ttf");
    // A TrueType file starts with a 12-byte header holding a 16-bit table count at byte 4. The
    // first table record follows, with its offset 8 bytes in and its length 12 bytes in. Writing
    // 0xFFFF0000 at byte 4 therefore makes the count 65535 and zeroes the two bytes after it.
    struct Case {
        const char* Name;
        std::size_t At;  // a big-endian 32-bit field to overwrite
        std::uint32_t Value;
        const char* Fault;
    } cases[] = {
        {"the first table's offset past the end", 12 + 8, 0x7FFFFFF0u, "lie past the end of the file"},
        {"the first table's length past the end", 12 + 12, 0x7FFFFFF0u, "lie past the end of the file"},
        {"more tables than the file holds", 4, 0xFFFF0000u, "table directory: 65535 tables"},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy, so one altered field at a time accounts for the refusal.
        auto font = quicksand;
        // The shifts run 24, 16, 8, 0, so the high byte goes first: 0x7FFFFFF0 is stored as 7F FF
        // FF F0.
        for (std::size_t i = 0; i < 4; ++i)
            font[c.At + i] = static_cast<unsigned char>(c.Value >> (24 - 8 * i));
        std::string fault;
        EXPECT_EQ(FontAtlas::FromBytes(font, &fault), nullptr) << c.Name;
        EXPECT_NE(fault.find(c.Fault), std::string::npos) << c.Name << ": " << fault;
    }
    std::string fault;
    EXPECT_EQ(FontAtlas::Load("/no/such/font.ttf", &fault), nullptr);
    EXPECT_EQ(fault, "/no/such/font.ttf: file: cannot open the file");
}

TEST_F(FontAtlasTest, BreaksAtSpacesWhereALineWouldNotFit) {
    // The yardstick for the cases: one pixel more than this holds "Tap a cube" but not another
    // word after it.
    float tapACube = Width("Tap a cube");
    struct Case {
        const char* Name;
        std::string Text;
        float MaxWidth;
        std::vector<std::string> Lines;
    };
    // In the case of the overlong word, the limit is the width of "a b", far less than
    // "Level01Level01" needs. The word is neither split nor dropped but overflows on a line of its
    // own.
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
        // Pixel y grows downwards, so Max.y is a quad's bottom edge; A and B have no descenders
        // and end at the baseline, give or take a pixel.
        EXPECT_NEAR(q.Max.y, 200.0f, 1.0f);
        EXPECT_LT(q.UvMin.x, q.UvMax.x);
    }
}

}  // namespace
