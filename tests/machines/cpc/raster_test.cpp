/*
 * Each test sets up a Gate Array and CRTC situation, either with a small ROM or by writing
 * registers over an empty screen, then lets the machine run and compares the drawn picture or the
 * chips' counters with numbers worked out by hand. Lines are counted from the first line of the
 * usual display, so those in the border above are negative. A line of the view is 768 pixels: 64
 * of border, 40 characters of 16, and 64 of border. Register changes need a frame or two before
 * the picture is worth reading.
 */
#include <random>

#include "machines/cpc/gate_array.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/raster.h"
#include "tests/machines/cpc/chips.h"

namespace {

using Raster = Chips;

// In mode 1 a byte has four pixels, with the low bits of their pens in the high nibble and the
// high bits in the low one. So 0xF0 is pen 1 four times, 0x0F is pen 2 and 0xFF is pen 3.
constexpr u8 ALL_WHITE = 0xF0, ALL_RED = 0x0F, ALL_GREEN = 0xFF; // bytes of mode 1

TEST_F(Raster, InterruptsMakeSixBandsOf52LinesInTheFourModes) {
    run_rom("bands.rom");
    const u8 interrupts = result(0);
    run_frames(10);
    // The ROM's count is a byte that may wrap, so the difference is cut to a byte too: 10 frames
    // of 6 interrupts are 60.
    EXPECT_EQ(u8(result(0) - interrupts), 60);

    constexpr Pixel BORDERS[] = {RED, GREEN, BLUE, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    constexpr int FIRST_BAND = -70; // two lines after VSYNC
    for (int line = -SCREEN_TOP / 2; line < (VIDEO_VIEW_H - SCREEN_TOP) / 2; ++line)
        ASSERT_EQ(scanline(line).back().second, BORDERS[(line - FIRST_BAND) / 52]) << line;

    // The byte is 11001001. A mode written in one line shows in the next.
    const std::vector<Pixel> modes[] = {{GREEN, GREEN, GREEN, GREEN, BLUE, BLUE, BLUE, BLUE},
                                        {GREEN, GREEN, WHITE, WHITE, BLACK, BLACK, RED, RED},
                                        {WHITE, WHITE, BLACK, BLACK, WHITE, BLACK, BLACK, WHITE},
                                        {GREEN, GREEN, GREEN, GREEN, WHITE, WHITE, WHITE, WHITE}};
    const Picture view = picture();
    for (int line = 0; line < 200; ++line)
        for (const int x : {SCREEN_LEFT, SCREEN_LEFT + 632})
            ASSERT_EQ(view.crop(x, SCREEN_TOP + 2 * line, 8, 1).pixels,
                      modes[(line - 1 - FIRST_BAND) / 52 % 4])
                << line;
}

TEST_F(Raster, RuptureShowsTwoScreensInOneSteadyFrame) {
    for (int type = 0; type < CRTC_TYPES; ++type) {
        ASSERT_EQ(bios_load(program_path("cpc/rupture.rom").c_str()), 0);
        // The type is set before the reset, so that the ROM runs on it from its first instruction.
        crtc_type = u8(type);
        all_reset();
        run_frames(SETTLING_FRAMES);
        for (int line = -10; line < 210; ++line) {
            const Runs display{{64, GREY}, {640, line < 120 ? RED : GREEN}, {64, GREY}};
            ASSERT_EQ(scanline(line), (line < 0 || line >= 200 ? Runs{{768, GREY}} : display))
                << type << ' ' << line;
        }
    }
}

TEST_F(Raster, OverscanFillsTheViewFromTwoPages) {
    show_empty_screen();
    std::fill_n(&mem_ram[0x8000], BANK_SIZE, ALL_RED);
    std::fill_n(&mem_ram[0xC000], BANK_SIZE, ALL_GREEN);
    // 48 characters of 16 pixels fill the 768 of the view. In R12, 0x2C starts at page 0x8000, and
    // with bits 2 and 3 both set the address carries on into the page at 0xC000.
    const std::pair<u8, u8> registers[] = {{1, 48}, {2, 50}, {6, 35}, {7, 35}, {12, 0x2C}};
    for (const auto& [index, value] : registers) crtc_set(index, value);
    run_frames(SETTLING_FRAMES);

    // The first page's 1024 characters are 21 rows and a third, and the screen is five rows higher.
    EXPECT_EQ(picture().count(RED) + picture().count(GREEN), VIDEO_VIEW_W * VIDEO_VIEW_H);
    EXPECT_EQ(scanline(16 * 8 - 1), (Runs{{768, RED}}));
    // 21 rows of 48 use 1008 characters, which leaves 16 for the next row: 16 * 16 = 256 red
    // pixels. That is row 21 of the screen and, five rows higher, row 16 of the view.
    EXPECT_EQ(scanline(16 * 8), (Runs{{256, RED}, {512, GREEN}}));
    EXPECT_EQ(scanline(17 * 8), (Runs{{768, GREEN}}));
}

TEST_F(Raster, TheStartAddressScrollsAndWrapsWithinItsPage) {
    show_empty_screen();
    mem_ram[0xC000 + 3 * 2048] = ALL_WHITE;
    crtc_set(R12_START_HIGH, 0x33);
    crtc_set(R13_START_LOW, 256 - 42);
    run_frames(2);
    EXPECT_EQ(scanline(8 + 3), (Runs{{64, GREY}, {32, BLACK}, {8, WHITE}, {600, BLACK}, {64, GREY}}));
    // One byte is 8 pixels wide, and each line is drawn on two rows of the picture.
    EXPECT_EQ(picture().count(WHITE), 2 * 8);

    // A shorter HSYNC adds half a character.
    crtc_set(R3_SYNC_WIDTHS, 0x85);
    run_frames(2);
    EXPECT_EQ(scanline(0), (Runs{{72, GREY}, {640, BLACK}, {56, GREY}}));
}

TEST_F(Raster, APenChangesInTheMiddleOfACharacter) {
    show_empty_screen();
    sync_to(0, 5, 11); // the Gate Array is two characters behind
    z80_send(0x7F00, 0x00);
    z80_send(0x7F00, 0x4C);
    sync_to(1, 0, 0);
    EXPECT_EQ(scanline(5), (Runs{{64, GREY}, {10 * 16 + 8, BLACK}, {29 * 16 + 8, RED}, {64, GREY}}));
}

TEST_F(Raster, TwoPensWrittenWithinAMicrosecondBothChange) {
    show_empty_screen();
    // 0x00 selects pen 0 and 0x10 the border, each followed by its colour. No time passes between
    // the four writes.
    for (const u8 value : {0x00, 0x4C, 0x10, 0x52}) z80_send(0x7F00, value);
    run_frames(2);
    EXPECT_EQ(scanline(0), (Runs{{64, GREEN}, {640, RED}, {64, GREEN}}));
}

TEST_F(Raster, TypesZeroAndTwoShowHalfACharacterOfBorderBetweenLinesThatHaveNone) {
    show_empty_screen();
    crtc_set(R1_LINE_DISPLAYED, 64);
    for (int type = 0; type < CRTC_TYPES; ++type) {
        crtc_type_set(type);
        run_frames(2);
        // The grey half character ends at pixel 64, just where the line's first character begins.
        const Runs seam{{56, BLACK}, {8, GREY}, {704, BLACK}};
        EXPECT_EQ(scanline(5), (type == 0 || type == 2 ? seam : Runs{{768, BLACK}})) << type;
    }
}

TEST_F(Raster, InterlaceMovesEverySecondFrameAndPulsesVsyncInMidScreen) {
    show_empty_screen();
    crtc_set(R8_MODE, R8_INTERLACE_SYNC | R8_INTERLACE_VIDEO);
    run_frames(2);
    std::vector<Pixel> first_lines;
    for (int frame = 0; frame < 2; ++frame) {
        run_frames(1);
        first_lines.push_back(picture().crop(SCREEN_LEFT, SCREEN_TOP, 1, 1).pixels[0]);
    }
    // One frame of each pair lies a row lower, so its first row still shows border. Which of the
    // two comes first doesn't matter.
    EXPECT_THAT(first_lines, testing::UnorderedElementsAre(BLACK, GREY));

    sync_to(0, 0, 0);
    sync_until([] { return z80_recv(0xF500) & 1; });
    EXPECT_EQ(crtc_line, 240 + 1 + 3 * 52 - 312);
}

TEST_F(Raster, TheInterruptTimerCanBeRestartedAndAnAcknowledgeHoldsItBack) {
    show_empty_screen();
    // The wait is in microseconds; adding 32 before dividing by 64 rounds it to the nearest line.
    const auto lines_to_interrupt = [] { return (sync_until([] { return z80_irq; }) + 32) / 64; };
    sync_to(1, 0, 61);
    // An interrupt is left pending on purpose. Bit 4 of 0x99 must drop it as well as restart the
    // timer, or the wait below would end at once.
    z80_irq = Z80_IRQ_RASTER;
    z80_send(0x7F00, 0x99);
    EXPECT_EQ(lines_to_interrupt(), 52);
    z80_sync(40 * 64);
    z80_irq_ack();
    // The acknowledge clears bit 5 of the timer: 40 becomes 8, and 52 - 8 = 44 lines are left.
    EXPECT_EQ(lines_to_interrupt(), 44);

    // VSYNC restarts it too, with an interrupt only if the last was 32 lines or more ago.
    for (const int lines : {31, 32}) {
        sync_to(26, 33 - lines, 61);
        z80_send(0x7F00, 0x99);
        EXPECT_EQ(lines_to_interrupt(), lines < 32 ? lines + 52 : lines);
    }
}

TEST_F(Raster, TheGateArrayBlanksAtMostSevenMicrosecondsOfEachHsync) {
    constexpr int LINES = 10;
    const auto blanking_per_line = [] {
        int blanked = 0;
        // Samples every microsecond over whole lines, so it doesn't matter where in a line the
        // count begins.
        for (int time = 0; time < LINES * 64; ++time, z80_sync(1)) blanked += bool(gate_status & GATE_HSYNC);
        return blanked / LINES;
    };
    show_empty_screen();
    const struct {
        u8 widths;
        // The low nibble of R3 is the width of HSYNC. A width of 0 means none on types 0 and 1,
        // but 16 on the others, which is then cut to 7.
        int on_types_0_and_1, on_the_others; // microseconds a line
    } cases[] = {{0x8E, 7, 7}, {0x8F, 7, 7}, {0x83, 3, 3}, {0x81, 2, 2}, {0x80, 0, 7}};
    for (const auto [widths, on_types_0_and_1, on_the_others] : cases)
        for (int type = 0; type < CRTC_TYPES; ++type) {
            crtc_type_set(type);
            crtc_set(R3_SYNC_WIDTHS, widths);
            z80_sync(2 * 64);
            // Ten lines can't bring a count of 52 round to the same value, so an equal timer has
            // not moved.
            const u8 timer = irq_timer;
            EXPECT_EQ(blanking_per_line(), type < 2 ? on_types_0_and_1 : on_the_others)
                << +widths << ' ' << type;
            // Without HSYNC the interrupt timer stands still.
            EXPECT_EQ(irq_timer == timer, type < 2 && on_types_0_and_1 == 0) << +widths << ' ' << type;
        }
}

TEST_F(Raster, TheMonitorTakesTheLineLengthAtVsyncWithinItsRange) {
    show_empty_screen();
    // A line of 63 + 1 characters is 64 * 16 = 1024 pixels. 71 * 16 = 1136 is cut to 1056, and 41
    // * 16 = 656 is raised to 992.
    for (const auto& [total, length] : {std::pair{63, 1024}, {70, 1056}, {40, 992}, {255, 1056}, {0, 992}}) {
        crtc_set(R0_LINE_TOTAL, u8(total));
        sync_until([] { return crtc_status & CRTC_VSYNC; });
        z80_sync(1);
        EXPECT_EQ(hsync_limit, length) << total;
        // Waits for the end of the pulse, or the next case would find the same VSYNC and read the
        // old length.
        sync_until([] { return !(crtc_status & CRTC_VSYNC); });
    }
}

TEST_F(Raster, WithoutVsyncTheMonitorRunsFree) {
    show_empty_screen();
    // The row counter doesn't get as far as 127, so VSYNC never starts. The monitor then ends a
    // frame after 353 lines, or 393 with the wider hold.
    crtc_set(R7_VSYNC_POSITION, 127);
    for (const bool wide : {false, true}) {
        crtc_hold = wide;
        run_frames(2);
        const u32 start = main_t;
        run_frames(10);
        EXPECT_NEAR(main_t - start, 10 * 64 * (wide ? 393 : 353), 8);
    }
}

TEST_F(Raster, RandomWritesNeverDrawOutsideTheFrame) {
    constexpr Pixel UNTOUCHED = 0xDEADBEEF;
    std::ranges::fill(video_storage, UNTOUCHED);
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(8);
    const auto any = [&](unsigned limit) { return random() % limit; };
    // Half of the values are below 64, which keeps many register settings near those that give a
    // picture.
    const auto small_or_any = [&] { return u8(any(2) ? any(64) : any(256)); };

    for (int round = 0; round < 200; ++round) {
        type_id = round % 3 ? TYPE_PLUS : TYPE_6128;
        crtc_type = u8(any(CRTC_TYPES));
        crtc_hold = any(2);
        all_reset();
        plus_gate_enabled = any(4);
        if (round % 4 == 0) std::ranges::generate(plus_bank, small_or_any); // as a stack in the page would
        // From 2 to 2048 microseconds at most between writes, so some rounds change registers many
        // times a line and others only every few lines.
        const unsigned pace = 2U << any(11);
        for (const u32 end = main_t + 3 * TICKS_PER_FRAME; main_t < end;) {
            constexpr u16 ASIC_AREAS[][2] = {
                {0x4000, 0x4000}, {0x6000, 128}, {0x6400, 64}, {0x6800, 6}, {0x6C00, 16}};
            const auto [area, size] = ASIC_AREAS[any(std::size(ASIC_AREAS))];
            z80_trap(u16(area + any(size)), small_or_any());
            crtc_set(u8(any(14)), small_or_any());
            z80_send(u16(random()), u8(random()));
            z80_recv(u16(random()));
            z80_sync(int(any(pace)));
            // The end of a frame is answered only half of the time, so writes also go on while the
            // signal is still up.
            if (session_signal && any(2)) session_nextframe();
        }
    }
    const std::span storage(video_storage);
    // Everything above the view must still hold the marker. Below it one row is left out of the
    // check, hence the - 1 in the other count.
    const int margin = (VIDEO_SLACK_ROWS + VIDEO_VIEW_Y) * VIDEO_FRAME_W;
    EXPECT_EQ(std::ranges::count(storage.first(margin), UNTOUCHED), margin);
    const int rest = (VIDEO_SLACK_ROWS + VIDEO_FRAME_H - VIDEO_VIEW_Y - VIDEO_VIEW_H - 1) * VIDEO_FRAME_W;
    EXPECT_EQ(std::ranges::count(storage.last(rest), UNTOUCHED), rest);
}

} // namespace
