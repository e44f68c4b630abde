/*
 * Checks the averaging of colours, the display variants and the loading of palette files against
 * fixed values. video_praecalc() has to run before colours are calculated.
 */
#include "framework/video/colour.h"

#include <gmock/gmock.h>

#include "framework/video/palette_file.h"
#include "tests/support/files.h"

namespace {

TEST(Colour, MeanIsTakenInLinearLightForEachChannel) {
    video_praecalc();
    // Half the light of 255 is 186, or 0xBA, under a gamma of 2.2, not 128.
    EXPECT_EQ(video_mean(0x000000, 0xFFFFFF), 0xBABABAu);
    EXPECT_EQ(video_mean(0xFF1200, 0x001280), 0xBA125Du);
}

TEST(Colour, Variants) {
    video_praecalc();
    const struct {
        u8 type;
        Pixel colour, shown;
    } cases[] = {
        {VIDEO_TYPE_NORMAL, 0x123456, 0x123456},     {VIDEO_TYPE_DARK, 0xFF8000, 0xFF5500},
        {VIDEO_TYPE_LIGHT, 0x0080FF, 0x009AFF},      {VIDEO_TYPE_MONOCHROME, 0xFFFFFF, 0xFFFFFF},
        {VIDEO_TYPE_MONOCHROME, 0xFF0000, 0x939393}, {VIDEO_TYPE_MONOCHROME, 0x0000FF, 0x5D5D5D},
        {VIDEO_TYPE_GREEN, 0xFFFFFF, 0x7FFB7F},      {VIDEO_TYPE_GREEN, 0x000000, 0x003C00},
    };
    for (const auto& c : cases) {
        video_type = c.type;
        EXPECT_EQ(video_xlat_rgb(c.colour), c.shown) << "variant " << +c.type;
    }
}

TEST(PaletteFile, LoadsExactlyTheColoursExpectedOrNothing) {
    const TempFolder folder;
    std::array<Pixel, 2> colours{};
    // Skipped are the byte order mark, the comment, the empty and the indented line and a fourth
    // number; 1FF ends as FF.
    const std::string good =
        folder.write("a.vpl", "\xEF\xBB\xBF# two\r\n\r\n1 ab 1FF 7\r\n indented\nFF 00 80");
    EXPECT_EQ(palette_file_load(good.c_str(), colours), 0);

    // One colour too few, one too many, one spread over two lines, and a word.
    for (const char* bad : {"1 2 3\n", "1 2 3\n1 2 3\n1 2 3\n", "1 2 3\n4 5\n6\n", "1 2 3\nred\n"})
        EXPECT_EQ(palette_file_load(folder.write("b.vpl", bad).c_str(), colours), -1) << bad;
    EXPECT_EQ(palette_file_load(folder.path("missing").c_str(), colours), -1);

    // Still the values of the good file: a failed load changes neither the colours nor
    // palette_path.
    EXPECT_THAT(colours, testing::ElementsAre(0x01ABFFu, 0xFF0080u));
    EXPECT_EQ(palette_path.view(), good);
}

TEST(PaletteFile, ReadsAFewHundredLinesAtMost) {
    const TempFolder folder;
    std::array<Pixel, 2> colours{};
    // With the two colours, 254 comments make 256 lines and 255 make 257.
    for (const auto& [comments, result] : {std::pair{254, 0}, {255, -1}}) {
        std::string text;
        for (int line = 0; line < comments; ++line) text += "#\n";
        text += "1 2 3\n4 5 6\n";
        EXPECT_EQ(palette_file_load(folder.write("long.vpl", text).c_str(), colours), result) << comments;
    }
}

} // namespace
