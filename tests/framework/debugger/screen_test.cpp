/*
 * Checks the drawn debugger in two ways: through the characters and highlights of its text cells,
 * and through the pixels of the finished picture, from which grid() cuts the area of the text and
 * graphics views. Keys change a view that stays for the following checks, so their order matters.
 */
#include "framework/debugger/hardware_panel.h"
#include "framework/debugger/screen.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"
#include "tests/framework/debugger/debugging.h"

namespace {

// The area holds 64 columns of 8 pixels and 32 rows of 12.
Picture grid() {
    return Picture{VIDEO_VIEW_W, VIDEO_VIEW_H, {debug_frame.begin(), debug_frame.end()}}.crop(64, 48, 512,
                                                                                              384);
}

TEST_F(Debugger, ShowsEveryPanel) {
    store(0x0000, {'H', 'i', 0x1F, 0x80, 0xC1});
    store(0xF000, {0x34, 0x12});
    desk_video_ram[9] = 0xAB;
    main_t = 1000;
    type("t x,\tg\tg5\n");
    EXPECT_EQ(text(0, 0, 12), "[8002]: CD0980");
    EXPECT_EQ(text(0, 34, 6), "PAGE 1");
    EXPECT_EQ(text(2, 38, 10), "00[AB]0000  ");
    EXPECT_EQ(text(3, 55, 9), "BC = 0300");
    EXPECT_EQ(text(15, 4, 50), "\x7F. BREAK*  Timer 0000000008   XY 0000,000  H:help!");
    EXPECT_EQ(text(16, 0, 5), "FF80:");
    EXPECT_EQ(text(16, 55, 9), "[F000]:1234");
    // Bit 7 of a byte shows as a highlight: C1 is a highlighted A and 80 a highlighted dot. The
    // [0] is the cursor at address 5.
    EXPECT_EQ(text(24, 0, 44), "0000:48691F80C1[0]000000000000000000000/Hi.[.A].");
    EXPECT_EQ(text(31, 55, 9), "F01E:0000");

    debug_printf(30, 60, "%s", "runs past the row");
    debug_printf(DEBUG_ROWS + 5, 0, "lost");
    EXPECT_EQ(text(30, 60, 8), "runs0070");
}

TEST_F(Debugger, PanelsStayPutUntilTheMachineMoves) {
    type("g9000\n");
    EXPECT_EQ(text(0, 0, 5), "9000:");
    // A changed video_pos_z tells the debugger that the machine has run, and the panel returns to
    // the program counter.
    ++video_pos_z;
    type("x");
    EXPECT_EQ(text(0, 0, 5), "[8000]:");
}

TEST_F(Debugger, AppearancesAndCrossHair) {
    video_pos_x = VIDEO_VIEW_X + 11;
    video_pos_y = VIDEO_VIEW_Y + 20;
    type("t");
    const Picture shown = screen().picture;
    // The beam is at 11, 20 of the view. The first three points lie on the cross hair, in rows 21
    // and 20 and column 10; the fourth is clear of it.
    EXPECT_EQ(shown.at(0, 21), DESK_PICTURE ^ 0x00FFFF);
    EXPECT_EQ(shown.at(16, 20), DESK_PICTURE ^ 0xFF0000);
    EXPECT_EQ(shown.at(10, 2), DESK_PICTURE ^ 0xFF0000);
    EXPECT_EQ(shown.at(12, 22), DESK_PICTURE);
    const int ink = grid().count(0xFFFFFF);
    EXPECT_EQ(grid().count(0x000000), 512 * 384 - ink);

    type("v");
    EXPECT_EQ(grid().count(0xFFFFFF), ink);
    EXPECT_GT(grid().count(video_mean(DESK_PICTURE, 0x000000)), ink);
    type("vvV");
    EXPECT_EQ(grid().count(0x000000), ink);
    type("vv");
    EXPECT_LT(grid().count(0xFFFFFF), ink); // the plain font
}

TEST_F(Debugger, GraphicsViewLayouts) {
    store(0x9000, {0x80, 0x40});
    Script wider = Script().type("wg9000\n");
    run(repeat(wider, SDL_SCANCODE_END, 2));
    EXPECT_EQ(grid().at(0, 0) & grid().at(9, 0), 0xFFFFFFu);
    // Strips three bytes wide take 24 pixels, so 21 of them leave 8 of the 512 pixels grey. They
    // show 21 * 384 * 3 = $5E80 bytes, from $9000 to $EE7F.
    EXPECT_EQ(grid().crop(0, 100, 512, 1).count(0x808080), 8);
    EXPECT_EQ(grid().at(511, 23), 0xF80000u);
    EXPECT_EQ(text(30, 52, 12) + text(31, 52, 12), "$9000..$EE7F003X W:back!");

    type("\t\t\t"); // downwards and inverted
    EXPECT_EQ(grid().at(0, 0) | grid().at(1, 1), 0x000000u);
    EXPECT_EQ(grid().crop(0, 0, 8, 384).count(0x000000), 2);
    type("mg1F000\n");
    EXPECT_EQ(text(30, 52, 12) + text(31, 52, 12), "1F000..04FFF003Y W:back!");

    // Narrower bytes fill the view all the same.
    desk_pixels_per_byte = 4;
    type("m");
    // At 4 pixels a byte, 128 bytes by 384 rows make $C000, which wraps past $FFFF and ends at
    // $AFFF.
    EXPECT_EQ(text(30, 52, 12), "$F000..$AFFF");
    type("g9000\n\t");
    EXPECT_EQ(grid().at(4, 0), 0x40u);
    EXPECT_EQ(grid().crop(0, 100, 512, 1).count(0x808080), 512 % 12);
}

} // namespace
