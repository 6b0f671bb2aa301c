// The UI atlas made without a GL context (as a host makes it on a worker): where each sprite and font
// lands, what an unreadable file leaves behind, and the box-filtered smaller levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/gfx/PixelCount.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiAtlas.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::UiAtlas;

// The pixel of level 0 at a UV point.
const std::uint8_t* PixelAt(const UiAtlas& atlas, glm::vec2 uv) {
    int x = static_cast<int>(uv.x * static_cast<float>(atlas.Width));
    int y = static_cast<int>(uv.y * static_cast<float>(atlas.Height));
    return atlas.Levels[0].data() + Engine::RgbaBytes(atlas.Width, y) + Engine::RgbaBytes(x, 1);
}

TEST(UiAtlas, PlacesEverySpriteAndFontAndSaysWhatItCannotRead) {
    Engine::Testing::TempDir content("ui-atlas");
    std::filesystem::create_directories(content.Path() / "sprites/panel");
    std::filesystem::create_directories(content.Path() / "fonts");
    const std::vector<std::uint8_t> red{200, 10, 10, 255, 200, 10, 10, 255,
                                        200, 10, 10, 255, 200, 10, 10, 255};
    ASSERT_TRUE(Engine::WritePng(content.Path() / "sprites/panel/star.png", 2, 2, red));
    std::ofstream(content.Path() / "sprites/broken.png") << "not a picture";
    std::ofstream(content.Path() / "fonts/Broken.ttf") << "not a font";
    std::filesystem::copy_file(std::filesystem::path(ZOREL_CONTENT_DIR) / "fonts/DejaVuSans.ttf",
                               content.Path() / "fonts/DejaVuSans.ttf");

    const UiAtlas atlas = UiAtlas::Build(content.Path());

    ASSERT_EQ(atlas.Sprites.count("panel/star"), 1u);
    EXPECT_EQ(atlas.Sprites.count("broken"), 0u);
    const auto& star = atlas.Sprites.at("panel/star");
    const std::uint8_t* pixel = PixelAt(atlas, (star.UvMin + star.UvMax) * 0.5f);
    EXPECT_EQ(pixel[0], 200);
    EXPECT_EQ(pixel[3], 255);
    ASSERT_EQ(atlas.Fonts.count("DejaVuSans"), 1u);
    EXPECT_NE(atlas.Fonts.at("DejaVuSans").Atlas, nullptr);
    EXPECT_EQ(atlas.Fonts.count("Broken"), 0u);
    const std::uint8_t* white = PixelAt(atlas, atlas.WhiteUv);
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);

    // In file order, the font's fault an error with its file, the sprite's a warning.
    ASSERT_EQ(atlas.Faults.size(), 2u);
    EXPECT_TRUE(atlas.Faults[0].IsError);
    EXPECT_NE(atlas.Faults[0].Text.find((content.Path() / "fonts/Broken.ttf").string()), std::string::npos);
    EXPECT_FALSE(atlas.Faults[1].IsError);
    EXPECT_NE(atlas.Faults[1].Text.find("sprite " + (content.Path() / "sprites/broken.png").string() +
                                        " cannot be read"),
              std::string::npos);

    // Every level down to 1x1 is there, each half the one before.
    std::size_t w = static_cast<std::size_t>(atlas.Width), h = static_cast<std::size_t>(atlas.Height);
    for (const auto& level : atlas.Levels) {
        EXPECT_EQ(level.size(), w * h * 4);
        w = std::max<std::size_t>(1, w / 2);
        h = std::max<std::size_t>(1, h / 2);
    }
    EXPECT_EQ(atlas.Levels.back().size(), 4u);
}

TEST(UiAtlas, EmptyContentStillGivesTheWhiteBlock) {
    Engine::Testing::TempDir content("ui-atlas-empty");
    const UiAtlas atlas = UiAtlas::Build(content.Path());
    EXPECT_TRUE(atlas.Sprites.empty());
    EXPECT_TRUE(atlas.Faults.empty());
    EXPECT_EQ(PixelAt(atlas, atlas.WhiteUv)[3], 255);
}

TEST(UiAtlas, SmallerLevelsAreTheRoundedMeanOfTheFourBelow) {
    // A 2x3 image: the odd last row is clamped into the level above it.
    std::vector<std::uint8_t> image(2 * 3 * 4);
    const std::uint8_t values[6] = {0, 3, 8, 13, 100, 200};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 4; ++c)
            image[static_cast<std::size_t>(i * 4 + c)] = values[static_cast<std::size_t>(i)];
    auto levels = Engine::MipChain(image, 2, 3);
    ASSERT_EQ(levels.size(), 2u);  // 2x3, then 1x1
    EXPECT_EQ(levels[0], image);
    ASSERT_EQ(levels[1].size(), 4u);
    EXPECT_EQ(levels[1][0], (0 + 3 + 8 + 13 + 2) / 4);
    EXPECT_EQ(Engine::MipChain({1, 2, 3, 4}, 1, 1).size(), 1u);
}

}  // namespace
