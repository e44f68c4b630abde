// The VIC-II's picture, interrupts and use of the bus.
#include <random>

#include "devices/disc_settings.h"
#include "framework/framework.h"
#include "framework/helpers/byte_order.h"
#include "framework/state.h"
#include "machines/c64/cycles.h"
#include "machines/c64/vicii_sequencer.h"
#include "tests/machines/c64/commodore.h"

namespace {

constexpr u16 SCREEN = 0x0400, POINTERS = 0x07F8, GRAPHICS = 0x2000, SPRITES = 0x0800, COLOURS = 0xD800;
// RIGHT and BOTTOM are the first positions beyond the window of 320 by 200 pixels.
constexpr int LEFT = 24, RIGHT = 344, TOP = 51, BOTTOM = 251;

// An empty screen of 25 rows of 40 columns. The border is E, the backgrounds are 6, 7, 8 and 9, and
// the sprites share C and D. Sprite n is solid and has the colour n + 1.
class Vicii : public Commodore {
protected:
    Vicii() {
        std::fill(&mem_ram[SCREEN], &mem_ram[0x8000], 0);
        poke(0xD011, 0x1B);
        poke(0xD016, 0x08);
        poke(0xD018, 0x18);
        u16 address = 0xD020;
        for (const u8 colour : {0xE, 6, 7, 8, 9, 0xC, 0xD, 1, 2, 3, 4, 5, 6, 7, 8}) poke(address++, colour);
        // A pointer counts blocks of 64 bytes, so sprite 0 has 0x0800 / 64 = 32.
        for (int n = 0; n < 8; ++n) mem_ram[POINTERS + n] = u8(SPRITES / 64 + n);
        std::fill_n(&mem_ram[SPRITES], 8 * 64, 0xFF);
    }

    static void show() { run_frames(3); }

    // X has nine bits, and the ninth goes into the sprite's bit of 0xD010: 348 is stored as 0x5C
    // with that bit set. Sprites that were placed earlier keep theirs and stay on.
    static void place_sprite(int n, int x, u8 y) {
        poke(0xD000 + 2 * n, u8(x));
        poke(0xD001 + 2 * n, y);
        poke(0xD010, u8((peek(0xD010) & ~(1 << n)) | (x >> 8) << n));
        poke(0xD015, u8(peek(0xD015) | 1 << n));
    }

    // The pixels at one X, from a line downwards.
    static std::string column(int x, int line, int count) {
        std::string digits;
        for (int i = 0; i < count; ++i) digits += pixels(x, line + i, 1);
        return digits;
    }

    // Lets the machine run, but not the processor, until an access would fall in this cycle (1 to 63).
    static void advance_to(int line, int cycle) {
        // Writes do not wait for the bus, so each tick is one cycle and the target cannot be
        // jumped over. At least one tick is made: asking for the present cycle runs a whole frame.
        // Cycle 63 also matches when vicii_pos_x is 0.
        do m6510_tick(M6510_TICK_WRITE);
        while (vicii_pos_y != line || (vicii_pos_x + 62) % 63 != cycle - 1);
    }
};

std::string times(int count, char digit) {
    return std::string(count, digit);
}

// The debugger stores into the registers without the chip noticing, until the next write to one of them.
TEST_F(Vicii, ABitmapModeFromTheDebuggerDoesNotFetchBeyondTheCharacterRom) {
    poke(0xD018, 0x16);
    debug_poke(0xD011, 0x3B);
    // This write makes the chip work out its addresses with the debugger's mode. The value 0x16
    // selects the character ROM for text, but its 4 KB cannot hold a bitmap of 8 KB, so the
    // pointer has to lead to RAM.
    poke(0xD016, 0x08);
    EXPECT_EQ(vicii_bitmap, mem_ram.data());
    debug_poke(0xD011, 0x1B);
    poke(0xD018, 0x16); // the mode is still the bitmap's
    EXPECT_EQ(vicii_bitmap, mem_ram.data());
}

TEST_F(Vicii, RasterInterruptsSplitTheBorder) {
    start("raster_split");
    show();
    EXPECT_EQ(column(360, 23, 268), times(17, '6') + times(90, '2') + times(140, '5') + times(21, '7'));
    EXPECT_EQ(pixels(-8, 130, 1), "2"); // the handler takes some twenty cycles to get there
}

TEST_F(Vicii, EveryModeGivesItsPixels) {
    // The second row's third cell, whose second line is 00 01 10 11.
    constexpr int CELL = 42;
    mem_ram[SCREEN + CELL] = 0xA3;
    // The pattern goes wherever a mode may look: by the whole code, by its low six bits in the
    // extended mode, and by the cell's number in the bitmap modes.
    for (const int glyph : {0xA3, 0xA3 & 63, CELL}) mem_ram[GRAPHICS + 8 * glyph + 1] = 0x1B;
    const struct {
        u8 control_y, control_x, colour;
        const char* expected;
    } MODES[] = {
        {0x1B, 0x08, 0xD, "666DD6DD"}, {0x1B, 0x18, 0xD, "66778855"}, {0x1B, 0x18, 0x7, "66677677"},
        {0x3B, 0x08, 0xD, "333AA3AA"}, {0x3B, 0x18, 0xD, "66AA33DD"}, {0x5B, 0x08, 0xD, "888DD8DD"},
        {0x5B, 0x18, 0xD, "00000000"}, {0x7B, 0x08, 0xD, "00000000"}, {0x7B, 0x18, 0xD, "00000000"},
    };
    // In multicolour text, bit 3 of the cell's colour decides: 0xD gives pixel pairs with colour
    // 5, while 7 gives single pixels. In the extended mode the top bits of 0xA3 are 2 and choose
    // background 8. Extended mode combined with another one is black.
    for (const auto& [control_y, control_x, colour, expected] : MODES) {
        poke(0xD011, control_y);
        poke(0xD016, control_x);
        mem_i_o[MEM_I_O_COLOURS + CELL] = 0xF0 | colour; // as the debugger can leave it
        show();
        EXPECT_EQ(pixels(LEFT + 16, TOP + 9, 8), expected) << std::hex << +control_y << ' ' << +control_x;
    }
}

TEST_F(Vicii, CharacterRomShowsInTheEvenBanksOnly) {
    mem_rom[MEM_ROM_CHARACTERS] = 0xF0;
    // The characters are taken from 0x1800 in the bank, where banks 0 and 2 show the second half
    // of the ROM. The 0xF0 in the first half would reveal a wrong half.
    mem_rom[MEM_ROM_CHARACTERS + 0x800] = 0x0F;
    poke(COLOURS, 1);
    poke(0xDD02, 0x03);
    const std::array EXPECTED{"66661111", "16161616", "66661111", "16161616"};
    poke(0xD018, 0x16);
    for (int bank = 0; bank < 4; ++bank) {
        mem_ram[bank * 0x4000 + SCREEN] = 0;
        mem_ram[bank * 0x4000 + 0x1800] = 0xAA;
        // The port holds the bank's number inverted, so 3 selects bank 0.
        poke(0xDD00, u8(3 - bank));
        show();
        EXPECT_EQ(pixels(LEFT, TOP, 8), EXPECTED[bank]) << "bank " << bank;
    }
}

TEST_F(Vicii, ScrollingMovesThePictureBehindTheBorders) {
    mem_ram[SCREEN] = 1;
    std::fill_n(&mem_ram[GRAPHICS + 8], 8, 0xFF);
    mem_ram[0x3FFF] = 0x80; // the idle byte
    poke(COLOURS, 1);
    // A vertical scroll of 6 instead of 3 leaves three idle lines above the first row. The idle
    // byte's one set pixel is black and moves right by 5 with everything else.
    poke(0xD011, 0x1E);
    poke(0xD016, 0x0D);
    show();
    EXPECT_EQ(pixels(LEFT - 1, TOP + 3, 15), "E66666111111116");
    EXPECT_EQ(column(LEFT + 5, TOP - 1, 13), "E000111111116");
    EXPECT_EQ(pixels(RIGHT - 1, BOTTOM - 1, 2) + column(100, BOTTOM - 1, 2), "6E6E");

    poke(0xD011, 0x16); // 24 rows of 38 columns
    poke(0xD016, 0x05);
    show();
    // The smaller window hides 7 pixels on the left and 4 lines at the top, so 6 columns and 7
    // rows of the character remain.
    EXPECT_EQ(pixels(LEFT + 6, TOP + 4, 8), "E1111116");
    EXPECT_EQ(column(LEFT + 7, TOP + 3, 9), "E11111116");
    EXPECT_EQ(pixels(RIGHT - 10, BOTTOM - 5, 2) + column(100, BOTTOM - 5, 2), "6E6E");

    poke(0xD011, 0x0B); // blanked
    show();
    EXPECT_EQ(pixels(-8, 150, 384), times(384, 'E'));
}

TEST_F(Vicii, BorderColourChangesInTheCycleAfterTheWrite) {
    show();
    advance_to(30, 20);
    poke(0xD020, 2);
    advance_to(30, 22);
    poke(0xD020, 5);
    advance_to(31, 1);
    // A cycle paints 8 pixels, so the two cycles between the writes give 16 pixels of colour 2.
    EXPECT_EQ(pixels(-8, 30, 384), times(56, 'E') + times(16, '2') + times(312, '5'));

    // Also at the very end of a line, when that has been painted already.
    int line = 32;
    for (const int cycle : {61, 62, 63}) {
        advance_to(line, cycle);
        poke(0xD020, u8(cycle - 60));
        advance_to(line += 2, 1);
        EXPECT_EQ(pixels(-8, line - 1, 384), times(384, char('0' + cycle - 60))) << "cycle " << cycle;
    }
}

TEST_F(Vicii, BordersOpenAndShowASprite) {
    place_sprite(3, RIGHT + 4, 0);
    start("open_borders");
    show();
    EXPECT_EQ(column(100, 23, 268), times(268, '6'));
    EXPECT_EQ(column(RIGHT, 29, 18), "E" + times(16, '6') + "E");
    // The left side opens one line later than the right, because a border that was not closed at
    // the end of a line stays open at the start of the next.
    EXPECT_EQ(column(0, 30, 18), "E" + times(16, '6') + "E");
    EXPECT_EQ(pixels(RIGHT, 40, 32), "6666" + times(24, '4') + "6666");
}

TEST_F(Vicii, BadlineForcedInMidLineShiftsTheFollowingRows) {
    mem_ram[SCREEN + 10] = 1;
    std::fill_n(&mem_ram[GRAPHICS + 8], 8, 0xFF);
    poke(COLOURS + 10, 1);
    poke(0xD011, 0x1F);
    show();
    advance_to(0x30, 44);
    poke(0xD011, 0x18);
    EXPECT_EQ(m6510_tick(M6510_TICK_READ), 55 - 44); // the ten fetches that are left take the bus
    advance_to(0x40, 1);
    // The cell counter advances only while the display is on, here for ten cells, so the next row
    // starts with cell 10 instead of 40.
    EXPECT_EQ(pixels(LEFT, 0x38, 9), "111111116");
}

TEST_F(Vicii, BadlineForcedInCycle14FetchesThreeCodesFromTheFloatingBus) {
    std::fill_n(&mem_ram[GRAPHICS + 8 * 0xFF], 8, 0xFF);
    std::fill_n(&mem_i_o[MEM_I_O_COLOURS], 40, 1);
    poke(0xD011, 0x1F);
    show();
    advance_to(0x30, 14);
    poke(0xD011, 0x18);
    advance_to(0x40, 1);
    EXPECT_EQ(pixels(LEFT, TOP, 25), times(24, '1') + "6");
}

TEST_F(Vicii, BadlineForcedJustAfterARowSkipsTheNext) {
    std::fill_n(&mem_ram[GRAPHICS], 8, 0xFF);
    for (const u8 row : {1, 2}) poke(COLOURS + 40 * row, row);
    // Line TOP + 7 is 58, whose low three bits match the new scroll of 2. A row's colour is its
    // number: after a write in cycle 60 or 62 row 1 is used up and line TOP + 15 shows row 2, but
    // after one in 59 or 63 it shows row 1.
    for (const auto& [cycle, row] : {std::pair{59, "1"}, {60, "2"}, {62, "2"}, {63, "1"}}) {
        poke(0xD011, 0x1B);
        show();
        advance_to(TOP + 7, cycle);
        poke(0xD011, 0x1A);
        advance_to(TOP + 16, 1);
        EXPECT_EQ(pixels(LEFT, TOP + 15, 1), row) << "cycle " << cycle;
    }
}

TEST_F(Vicii, SpritesHaveTheirSizesAndColours) {
    mem_ram[SPRITES] = 0x1B;
    place_sprite(0, 300, 100);
    const struct {
        u8 multicolour, wide;
        std::string expected;
    } LOOKS[] = {
        {0, 0, "66611611" + times(16, '1') + "6"},
        {1, 0, "66CC11DD" + times(16, 'D') + "6"},
        {0, 1, "6666661111661111" + times(28, '1') + "E"},
        {1, 1, "6666CCCC1111DDDD" + times(28, 'D') + "E"},
    };
    // The first byte is 00 01 10 11, read as bits or as pairs. A wide sprite would reach 300 + 48
    // = 348, but the border starts at 344, after 44 pixels.
    for (const auto& [multicolour, wide, expected] : LOOKS) {
        poke(0xD01C, multicolour);
        poke(0xD01D, wide);
        show();
        EXPECT_EQ(pixels(300, 101, int(expected.size())), expected);
    }
    EXPECT_EQ(column(300, 100, 23), "66" + times(20, 'D') + "6");
    poke(0xD017, 1);
    show();
    EXPECT_EQ(column(300, 100, 44), "666" + times(40, 'D') + "6");
}

// A model that asks, pixel by pixel, what lies there.
TEST_F(Vicii, RandomSpritesHideAndHitEachOtherAndTheGraphics) {
    std::mt19937 random(1);
    // Three numbers are combined so that a bit is set one time in eight; otherwise nearly
    // everything would collide.
    const auto sparse = [&] { return u8(random() & random() & random()); };
    constexpr int LINE = 101, ROW = 6, ROW_LINE = 2;
    for (int round = 0; round < 60; ++round) {
        const u8 behind = u8(random()), multicolour = u8(random()), wide = u8(random());
        const int scroll = random() % 8;
        poke(0xD01B, behind);
        poke(0xD01C, multicolour);
        poke(0xD01D, wide);
        poke(0xD016, u8(0x18 | scroll));
        poke(0xD011, 0x3B);
        std::array<u8, 40> graphics;
        for (int k = 0; k < 40; ++k)
            mem_ram[GRAPHICS + (ROW * 40 + k) * 8 + ROW_LINE] = graphics[k] = sparse();
        std::array<int, 8> left;
        std::fill_n(&mem_ram[SPRITES], 8 * 64, 0);
        for (int n = 0; n < 8; ++n) {
            // The furthest start is 24 + 269 = 293, so even a wide sprite ends before RIGHT and no
            // collision escapes the model.
            place_sprite(n, left[n] = LEFT + random() % 270, LINE - 1);
            for (int i = 0; i < 3; ++i) mem_ram[SPRITES + 64 * n + i] = sparse() | sparse();
        }
        run_frames(2);
        // Reading clears both registers, so they hold the hits of the next frame alone.
        peek(0xD01E), peek(0xD01F);
        run_frames(1);

        std::string expected;
        u8 hit_sprite = 0, hit_graphics = 0;
        for (int x = LEFT; x < RIGHT; ++x) {
            const int offset = x - LEFT - scroll;
            const int pair = offset < 0 ? 0 : graphics[offset / 8] >> (6 - offset % 8 / 2 * 2) & 3;
            char colour = pair ? '0' : '6';
            u8 here = 0;
            for (int n = 0; n < 8; ++n) {
                // The shift keeps a negative distance negative, so pixels to the left of a wide
                // sprite are still rejected.
                const int bit = (x - left[n]) >> (wide >> n & 1);
                if (bit < 0 || bit >= 24) continue;
                const u8 byte = mem_ram[SPRITES + 64 * n + bit / 8];
                // Single bits are doubled so that 2 means the sprite's own colour in both kinds.
                const int ink = multicolour >> n & 1 ? byte >> (6 - bit % 8 / 2 * 2) & 3
                                                     : (byte >> (7 - bit % 8) & 1) * 2;
                if (!ink) continue;
                // The lowest sprite with ink decides alone. If it is behind a foreground pixel,
                // whose pair is 2 or 3, the graphics show even where a higher sprite lies in front
                // of them; so its bit is set in here whether it was visible or not.
                if (!here && !(pair >= 2 && behind >> n & 1))
                    colour = ink == 2 ? char('1' + n) : ink == 1 ? 'C' : 'D';
                here |= 1 << n;
            }
            // Removing the lowest bit leaves something only when two or more sprites meet.
            if (here & (here - 1)) hit_sprite |= here;
            if (pair >= 2) hit_graphics |= here;
            expected += colour;
        }
        ASSERT_EQ(pixels(LEFT, LINE, 320), expected) << "round " << round;
        ASSERT_EQ(peek(0xD01E), hit_sprite) << "round " << round;
        ASSERT_EQ(peek(0xD01F), hit_graphics) << "round " << round;
    }
}

TEST_F(Vicii, CollisionsInterruptOnceUntilTheirRegisterIsRead) {
    place_sprite(1, 100, 100);
    place_sprite(6, 123, 120);
    poke(0xD01A, VICII_IRQ_HIT_SPRITE);
    show();
    // 0x80 says that an interrupt is pending, 0x70 are unused bits that read as 1, and 4 is the
    // collision.
    EXPECT_EQ(peek(0xD019) & ~VICII_IRQ_RASTER, 0xF4);
    EXPECT_EQ(m6510_irq, M6510_IRQ_VICII);
    // Acknowledging is not enough for another interrupt: the sprites go on touching, but 0xD01E
    // has not been read.
    poke(0xD019, 0x0F);
    show();
    EXPECT_EQ(m6510_irq, 0);
    EXPECT_EQ(peek(0xD01E), 0x42);
    EXPECT_EQ(peek(0xD01E), 0x00);

    vicii_noimpacts = true;
    show();
    EXPECT_EQ(pixels(122, 121, 3), "227");
    EXPECT_EQ(peek(0xD01E), 0x00);
}

TEST_F(Vicii, SpritesCollideAboveTheViewWhenTheBorderIsOpen) {
    place_sprite(0, 100, 0);
    place_sprite(1, 100, 0);
    std::fill_n(&mem_ram[SPRITES], 64, 0);
    mem_ram[SPRITES] = 0xFF;
    for (const bool open : {false, true}) {
        advance_to(249, 1);
        poke(0xD011, open ? 0x13 : 0x1B);
        advance_to(300, 1);
        peek(0xD01E);
        advance_to(20, 1);
        EXPECT_EQ(peek(0xD01E), open ? 0x03 : 0x00);
    }
}

// The sprites' comparison sees only the low eight bits of the line, so a sprite near the top of the
// screen starts again below line 255, unless its Y expansion was set while that line ran.
TEST_F(Vicii, SpriteNearTheTopReturnsInTheOpenLowerBorder) {
    place_sprite(0, 100, 10);
    for (const bool made_tall : {false, true}) {
        poke(0xD011, 0x1B);
        run_frames(1);
        advance_to(249, 1);
        poke(0xD011, 0x13);
        if (made_tall) {
            advance_to(266, 20);
            poke(0xD017, 1);
            poke(0xD017, 0);
        }
        advance_to(290, 1);
        EXPECT_EQ(column(100, 266, 23), made_tall ? times(23, '6') : "6" + times(21, '1') + "6");
    }
}

TEST_F(Vicii, EarlyGlueLosesALinesCollisionsToABankSwitch) {
    place_sprite(0, 100, 100);
    place_sprite(1, 100, 100);
    for (const bool early : {false, true}) {
        vic_nouveau = !early;
        advance_to(100, 1);
        peek(0xD01E);
        advance_to(101, 29);
        // Taken from the table because reading 0xD01E would clear it.
        EXPECT_EQ(vicii_table[VICII_HIT_SPRITE], early ? 0x03 : 0x00); // it paints three cycles sooner
        advance_to(101, 40);
        poke(0xDD00, early ? 1 : 2);
        EXPECT_EQ(peek(0xD01E), early ? 0x00 : 0x03);
    }
}

TEST_F(Vicii, SpriteCrunchedInCycle15RunsLonger) {
    const auto last_line = [](const char* program) {
        start(program);
        show();
        // The first background pixel below the sprite gives its last line. This needs a sprite
        // that reaches TOP, as the border covers it above.
        return TOP - 1 + int(column(100, TOP, 100).find('6'));
    };
    place_sprite(0, 100, 30);
    EXPECT_EQ(last_line("sprite_crunch_14"), 30 + 21);
    EXPECT_EQ(last_line("sprite_crunch_15"), 30 + 1 + 21 + 21); // 0, then 1 to 61, then 0 to 60
}

TEST_F(Vicii, TimedLoopLosesCyclesToBadlinesAndSprites) {
    const auto duration = [](u8 control_y, u8 sprites) {
        poke(0xD011, control_y);
        poke(0xD015, sprites);
        show();
        // The count in bytes 2 and 3 runs down from 0xFFFF, so the difference is the time taken.
        return 0xFFFF - mgetii(mem_ram, 2);
    };
    start("timed_loop");
    const int undisturbed = duration(0x1B, 0); // the badlines 99 and 107 are on either side
    EXPECT_EQ(undisturbed, 6 * 63 - 1);
    EXPECT_EQ(duration(0x1E, 0) - undisturbed, 43);

    // Only the sprites' first fetches fall within the loop.
    for (int n = 0; n < 8; ++n) poke(0xD001 + 2 * n, 105);
    // A sprite takes 2 cycles and each request for the bus 3 more: one sprite costs 5, two
    // neighbours 7. In 0x05 the gap of 2 cycles is too short to give the bus back, so 6 + 3 = 9;
    // in 0x09 the gap is 4, so 5 + 5 = 10.
    const std::pair<u8, int> STOLEN[] = {{0x01, 5},  {0x80, 5},  {0x03, 7}, {0x05, 9},
                                         {0x09, 10}, {0x55, 17}, {0xFF, 19}};
    for (const auto& [sprites, cycles] : STOLEN)
        EXPECT_EQ(duration(0x1B, sprites) - undisturbed, cycles) << +sprites;
}

TEST_F(Vicii, WritesPassWhileReadsWait) {
    show();
    advance_to(TOP, 11);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m6510_tick(M6510_TICK_WRITE), 1);
    // The three writes went through in cycles 11 to 13, the last two of them while the bus was
    // already claimed. The read in cycle 14 has to wait until the fetches are over.
    EXPECT_EQ(m6510_tick(M6510_TICK_READ), 55 - 14);
}

TEST_F(Vicii, RasterFlagRisesInCycle1ButLateOnLine0) {
    for (const auto& [line, cycle] : {std::pair{300, 1}, {0, 2}}) {
        poke(0xD012, u8(line));
        // The ninth bit of the line goes into bit 7: for 300 that is 0x80 here and 44 in 0xD012.
        poke(0xD011, u8(line >> 8 << 7));
        advance_to(line ? line - 1 : 311, 63);
        poke(0xD019, 1);
        int waited = 0;
        while (!(peek(0xD019) & 1)) waited += m6510_tick(M6510_TICK_READ);
        EXPECT_EQ(waited, cycle);
        EXPECT_EQ((peek(0xD011) >> 7) * 256 + peek(0xD012), line);
    }
}

TEST_F(Vicii, MovingTheCompareLineOntoTheRasterInterruptsOnce) {
    advance_to(70, 30);
    poke(0xD019, 1);
    // The flag rises on the write itself, although the interrupt is not enabled yet, so enabling
    // it is enough to raise one. Writing the same 70 again later is no new match.
    poke(0xD012, 70);
    EXPECT_EQ(m6510_irq, 0);
    poke(0xD01A, 1);
    EXPECT_EQ(m6510_irq, M6510_IRQ_VICII);
    poke(0xD019, 1);
    poke(0xD012, 70);
    EXPECT_EQ(m6510_irq, 0);
}

TEST_F(Vicii, FasterProcessorGetsLongerLinesAndTheSamePicture) {
    place_sprite(0, 100, 100);
    multi_set(3);
    vicii_settiming();
    show();
    advance_to(10, 1);
    const u32 before = main_t;
    while (vicii_pos_y < 20) m6510_tick(M6510_TICK_READ);
    // Level 3 gives the processor 2 * 2 * 2 = 8 cycles for each of the chip's, over ten lines of
    // 63.
    EXPECT_EQ(main_t - before, 10 * 8 * 63);
    EXPECT_EQ(pixels(-8, 110, 384),
              times(32, 'E') + times(76, '6') + times(24, '1') + times(220, '6') + times(32, 'E'));
}

// Skipping the quiet cycles must change nothing, whatever a program writes and whenever.
TEST_F(Vicii, QuietCyclesAreTrulyQuiet) {
    const auto trace = [](bool every_cycle) {
        all_reset();
        // Both runs have to start from the same cycle with the same leftovers, or their traces
        // would differ for other reasons.
        for (int i = 0; i < 2; ++i) advance_to(300, 1);
        vicii_cache1 = vicii_cache2 = {};
        vicii_copy_hits = vicii_sprite_x = 0;
        std::mt19937 random(2);
        std::vector<int> seen;
        for (int i = 0; i < 40000; ++i) {
            for (int wait = random() % 40; wait >= 0; --wait) {
                // One run brings the chips up to date before each access; the other leaves it to
                // the schedule that skips the quiet cycles.
                if (every_cycle) cycles_sync();
                // Notes how long the access took and which interrupts were pending, so a wrong bus
                // wait shows as well as a late interrupt.
                seen.push_back(m6510_tick(random() % 4 ? M6510_TICK_READ : M6510_TICK_WRITE) << 8 |
                               m6510_irq);
            }
            session_nextframe(); // so that the painters meet all these states too
            constexpr u16 CHIPS[] = {0xD000, 0xD010, 0xD010, 0xDC00, 0xDD00};
            const u16 address = CHIPS[random() % 5] + random() % 16;
            // Registers 5 and 7 are the high bytes of the timers. They get only 0 or 1, so the
            // timers run out within 512 cycles and interrupt often.
            const bool high_latch = address >= 0xDC00 && (address & 0x0D) == 5;
            if (random() % 2)
                poke(address, high_latch ? random() % 2 : u8(random()));
            else
                seen.push_back(peek(address));
            seen.push_back(vicii_mode << 16 | vicii_cursor);
        }
        return seen;
    };
    disc_disabled = DISC_DISABLED_USER;
    EXPECT_TRUE(trace(false) == trace(true));
}

} // namespace
