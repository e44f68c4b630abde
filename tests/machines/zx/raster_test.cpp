// What the ULA paints, and where.
#include <algorithm>

#include "framework/framework.h"
#include "framework/video/colour.h"
#include "machines/zx/palette.h"
#include "machines/zx/raster.h"
#include "tests/machines/zx/spectrum.h"

namespace {

// Colours of normal brightness use 0xA5 for a lit component; bright ones, written out below, use
// 0xFF.
constexpr Pixel BLACK = 0x000000, BLUE = 0x0000A5, RED = 0xA50000, GREEN = 0x00A500, YELLOW = 0xA5A500;
// The paper is 512 x 384 in a view of 640 x 480, which leaves (640 - 512) / 2 = 64 and (480 - 384)
// / 2 = 48 on each side.
constexpr int PAPER_X = 64, PAPER_Y = 48; // in the view, which has two pixels each way for one

// The tests set up video memory, let whole frames run and then count or compare pixels of the
// finished picture.
class Screen : public Spectrum {
protected:
    // A black screen, and a processor that does nothing.
    void blank(u8 model) {
        power_on(model);
        mem_ram.fill(0);
        // 0x18 0xFE is a JR to itself. The memory is cleared first, since the program is placed in
        // it afterwards; the two frames then replace whatever the picture showed before.
        start(Bytes{0x18, 0xFE});
        run_frames(2);
    }

    Pixel paper_pixel(int x, int y) const { return picture().at(PAPER_X + 2 * x, PAPER_Y + 2 * y); }

    // ULAplus has two ports: the first selects an entry, the second writes to it. Index 64 is the
    // mode, not a colour.
    static void ulaplus_write(u8 index, u8 value) {
        z80_send(0xBF3B, index);
        z80_send(0xFF3B, value);
    }
};

TEST_F(Screen, ThePaperLiesInTheMiddleOfTheBorder) {
    for (const bool pentagon : {false, true}) {
        for (const u8 model : {TYPE_48K, TYPE_128K, TYPE_PLUS3}) {
            ula_pentagon = pentagon;
            blank(model);
            z80_send(0xFE, 1);
            z80_poke(0x4000, 0x80); // the top left pixel, red
            z80_poke(0x5800, 2);
            z80_poke(0x57FF, 0x01); // the bottom right one, bright green
            z80_poke(0x5AFF, 0x44);
            // The screen address mixes the bits of the line. For 83 = 64 + 16 + 3 the high byte is
            // 0x4B and the low one 0x45, column 5, where 0x10 is the fourth pixel: 5 * 8 + 3 = 43.
            // The attribute is at 0x5800 + 10 * 32 + 5 = 0x5945.
            z80_poke(0x4B45, 0x10); // line 83, pixel 43
            z80_poke(0x5945, 6);
            run_frames(2);
            const Picture view = picture();
            // The counts cover the whole view, so anything painted in a wrong place fails, too.
            // Three lit pixels of 2 x 2 are missing from the black.
            EXPECT_EQ(view.count(BLUE), 640 * 480 - 512 * 384);
            EXPECT_EQ(view.count(BLACK), 512 * 384 - 3 * 4);
            EXPECT_EQ(view.crop(PAPER_X, PAPER_Y, 2, 2).count(RED), 4);
            EXPECT_EQ(view.crop(PAPER_X + 510, PAPER_Y + 382, 2, 2).count(0x00FF00), 4);
            EXPECT_EQ(paper_pixel(43, 83), YELLOW);
        }
    }
}

TEST_F(Screen, TimedStripesLandWhereTheBeamIs) {
    const struct {
        u8 model;
        bool pentagon;
        int line;       // T-states
        int paper_time; // at which a change of the border meets the paper's top left corner
        int grain;      // T-states between the places where it can change
    } machines[] = {
        {TYPE_48K, false, 224, 14336, 4},
        {TYPE_128K, false, 228, 14362, 4},
        {TYPE_128K, true, 224, 17986, 1},
    };
    constexpr int LINES_ABOVE = 10, PIXELS_PER_T_STATE = 4;
    for (const auto& machine : machines) {
        // A pass of the delay loop takes 26 T-states, 2 more than a multiple of the 4-T-state
        // grain, so the two runs also try two places within a grain.
        for (const int extra_passes : {1, 2}) {
            ula_pentagon = machine.pentagon;
            blank(machine.model);
            const int line_time = machine.paper_time - LINES_ABOVE * machine.line;
            start("stripes.bin");
            z80_bc = u16((line_time - ula_frame_time()) / 26 + extra_passes);
            // Times count from the moment the beam is level with the paper's left edge. The
            // division leaves a remainder of 0 to 25, so red starts 11 to 36 T-states after it
            // with one extra pass and 26 later with two, which keeps both stripes inside the line.
            const int red_time = ula_frame_time() + 26 * z80_bc - 5 + 15 - line_time;
            run_frames(1);

            std::vector<Pixel> expected(640, BLACK);
            // A change shows from the last grain boundary on. At time 30 a grain of 4 gives 28,
            // thus pixel 64 + 28 * 4 = 176, while the Pentagon's grain of 1 gives 64 + 30 * 4 =
            // 184.
            const auto place = [&](int time) {
                return expected.begin() + PAPER_X + time / machine.grain * machine.grain * PIXELS_PER_T_STATE;
            };
            std::fill(place(red_time), place(red_time + 18), RED);
            std::fill(place(red_time + 18), place(red_time + 36), GREEN);
            EXPECT_EQ(picture().crop(0, PAPER_Y - 2 * LINES_ABOVE, 640, 1).pixels, expected)
                << machine.paper_time;
        }
    }
}

TEST_F(Screen, ThePagingPortChoosesTheScreen) {
    blank(TYPE_128K);
    // Bank 7 alone gets red paper; the usual screen in bank 5 stays black, so red proves that the
    // other one is shown.
    ram_bank(7)[ULA_ATTRIBUTES] = 2 << 3;
    z80_send(0x7FFD, PAGING_SHADOW_SCREEN);
    run_frames(1);
    EXPECT_EQ(paper_pixel(0, 0), RED);
}

TEST_F(Screen, FlashSwapsInkAndPaperEverySixteenFrames) {
    blank(TYPE_48K);
    z80_poke(0x5800, ATTRIBUTE_FLASH | 1 << 3 | 2);
    // The first two waits merely find the start of a phase; the third measures a full one. A limit
    // of 33 frames leaves room for a whole cycle of 32.
    run_until([&] { return paper_pixel(0, 0) == BLUE; }, 33);
    run_until([&] { return paper_pixel(0, 0) == RED; }, 33);
    EXPECT_EQ(run_until([&] { return paper_pixel(0, 0) == BLUE; }, 33), 16);
}

TEST_F(Screen, UlaplusShowsItsOwnColours) {
    blank(TYPE_128K);
    z80_poke(0x4000, 0x80);
    z80_poke(0x5800, 0xC0 | 5 << 3 | 3); // the last group: paper 61, ink 51
    ulaplus_write(61, 0b001'010'01);     // stored before the mode is on
    ulaplus_write(64, 1);
    // A colour holds three bits of green, three of red and two of blue. This one gives green 0xE8
    // and red 0xCF, and its blue, 2 of 3, comes out as 0xCF as well.
    ulaplus_write(51, 0b110'101'10);
    ulaplus_write(8, 0b011'100'11);
    z80_send(0xFE, 2);
    EXPECT_EQ(z80_recv(0xFF3B), 0b011'100'11);
    // The attribute has the flash bit set, which here only helps to select the group. If it still
    // flashed, ink and paper would be swapped in one of the two halves.
    for (int half_flash = 0; half_flash < 2; ++half_flash) {
        run_frames(16);
        EXPECT_EQ(paper_pixel(0, 0), 0xCFE8CFu);
        EXPECT_EQ(paper_pixel(1, 0), 0x754C96u);
        EXPECT_EQ(picture().at(0, 0), 0xB496FFu);
    }

    // Entry 61 is made green, and the later 0 is sent while the mode is off. Green after the
    // second toggle shows that the palette was kept and that write ignored.
    ulaplus_write(61, 0b111'000'00);
    ulaplus_toggle();
    ulaplus_write(61, 0); // nobody is listening
    run_frames(1);
    EXPECT_EQ(picture().at(0, 0), RED);
    ulaplus_toggle();
    run_frames(1);
    EXPECT_EQ(paper_pixel(1, 0), 0x00FF00u);

    all_reset();
    EXPECT_FALSE(ulaplus_in_force());
}

TEST_F(Screen, SnowNeedsTheSettingAndAContendedRefreshAddress) {
    blank(TYPE_48K);
    for (u16 address = 0x5801; address < 0x5B00; address += 2) z80_poke(address, 2 << 3);
    for (const bool enabled : {false, true}) {
        for (const u8 page : {0x3F, 0x40}) {
            ula_snow_disabled = !enabled;
            z80_high(z80_ir) = page;
            // The odd columns are 16 of 32, so red covers half of the paper, 256 x 384, before any
            // snow.
            run_frames(2);
            // Only the even columns, which are black, can fetch their neighbours' red.
            const int extra_red = picture().count(RED) - 256 * 384;
            EXPECT_GE(extra_red, 0);
            EXPECT_EQ(extra_red > 0, enabled && page == 0x40);
        }
    }
}

TEST_F(Screen, ChromatronsBleedOnlyInColour) {
    blank(TYPE_48K);
    chromatrons = true;
    z80_poke(0x4000, 0xAA);
    z80_poke(0x5800, 4 << 3 | 2); // dots of red on green, which light up
    run_frames(1);
    const std::array pixels = {paper_pixel(0, 0), paper_pixel(1, 0), paper_pixel(4, 0), paper_pixel(5, 0)};
    // Only the set of shades is checked, not which of the four pixels has which.
    EXPECT_THAT(pixels, testing::UnorderedElementsAre(0xFF8000, 0x80FF00, 0x800000, 0x008000));

    video_type = VIDEO_TYPE_MONOCHROME;
    // The palette has to be rebuilt after the change of video type; the pixel must then be plain
    // red in monochrome, without any bleeding.
    session_palette();
    run_frames(1);
    EXPECT_EQ(paper_pixel(0, 0), video_xlat_rgb(RED));
}

TEST_F(Screen, AProgramFindsTheBeamByTheFloatingBus) {
    const struct {
        u8 model;
        bool pentagon;
        u16 port;
    } machines[] = {
        {TYPE_48K, false, 0x00FF},
        {TYPE_128K, false, 0xFFFF},
        {TYPE_128K, true, 0x00FF},
        {TYPE_PLUS3, false, 0x0FFD},
    };
    // A row of attributes is 8 lines, 16 in the view, so row 10 covers 48 + 160 = 208 up to 223.
    constexpr int MARKED_ROW = 10, ROW_HEIGHT = 16, ROW_TOP = PAPER_Y + MARKED_ROW * ROW_HEIGHT;
    constexpr u8 MARK = 0x09; // the +3's printer sets bit 0
    for (const auto& machine : machines) {
        ula_pentagon = machine.pentagon;
        blank(machine.model);
        std::fill_n(&ram_bank(BANK_SCREEN)[ULA_ATTRIBUTES + MARKED_ROW * 32], 32, MARK);
        start("floating_bus.bin");
        z80_bc = machine.port;
        z80_e() = MARK;
        run_frames(1);
        const std::vector<Pixel> edge = picture().crop(639, 0, 1, 480).pixels;
        // If no red is found, the search ends at 480, and 480 - 208 = 272 fails the upper limit.
        EXPECT_THAT(std::ranges::find(edge, RED) - edge.begin() - ROW_TOP,
                    testing::AllOf(testing::Ge(0), testing::Lt(ROW_HEIGHT)))
            << "model " << int(machine.model) << ", port " << machine.port;
    }
}

TEST_F(Screen, TheDebuggerDrawsMemoryAndThePalette) {
    constexpr Pixel WHITE = 0xFFFFFF, UNTOUCHED = 0x123456;
    constexpr int WIDTH = 128, HEIGHT = 50;
    Picture view = {WIDTH, HEIGHT, std::vector(WIDTH * HEIGHT, UNTOUCHED)};
    blank(TYPE_48K);
    rom_slot(ROM_SLOTS - 1)[0] = 0x00;
    grafx_poke(0xFFFF, 0x81);
    grafx_poke(0x0000, 0xFF); // lost in the ROM
    // The address wraps around: the first line comes from 0xFFFF and the second from 0x0000, so
    // the next address returned is 1. The ROM's first byte is still 0, hence the black line.
    EXPECT_EQ(grafx_show(view.pixels.data(), WIDTH, 2, 0xFFFF, 0), 1);
    EXPECT_THAT(view.crop(0, 0, 8, 1).pixels, testing::ElementsAre(WHITE, 0, 0, 0, 0, 0, 0, WHITE));
    EXPECT_EQ(view.crop(0, 1, 8, 1).count(BLACK), 8);

    grafx_info(&view.pixels[WIDTH], WIDTH, 0);
    EXPECT_EQ(view.count(UNTOUCHED), WIDTH * (HEIGHT - 12));
    EXPECT_EQ(view.crop(2 * 8, 0, 8, 12).count(RED), 8 * 12);

    ulaplus_write(63, 0b111'000'00);
    ulaplus_write(64, 1);
    grafx_info(&view.pixels[WIDTH], WIDTH, 0);
    EXPECT_EQ(view.count(UNTOUCHED), WIDTH * (HEIGHT - 48));
    EXPECT_EQ(view.crop(15 * 8, 36, 8, 12).count(0x00FF00), 8 * 12);
}

} // namespace
