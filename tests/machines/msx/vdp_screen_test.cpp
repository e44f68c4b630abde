/*
 * Checks the picture pixel by pixel, along with the interrupts, snapshots and sprites that depend
 * on the beam's position. The usual path is to set registers, fill video RAM, run to the end of a
 * frame and compare a few pixels, written as one digit per colour. Tests of timing step the beam
 * with pass or run_to_line and change or read registers on the way. Two tests run whole programs
 * on an emulated machine instead, since the processor's own delays matter there.
 */
#include <random>

#include "machines/msx/cartridge.h"
#include "machines/msx/scc.h"
#include "tests/machines/msx/msx.h"
#include "tests/machines/msx/vdp_bench.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using VdpScreen = VdpBench;

struct Poke {
    int address;
    std::vector<int> values;
};

// The border is colour 4 and text colour 15. Colour 0 shows the border's.
struct Scene {
    const char* name;
    Settings settings;
    std::vector<Poke> pokes;
    int x, line;
    std::string expected; // from pixel x on
    u8 type = TYPE_MSX2_PLUS;
};

// clang-format off
const Scene SCENES[] = {
    {"GRAPHIC 1 of a TMS9918", {{2, 6}, {3, 0x80}, {4, 1}},
     {{0x1800 + 32, {0x41}}, {0x0800 + 0x41 * 8 + 2, {0xC5}}, {0x2008, {0x92}}},
     106, 10, "44" "9999222222992299" "44", TYPE_MSX},
    {"GRAPHIC 2, the last cell", {{0, G2}, {2, 6}, {3, 0xFF}, {4, 3}},
     {{0x1AFF, {3}}, {0x101F, {0x81}}, {0x301F, {0xA7}}},
     602, 191, "44" "AA777777777777AA" "44"},
    {"GRAPHIC 2 with one table for all thirds", {{0, G2}, {2, 6}, {3, 0x9F}, {4, 0}},
     {{0x1A00, {3}}, {0x0018, {0xF0}}, {0x2018, {0x35}}},
     108, 128, "3333333355555555"},
    {"GRAPHIC 3 in high memory", {{0, G3}, {2, 0x46}, {3, 0xFF}, {10, 4}, {4, 0x23}},
     {{0x11901, {1}}, {0x10808, {0x0F}}, {0x12808, {0xB0}}},
     124, 64, "44444444BBBBBBBB"},
    {"GRAPHIC 4", {{0, G4}, {2, 0x7F}}, {{0x18000 + 5 * 128, {0x12, 0x0F}}}, 106, 5, "44" "112244FF"},
    {"GRAPHIC 4 with colour 0 solid", {{0, G4}, {2, 0x1F}, {8, 0x20}}, {{127, {0x10}}}, 614, 0, "00110044"},
    {"GRAPHIC 4 with lines masked", {{0, G4}, {2, 0x1E}}, {{128, {0x56}}}, 108, 9, "5566"},
    {"GRAPHIC 5", {{0, G5}, {2, 0x1F}, {7, 0x06}, {8, 0x20}}, {{128, {0x1B, 0xC1}}}, 106, 1, "22" "01233001"},
    {"GRAPHIC 6", {{0, G6}, {2, 0x3F}}, {{0x10000 + 2 * 256, {0x12, 0x35, 0x60}}}, 107, 2, "4" "123564"},
    {"multicolour", {{1, 0x48}, {2, 2}, {4, 0}}, {{0x0800 + 32, {2}}, {2 * 8 + 3, {0x6D}}},
     106, 13, "44" "66666666DDDDDDDD" "44", TYPE_MSX},
    {"TEXT 1", {{1, 0x50}, {2, 0}, {4, 1}}, {{40, {1, 1}}, {0x0800 + 8 + 1, {0xA7}}},
     122, 9, "44" "FF44FF4444FF" "FF44FF4444FF" "44", TYPE_MSX},
    {"TEXT 1, the last cell", {{1, 0x50}, {2, 0}, {4, 1}}, {{39, {1, 1}}, {0x0808, {0xFF}}},
     590, 0, "44" "FFFFFFFFFFFF" "4444"},
    {"TEXT 1 in thirds", {{0, G2}, {1, 0x50}, {2, 0x0E}, {4, 3}}, {{0x3800 + 8 * 40, {1}}, {0x0808, {0x84}}},
     124, 64, "FF44444444FF"},
    {"TEXT 1 names past the end of memory", {{1, 0x50}, {2, 0x7F}, {4, 1}, {23, 208}}, {{16, {1}}, {0x0808, {0x80}}},
     124, 0, "FF44"},
    {"TEXT 2", {{0, G3}, {1, 0x50}, {2, 3}, {4, 2}}, {{80 + 78, {1, 1}}, {0x1008, {0xA7}}},
     591, 8, "4" "F4F44F" "F4F44F" "44"},
    {"no mode", {{1, 0x58}, {8, 0x20}}, {}, 122, 0, "440000"},
    {"display off", {{0, G4}, {1, 0}, {2, 0x1F}}, {{0, {0x12}}}, 106, 0, "444444"},
    {"a border of 0 on a TMS9918", {{7, 0}}, {}, 106, 0, "1111", TYPE_MSX},
    {"a dot left, two lines up", {{0, G4}, {2, 0x1F}, {18, 0x21}}, {{0, {0x12}}}, 104, -2, "44112244"},
    {"eight dots right, a line down", {{0, G4}, {2, 0x1F}, {18, 0xF8}}, {{0, {0x12}}}, 122, 1, "44112244"},
    {"212 lines", {{0, G4}, {2, 0x1F}, {9, 0x80}}, {{211 * 128, {0x12}}}, 108, 201, "1122"},
    {"vertical scroll", {{0, G4}, {2, 0x1F}, {23, 250}}, {{0, {0x12}}}, 108, 6, "1122"},
    {"horizontal scroll wraps", {{0, G4}, {2, 0x1F}, {26, 1}, {27, 3}}, {{0, {0x12, 0x35, 0x67}}},
     608, 0, "44" "1122335566" "44"},
    {"into the second page", {{0, G4}, {2, 0x3F}, {25, 1}, {26, 31}}, {{127, {0x12}}, {0x8000, {0x35}}},
     120, 0, "11223355"},
    {"and back into the first", {{0, G6}, {2, 0x3F}, {25, 1}, {26, 63}}, {{0x100FF, {0x12}}, {0, {0x35}}},
     122, 0, "1235"},
    {"the mask hides eight dots", {{0, G4}, {2, 0x1F}, {25, 2}, {27, 2}}, {{0, {0x11, 0x11, 0x11, 0x23}}},
     108, 0, "4444444444444444" "2233"},
};
// clang-format on

TEST_F(VdpScreen, EachModeDrawsItsPatternAtTheExactPixels) {
    for (const Scene& scene : SCENES) {
        power_on(scene.type);
        set({{1, 0x40}, {7, 0xF4}, {5, 0x7F}, {6, 7}});
        set(scene.settings);
        // The pokes come after the settings because the screen mode decides where a byte goes.
        for (const auto& [address, values] : scene.pokes) poke(address, values);
        show();
        EXPECT_EQ(pixels(scene.x, scene.line, scene.expected.size()), scene.expected) << scene.name;
    }
}

TEST_F(VdpScreen, Graphic7HasColoursOfItsOwnAndYjk) {
    const auto group = [] {
        show();
        return std::array{pixel(LEFT + 8, 1), pixel(LEFT + 11, 1), pixel(LEFT + 12, 1), pixel(LEFT + 15, 1)};
    };
    set({{0, G7}, {1, 0x40}, {2, 0x1F}, {7, 0x1C}, {8, 2}});
    // K = 5, J = -8, and Y = 16, 0, 31 and 9.
    poke(256 + 4, {16 << 3 | 5, 0 << 3 | 0, 31 << 3 | 0, 9 << 3 | 7});
    // The first byte is 0x85: green 4, red 1 and blue 1, whose two bits are widened to 2. For YJK
    // the low three bits of the four bytes join up: K is 5 and J is 7 << 3 = 56, or -8 as a signed
    // six-bit number.
    EXPECT_THAT(group(), ElementsAre(rgb(1, 4, 2), rgb(0, 0, 0), rgb(6, 7, 0), rgb(3, 2, 7)));
    EXPECT_EQ(pixel(LEFT - 1, 1), rgb(7, 0, 0));

    set({{25, 0x08}});
    EXPECT_THAT(group(), ElementsAre(0x4AB3BB, 0x003115, 0xC2FFFF, 0x0B7C7C));
    set({{25, 0x18}});
    // An odd Y now selects a palette colour, 31 >> 1 = 15 and 9 >> 1 = 4, while the dots with an
    // even Y stay as they were.
    EXPECT_THAT(group(), ElementsAre(0x4AB3BB, 0x003115, rgb(7, 1, 5), rgb(4, 0, 5)));
}

TEST_F(VdpScreen, ALineLooksTheSameInAnyNumberOfPieces) {
    std::mt19937 random(1);
    for (u8& byte : vdp_ram) byte = u8(random());
    const Settings modes[] = {
        {{0, G1}},
        {{0, G2}},
        {{0, G4}},
        {{0, G5}},
        {{0, G6}},
        {{0, G7}},
        {{0, G7}, {25, 0x19}},
        {{1, 0x48}},
        {{1, 0x50}},
        {{0, G3}, {1, 0x50}},
    };
    // The common settings are written again for each mode, so that nothing like R#25 = 0x19
    // carries over into the next one.
    for (const Settings& mode : modes) {
        set({{0, 0}, {1, 0x42}, {2, 0x3F}, {3, 0xFF}, {4, 3}, {7, 0xF4}, {25, 1}, {26, 5}, {27, 3}});
        set(mode);
        show();
        const std::vector<Pixel> whole(video_row(TOP), video_row(TOP + 384));
        for (const int slice : {1, 7, 23}) {
            // Cleared first, or a line that was never drawn would still match the old picture.
            std::fill(video_row(TOP), video_row(TOP + 384), 0);
            finish_frame(slice);
            EXPECT_TRUE(std::equal(whole.begin(), whole.end(), video_row(TOP)))
                << vdp_raster_mode << " " << slice;
        }
    }
}

TEST_F(VdpScreen, AColourChangesUnderTheBeam) {
    set({{1, 0x50}, {4, 1}, {7, 0x14}});
    poke(0x0800, {0xFF});
    show();
    run_to_line(0);
    pass(50);
    set({{7, 0x24}});
    finish_frame();
    EXPECT_EQ(pixels(146, 0, 8), "11112222");
}

TEST_F(VdpScreen, TextBlinksAndPagesAlternate) {
    const auto film = [](int x, int frames) {
        std::string seen;
        for (; frames > 0; --frames) {
            finish_frame();
            seen += pixels(x, 0, 1);
        }
        return seen;
    };
    set({{0, G3}, {1, 0x50}, {2, 3}, {3, 0x27}, {4, 2}, {7, 0xF4}, {12, 0x96}, {13, 0x21}});
    poke(0x1000, {0x80});
    // The blink table has one bit per character, highest first, so 0x40 marks the second one,
    // whose first dot is at pixel 124 + 6 = 130.
    poke(0x09C0, {0x40});
    finish_frame();
    // R#13 counts in tens of frames: 0x21 gives 20 frames in R#7's colours and 10 in R#12's. The
    // 32 frames are one round and two frames of the next.
    EXPECT_EQ(film(130, 32), std::string(10, '9') + std::string(20, 'F') + "99");
    EXPECT_EQ(pixels(124, 0, 13), "F44444966666F");

    set({{0, G4}, {1, 0x40}, {2, 0x3F}, {8, 2}});
    poke(0, {0x11});
    poke(0x8000, {0x22});
    // The same count goes on: two of its ten frames were used up above, so page 0 stays for eight
    // more before page 1 takes over.
    EXPECT_EQ(film(LEFT + 2, 10), "1111111122");
    set({{9, 0x04}});
    EXPECT_THAT(film(LEFT, 4), testing::AnyOf("1212", "2121"));
}

TEST_F(VdpScreen, TheFrameInterruptComesAsTheDisplayEnds) {
    const struct {
        int hertz, mode9, first_line, lines;
    } cases[] = {{50, 0, 64, 192}, {50, 0x80, 54, 212}, {60, 0, 39, 192}, {60, 0x80, 29, 212}};
    for (const auto [hertz, mode9, first_line, lines] : cases) {
        power_on(TYPE_MSX2, hertz);
        set({{0, G4}, {2, 0x1F}, {7, 4}, {9, mode9}});
        poke(0, {0x11});
        finish_frame();
        status(0);
        set({{1, 0x60}});

        const u32 start = main_t;
        while (!z80_irq) pass(1);
        // At 60 Hz with 192 lines this is (39 + 192) * 228 + 36 = 52704 T-states: the flag comes
        // 36 T-states into the first line below the display.
        EXPECT_EQ(main_t - start, (first_line + lines) * 228u + 36);
        EXPECT_EQ(pixels(LEFT, (192 - lines) / 2, 1), "1") << "both rates centre the display";
        EXPECT_EQ(status(2) & 0x60, 0x40);

        set({{1, 0x40}});
        // Disabling the interrupt releases the request but keeps the flag, so enabling it again
        // brings the request back. It takes a read of S#0 to clear both.
        EXPECT_EQ(z80_irq, 0);
        set({{1, 0x60}});
        EXPECT_EQ(z80_irq, VDP_IRQ_FRAME);
        EXPECT_EQ(status(0) & 0x80, 0x80);
        EXPECT_EQ(status(0) & 0x80, 0);
        EXPECT_EQ(z80_irq, 0);
        finish_frame();
        EXPECT_EQ(main_t - start, hertz == 50 ? 71364u : 59736u);
    }
}

TEST_F(VdpScreen, ALineInterruptSplitsTheScreen) {
    set({{0, G4 | 0x10}, {1, 0x40}, {2, 0x1F}, {7, 4}, {8, 2}, {19, 100}, {23, 20}});
    poke(0, std::vector(0x8000, 0x11));
    poke(0x8000, std::vector(0x8000, 0x22));
    while (!z80_irq) pass(1);
    EXPECT_EQ(z80_irq, VDP_IRQ_LINE);
    EXPECT_EQ(vdp_raster, 80);
    EXPECT_EQ(video_pos_x, 620);
    EXPECT_EQ(status(2) & 0x60, 0x20);
    EXPECT_EQ(status(1) & 1, 1);
    EXPECT_EQ(z80_irq, 0);
    set({{2, 0x3F}});
    finish_frame();
    EXPECT_EQ(dots(255, 80, 1) + dots(0, 81, 1), "12");

    // Without its interrupt the flag lasts only until the next line's display.
    set({{0, G4}});
    run_to_line(81);
    EXPECT_EQ(vdp_state[1], 1);
    pass(36);
    EXPECT_EQ(vdp_state[1], 0);
    EXPECT_EQ(z80_irq, 0);
}

TEST_F(VdpScreen, OnlySomeLinesCanInterrupt) {
    // With the display lowered, a frame at 60 Hz that starts with 212 lines runs from -22 to 239.
    const struct {
        int hertz, mode9, line;
        bool interrupts;
    } cases[] = {{50, 0, 255, true},
                 {60, 0, 234, true},
                 {60, 0, 235, false},
                 {60, 0x80, 239, true},
                 {60, 0x80, 250, false}};
    for (const auto [hertz, mode9, line, interrupts] : cases) {
        power_on(TYPE_MSX2, hertz);
        set({{9, 0x80}, {18, 0x70}});
        // Ends the current frame so that the next one begins with 212 lines, whatever mode9 then
        // changes.
        finish_frame();
        set({{0, 0x10}, {9, mode9}, {19, line}});
        finish_frame();
        EXPECT_EQ(z80_irq, interrupts ? VDP_IRQ_LINE : 0) << hertz << " " << line;
    }
}

TEST_F(VdpScreen, AnExtraSoundChipIsBroughtUpToDateInMidFrame) {
    for (const bool playing : {false, true}) {
        sccplus_playing = playing;
        audio_dirty = false;
        video_main(156 * VDP_LINE_TICKS - 1);
        EXPECT_FALSE(audio_dirty);
        video_main(1);
        EXPECT_EQ(audio_dirty, playing);
        finish_frame();
    }
}

TEST_F(VdpScreen, ASnapshotPutsTheBeamBackOnItsLine) {
    set({{1, 0x20}, {9, 0x80}});
    status(0);
    // At 50 Hz and with 212 lines, 54 + 211 is the last displayed line. One line and 36 T-states
    // on, the frame flag must come up as in an undisturbed frame.
    vdp_restore(0, 54 + 211);
    pass(228 + 35);
    EXPECT_EQ(z80_irq, 0);
    pass(1);
    EXPECT_EQ(z80_irq, VDP_IRQ_FRAME);

    session_signal = 0;
    // Both positions are far outside a frame, and the frame has to end at once.
    vdp_restore(30000, 60000);
    pass(1);
    EXPECT_EQ(session_signal, SESSION_SIGNAL_FRAME);
}

TEST_F(VdpScreen, ASnapshotOfATms9918KeepsItsUpperBorder) {
    power_on(TYPE_MSX);
    set({{1, 0x40}, {3, 0x80}, {7, 4}});
    poke(0x2000, {0x07});
    for (const int line : {64, 256, 0}) {
        // With the state cleared, vdp_restore has to work out the blanking from the line alone: 64
        // is the first displayed line at 50 Hz and 256 the first below.
        vdp_state = {};
        vdp_restore(0, line);
        EXPECT_EQ(bool(vdp_raster_mode & MODE_BLANK), line != 64) << "which decides whether writes are lost";
    }
    finish_frame();
    EXPECT_EQ(dots(0, -1, 1) + dots(0, 0, 1) + dots(0, 192, 1), "474");
}

using VdpProgram = Msx;

// The handler needs a little over 100 T-states to get as far as R#7, which is well into the next line.
TEST_F(VdpProgram, ItsLineInterruptSplitsEveryFrameInTheSamePlace) {
    for (const int hertz : {50, 60}) {
        power_on(msx_own_firmware(TYPE_MSX2, hertz, "split.rom"));
        run_frames(3);
        for (int frame = 0; frame < 5; ++frame) {
            run_frames(1);
            EXPECT_EQ(video_row(TOP)[LEFT], rgb(1, 1, 7));
            EXPECT_EQ(video_row(TOP + 2 * 100)[LEFT + 130], rgb(1, 1, 7));
            EXPECT_EQ(video_row(TOP + 2 * 100)[LEFT + 170], rgb(7, 1, 1));
            EXPECT_EQ(video_row(TOP + 2 * 191)[LEFT], rgb(7, 1, 1));
        }
    }
}

// ---- Sprites

struct Sprite {
    int y, x, colour, pattern = 0;
};

// Builds a sprite list for either sprite mode and reads the flags at a chosen line. After place,
// one frame has been run and S#0 read, so the flags seen later belong to the sprites just placed.
class VdpSprites : public VdpBench {
protected:
    // Pattern 0 is two dots wide and solid from top to bottom. The border is colour 4.
    static void place(int mode, const std::vector<Sprite>& sprites, int size = 0) {
        const bool mode_1 = mode < G3;
        set({{0, mode}, {1, 0x40 | size}, {2, mode_1 ? 6 : 0x1F}, {5, 0x7F}, {6, 6}, {7, 4}});
        if (mode >= G6) set({{6, 0x26}, {11, 2}});
        // In GRAPHIC 6 and 7 the tables move up by 0x10000, away from the picture.
        const int bank = mode >= G6 ? 0x10000 : 0, attributes = bank + (mode_1 ? 0x3F80 : 0x3E00);
        set({{3, mode_1 ? 0x80 : 0xA0}});
        poke(bank + 0x3000, std::vector(8, 0xC0));
        int number = 0;
        for (const auto [y, x, colour, pattern] : sprites) {
            poke(attributes + 4 * number, {y, x, pattern, mode_1 ? colour : 0});
            if (!mode_1) poke(bank + 0x3C00 + 16 * number, std::vector(16, colour));
            ++number;
        }
        // The list ends at a y of 208 or 216. The entry behind it would show at dot 100 if the end
        // were overlooked.
        poke(attributes + 4 * number, {mode_1 ? 208 : 216, 0, 0, 15, 9, 100, 0, 15});
        finish_frame();
        status(0);
    }

    static std::vector<Sprite> row_of(int count) {
        std::vector<Sprite> sprites;
        for (int i = 0; i < count; ++i) sprites.push_back({9, 2 * i, 5 + i});
        return sprites;
    }

    // Reads S#0 in the middle of a frame, then finishes it so that the picture can be checked too.
    static u8 status_on_line(int raster) {
        run_to_line(raster);
        const u8 flags = status(0);
        finish_frame();
        return flags;
    }
};

TEST_F(VdpSprites, ALineShowsFourOrEightAndReportsTheNext) {
    power_on(TYPE_MSX);
    place(G2, row_of(5));
    EXPECT_EQ(status_on_line(12), 0x40 | 4);
    // The fifth sprite, at dots 8 and 9, is left out, and S#0 has given its number, 4.
    EXPECT_EQ(dots(0, 10, 10), "5566778844");
    EXPECT_EQ(dots(0, 9, 1) + dots(0, 17, 1) + dots(0, 18, 1), "454");
    EXPECT_EQ(dots(100, 10, 1), "4") << "it follows the end of the list";

    for (const int mode : {G3, G4, G6}) {
        power_on(TYPE_MSX2);
        place(mode, row_of(9));
        EXPECT_EQ(status_on_line(12), 0x40 | 8) << mode;
        EXPECT_EQ(dots(0, 10, 18), "5566778899AABBCC44") << mode;
    }

    vdp_legalsprites = VDP_SPRITES;
    status(0); // the lines below the last read have raised the flag again
    // Without the limit no sprite is reported as too many, and the number is 9, that of the entry
    // ending the list.
    EXPECT_EQ(status_on_line(12) & 0x7F, 9);
    EXPECT_EQ(dots(16, 10, 2), "DD");
    vdp_finalsprite = 0;
    EXPECT_EQ(status_on_line(12) & 0x7F, 31);
    EXPECT_EQ(dots(0, 10, 2), "44");
}

// What crowded_lines.asm finds in S#0: three frames after its last read, below the display; at once again;
// between its bands of sprites; below the second band.
TEST_F(VdpProgram, TooManySpritesStayReportedUntilTheStatusIsRead) {
    constexpr u16 RESULTS = 0xE000, FINISHED = RESULTS + 4;
    const struct {
        u8 type;
        // The last number is 5 above the third on an MSX and 9 above it on an MSX2, so it comes
        // from the second band: the read in between has made room for a new report.
        std::array<int, 4> expected;
    } cases[] = {
        {TYPE_MSX, {0x80 | 0x40 | 4, 4, 0x40 | 4, 0x40 | 9}},
        {TYPE_MSX2, {0x80 | 0x40 | 8, 8, 0x40 | 8, 0x40 | 17}},
    };
    for (const auto& [type, expected] : cases) {
        power_on(msx_free_firmware(type));
        ASSERT_EQ(cart_insert(program_path("msx/crowded_lines.rom").c_str()), 0);
        all_reset();
        run_until([] { return read(FINISHED) == 1; }, 600);
        EXPECT_THAT(
            (std::array<int, 4>{read(RESULTS), read(RESULTS + 1), read(RESULTS + 2), read(RESULTS + 3)}),
            ElementsAreArray(expected))
            << MSX_FIRMWARE_NAMES[type];
    }
}

TEST_F(VdpSprites, TheyReachEveryEdge) {
    place(G1, {{255, 255, 5}, {190, 31, 0x80 | 6}});
    finish_frame();
    // The first sprite has only its left dot on the screen, at 255. The second has 0x80 in its
    // colour, which moves it 32 dots left to -1, so only its right dot shows.
    EXPECT_EQ(dots(254, 0, 3), "454");
    EXPECT_EQ(dots(-1, 191, 3), "464");
    EXPECT_EQ(dots(0, 190, 1) + dots(0, 192, 1), "44");
}

TEST_F(VdpSprites, BigOnesAreFourPatternsAndMagnifiedOnesDouble) {
    place(G4, {{9, 10, 5, 7}}, 3);
    poke(0x3020 + 15, {0xA0});
    poke(0x3030 + 15, {0x01});
    poke(0x3C00 + 15, {9});
    finish_frame();
    EXPECT_EQ(dots(9, 40, 34), "4994499" + std::string(24, '4') + "994");
    EXPECT_EQ(dots(10, 39, 1) + dots(10, 41, 1) + dots(10, 42, 1), "494");
}

TEST_F(VdpSprites, OverlapsCollideOrMerge) {
    const struct {
        const char* name;
        int mode, front, back, mode8;
        std::string expected;
        bool collision;
    } cases[] = {
        {"the first is in front", G2, 1, 2, 0, "112", true},
        {"transparent in mode 1", G2, 1, 0, 0, "114", true},
        {"in mode 2", G4, 1, 2, 0, "112", true},
        {"transparent in mode 2", G4, 0, 2, 0, "422", false},
        {"solid colour 0", G4, 0, 2, 0x20, "002", true},
        {"merged", G4, 1, 0x40 | 2, 0, "132", false},
        {"switched off", G4, 1, 2, 0x02, "444", false},
    };
    for (const auto& test : cases) {
        power_on(TYPE_MSX2);
        set({{8, test.mode8}});
        // The two sprites share only dot 51. Merging combines their colours there, 1 | 2 = 3, and
        // does not count as a collision.
        place(test.mode, {{19, 50, test.front}, {19, 51, test.back}});
        EXPECT_EQ(status_on_line(100) & 0x20, test.collision ? 0x20 : 0) << test.name;
        EXPECT_EQ(dots(50, 20, 3), test.expected) << test.name;
        if (!test.collision) continue;
        // The position is reported with 12 added to x and 8 to y, and reading it clears it.
        EXPECT_THAT((std::array{status(3), status(4), status(5), status(6)}),
                    ElementsAre(51 + 12, 0xFE, 20 + 8, 0xFC));
        EXPECT_EQ(status(3), 0);
    }
}

TEST_F(VdpSprites, ASkippedFrameStillCollidesUnlessThatIsCancelled) {
    place(G2, {{19, 50, 1}, {19, 51, 2}});
    // Makes this a frame that is not drawn; the collision has to be found all the same.
    frame_pos_y += VIDEO_SKIPPED_ROWS;
    EXPECT_EQ(status_on_line(100) & 0x20, 0x20);
    vdp_impactsprite = 0;
    EXPECT_EQ(status_on_line(100) & 0x20, 0);
}

TEST_F(VdpSprites, Graphic5And7ColourThemInTheirOwnWays) {
    place(G5, {{9, 0, 0x0D}});
    finish_frame();
    // In GRAPHIC 5 a sprite's dot is two pixels, each with two bits of the colour: 0x0D is 11 01,
    // so 3 and then 1.
    EXPECT_EQ(pixels(LEFT, 10, 5), "31314");
    place(G7, {{9, 0, 8}});
    finish_frame();
    // GRAPHIC 7 gives sprites fixed colours that do not come from the palette.
    EXPECT_EQ(pixel(LEFT + 3, 10), rgb(7, 4, 3));
}

} // namespace
