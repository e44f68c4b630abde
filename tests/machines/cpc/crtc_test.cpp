/*
 * Measures the CRTC in microseconds while the devices run without the processor, once for each
 * type from 0 to 4. SetUp writes the usual registers and stops at the first character of a frame;
 * a test then moves to a chosen row, raster and column, writes a register there and checks when
 * the counters or status flags change. Where the types differ, by_type picks the expected value
 * from a list in the order of the types.
 */
#include "tests/machines/cpc/chips.h"

namespace {

// Each test runs on all five types.
class Crtc : public Chips, public testing::WithParamInterface<int> {
protected:
    // The usual screen, at the start of a frame.
    void SetUp() override {
        crtc_type = u8(GetParam());
        type_id = TYPE_6128;
        all_reset();
        constexpr u8 USUAL[] = {63, 40, 46, 0x8E, 38, 0, 25, 30, 0, 7, 0, 0, 0x30};
        for (u8 index = 0; index < std::size(USUAL); ++index) crtc_set(index, USUAL[index]);
        next_frame();
    }

    static int by_type(std::array<int, CRTC_TYPES> values) { return values[crtc_type]; }

    // Both return the microseconds that it took.
    static int next_frame() {
        // sync_to returns at once when it is already there, so one step is taken first and
        // counted; a second call in a row thus measures a whole frame.
        z80_sync(1);
        return 1 + sync_to(0, 0, 0);
    }
    static int pulse_length(u32 flag) {
        // A pulse that is already under way is skipped, so the length is that of a complete one. A
        // flag that never rises fails the limit in sync_until; raised_within_a_frame is for that
        // case.
        sync_until([=] { return !(crtc_status & flag); });
        sync_until([=] { return crtc_status & flag; });
        return sync_until([=] { return !(crtc_status & flag); });
    }

    static bool raised_within_a_frame(u32 flag) {
        u32 seen = 0;
        int time = 0;
        sync_until([&] { return seen |= crtc_status, ++time > TICKS_PER_FRAME; });
        return seen & flag;
    }
};
INSTANTIATE_TEST_SUITE_P(Type, Crtc, testing::Range(0, CRTC_TYPES));

TEST_P(Crtc, AProgramTellsTheTypeByReadBackAndVsync) {
    ASSERT_EQ(bios_load(program_path("cpc/probe.rom").c_str()), 0);
    // Set again after the load, because loading firmware chooses a CRTC type of its own.
    crtc_type = u8(GetParam());
    all_reset();
    run_frames(SETTLING_FRAMES);
    EXPECT_EQ(result(0), GetParam());
    EXPECT_EQ(result(1), by_type({8, 16, 16, 8, 8}));
}

TEST_P(Crtc, AFrameIsItsRowsAndTheAdjustLines) {
    const struct {
        u8 total, adjust, last_raster;
    } frames[] = {{38, 0, 7}, {37, 8, 7}, {35, 31, 7}, {126, 1, 1}, {0, 0, 7}, {0, 5, 7}, {3, 2, 0}};
    for (const auto [total, adjust, last_raster] : frames) {
        crtc_set(R4_ROWS_TOTAL, total);
        crtc_set(R5_ADJUST_LINES, adjust);
        crtc_set(R9_LAST_RASTER, last_raster);
        next_frame();
        // The first call finished the frame in which the registers changed. For {35, 31, 7} this
        // one takes 64 * (36 * 8 + 31) = 20416.
        EXPECT_EQ(next_frame(), 64 * ((total + 1) * (last_raster + 1) + adjust)) << +total << ' ' << +adjust;
    }
}

TEST_P(Crtc, SyncPulsesOfLengthZero) {
    EXPECT_EQ(pulse_length(CRTC_HSYNC), 14);
    crtc_set(R3_SYNC_WIDTHS, 0x00);
    EXPECT_EQ(pulse_length(CRTC_VSYNC), 16 * 64);
    if (crtc_type >= 2)
        EXPECT_EQ(pulse_length(CRTC_HSYNC), 16);
    else
        EXPECT_FALSE(raised_within_a_frame(CRTC_HSYNC));
}

TEST_P(Crtc, ALimitLoweredUnderItsCounterIsMissedExceptInTheAsic) {
    sync_to(2, 0, 30);
    crtc_set(R0_LINE_TOTAL, 20);
    // The missed counter runs from 30 to 255 and wraps, 226 microseconds, then needs 21 more to
    // pass the new limit of 20: 247 in all.
    EXPECT_EQ(sync_to(2, 1, 0), by_type({247, 247, 247, 1, 1}));
    crtc_set(R0_LINE_TOTAL, 63);

    sync_to(3, 5, 0);
    crtc_set(R9_LAST_RASTER, 3);
    // Likewise in lines: 27 from raster 5 until the counter wraps at 32, and 4 for rasters 0 to 3.
    EXPECT_EQ(sync_to(4, 0, 0) / 64, by_type({31, 31, 31, 1, 1}));

    crtc_set(R4_ROWS_TOTAL, 2);
    int rows = 0;
    for (; crtc_count_r4 != 1; ++rows) z80_sync(4 * 64);
    // And in rows: 124 from row 4 until the counter wraps at 128, and one more to row 1.
    EXPECT_EQ(rows, by_type({125, 125, 125, 2, 125}));
}

TEST_P(Crtc, TypesZeroAndTwoHaveDecidedTheFramesEndInItsLastLine) {
    sync_to(38, 7, 10);
    crtc_set(R4_ROWS_TOTAL, 50);
    // From column 10, 54 microseconds lead exactly to the start of the next line.
    z80_sync(54);
    EXPECT_EQ(crtc_count_r4, by_type({0, 39, 0, 39, 39}));

    sync_to(50, 7, 10);
    crtc_set(R9_LAST_RASTER, 9);
    z80_sync(54);
    EXPECT_EQ(crtc_count_r9, by_type({0, 8, 0, 8, 8}));
}

TEST_P(Crtc, OnlyTypeOneTakesANewStartAddressWithinTheFirstRow) {
    crtc_set(R13_START_LOW, 0x10);
    sync_to(0, 1, 0);
    EXPECT_EQ(crtc_address(), by_type({0xC800, 0xC820, 0xC800, 0xC800, 0xC800}));
}

TEST_P(Crtc, ShortestLinesAndFrames) {
    crtc_set(R7_VSYNC_POSITION, 0);
    sync_to(3, 0, 0);
    next_frame();
    crtc_set(R4_ROWS_TOTAL, 0);
    z80_sync(20 * 64);
    EXPECT_EQ(raised_within_a_frame(CRTC_VSYNC), crtc_type != 1);

    next_frame();
    crtc_set(R0_LINE_TOTAL, 0);
    EXPECT_EQ(next_frame(), by_type({16, 8, 8, 8, 8}));
}

TEST_P(Crtc, AWriteThatMatchesTheCounterActsAtOnce) {
    sync_to(5, 3, 10);
    crtc_set(R6_ROWS_DISPLAYED, 5);
    EXPECT_TRUE(crtc_status & CRTC_V_BORDER);
    crtc_set(R7_VSYNC_POSITION, 5);
    z80_sync(64);
    crtc_set(R7_VSYNC_POSITION, 5); // no change, so the pulse does not start again
    EXPECT_EQ(sync_until([] { return !(crtc_status & CRTC_VSYNC); }) / 64, by_type({6, 14, 14, 0, 6}));

    sync_to(9, 0, 46);
    crtc_set(R3_SYNC_WIDTHS, 0x84);
    EXPECT_EQ(sync_until([] { return !(crtc_status & CRTC_HSYNC); }), 1 + 4);
}

TEST_P(Crtc, TypeTwoHidesVsyncFromThePpiWhenHsyncEndsWithTheLine) {
    z80_send(0xF700, 0x82);
    // With its width of 14 the pulse now ends at 50 + 14 = 64, the end of the line.
    crtc_set(R2_HSYNC_POSITION, 50);
    sync_to(30, 1, 0);
    EXPECT_EQ(z80_recv(0xF500) & 1, by_type({1, 1, 0, 1, 1}));
}

TEST_P(Crtc, WaysToHideTheDisplay) {
    crtc_set(R8_MODE, 0x30);
    EXPECT_EQ(bool(crtc_status & CRTC_INVISIBLE), crtc_type != 1);
    crtc_set(R8_MODE, 0);
    crtc_set(R6_ROWS_DISPLAYED, 0);
    EXPECT_EQ(bool(crtc_status & CRTC_INVISIBLE), crtc_type == 1);
    next_frame();
    EXPECT_EQ(sync_until([] { return crtc_status & CRTC_V_BORDER; }), by_type({64, 0, 0, 0, 0}));
}

} // namespace
