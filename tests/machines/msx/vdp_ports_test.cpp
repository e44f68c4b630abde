/*
 * Drives the VDP through its ports and checks where the bytes end up: in video RAM, registers or
 * palette. Most tests make one small sequence of writes whose outcome depends on hidden state,
 * such as a half-finished pair, the read-ahead latch or a counting index. The last test instead
 * throws random traffic and random snapshots at the chip and then looks for pixels outside the
 * visible part of the frame.
 */
#include <random>

#include "tests/machines/msx/vdp_bench.h"

namespace {

using testing::ElementsAre;
using VdpPorts = VdpBench;

TEST_F(VdpPorts, ReadsAheadAndForgetsHalfAPair) {
    poke(0x0700, {0x12, 0x34, 0x56});
    EXPECT_EQ(in(VDP_PORT_DATA), 0x56) << "a write goes through the latch";
    EXPECT_THAT(peek(0x0700, 3), ElementsAre(0x12, 0x34, 0x56));

    for (const u8 port : {VDP_PORT_DATA, VDP_PORT_CONTROL}) {
        // This first half must be dropped by a read from either port; otherwise it would pair up
        // with the next byte written and R#7 would not get its value.
        out(VDP_PORT_CONTROL, 0x55);
        in(port);
        set({{7, port}});
        EXPECT_EQ(vdp_table[7], port);
    }
}

TEST_F(VdpPorts, TheModeDecidesWhereBytesGo) {
    const struct {
        int mode, first, second;
    } cases[] = {{G2, 0x7FFF, 0x4000}, {G3, 0x7FFF, 0x8000}, {G5, 0x7FFF, 0x8000}, {G7, 0x13FFF, 0x4000}};
    // GRAPHIC 2 wraps within 16K, so 0x4000 follows 0x7FFF. GRAPHIC 7 halves the address and keeps
    // odd bytes 0x10000 higher: 0x7FFF goes to 0x13FFF and 0x8000 to 0x4000.
    for (const auto [mode, first, second] : cases) {
        vdp_reset();
        set({{0, mode}});
        poke(0x7FFF, {1, 2});
        EXPECT_EQ(vdp_ram[first], 1) << mode;
        EXPECT_EQ(vdp_ram[second], 2) << mode;
    }
}

TEST_F(VdpPorts, EachGenerationHasItsOwnRegisters) {
    set({{25, 0x18}, {47, 1}});
    EXPECT_EQ(vdp_table[25], 0x18);
    EXPECT_EQ(vdp_table[47], 0);
    EXPECT_EQ(status(1), 0x04);

    power_on(TYPE_MSX2);
    set({{25, 0x18}});
    EXPECT_EQ(vdp_table[25], 0);
    EXPECT_EQ(status(1) & 0xFE, 0);

    power_on(TYPE_MSX);
    set({{2, 0x1F}, {15, 0x42}});
    out(VDP_PORT_INDIRECT, 0x02);
    // With only eight registers, 15 & 7 selects R#7, and R#2 keeps just four bits of 0x1F. The
    // indirect port does nothing here.
    EXPECT_THAT(std::span(vdp_table).first(8), ElementsAre(0, 0, 0x0F, 0, 0, 0, 0, 0x42));

    for (const bool mapper : {false, true}) {
        ram_map = mapper;
        send(0x9D, {0x99, 0x87});
        EXPECT_EQ(vdp_table[7], mapper ? 0x99 : 0x42) << "the mirrors come with the mapper";
    }
}

TEST_F(VdpPorts, TheIndirectPortCountsOnButSkipsItsOwnIndex) {
    set({{17, 16}});
    send(VDP_PORT_INDIRECT, {3, 0x55, 0x21});
    // The 0x55 meant for R#17 is dropped, but the index still steps from 17 to 18, so 0x21 lands
    // in R#18 and 19 is left.
    EXPECT_THAT(std::span(vdp_table).subspan(16, 3), ElementsAre(3, 19, 0x21));
    set({{17, 0x80 | 7}});
    send(VDP_PORT_INDIRECT, {1, 2});
    EXPECT_THAT(std::span(vdp_table).subspan(7, 2), ElementsAre(2, 0));
}

TEST_F(VdpPorts, ThePaletteTakesOnlyWholeColours) {
    vdp_reset();
    EXPECT_EQ(video_clut[13], rgb(6, 2, 5));

    set({{16, 3}});
    // Half a colour for entry 3, which the next write to R#16 discards. A whole one is red and
    // blue, then green, and moves the index on, so 0x45 and 6 later reach entry 3.
    out(VDP_PORT_PALETTE, 0x11);
    set({{16, 2}});
    send(VDP_PORT_PALETTE, {0xF9, 0xFA});
    video_xlat_clut();
    EXPECT_EQ(video_clut[2], rgb(7, 2, 1));
    EXPECT_EQ(video_clut[3], rgb(3, 7, 3));
    send(VDP_PORT_PALETTE, {0x45, 6});
    EXPECT_EQ(video_clut[3], rgb(4, 6, 5));
}

TEST_F(VdpPorts, ThePlainMsxLosesSomeHastyWritesToTheDisplay) {
    const struct {
        int gap, raster;
        bool mapper, lost;
    } cases[] = {
        {25, 10, false, true}, {26, 10, false, false}, {25, 200, false, false}, {25, 10, true, false}};
    for (const auto [gap, raster, mapper, lost] : cases) {
        power_on(TYPE_MSX);
        ram_map = mapper;
        set({{1, 0x40}});
        run_to_line(raster);
        // Set back by the gap, so that the byte under test is written at the same clock value in
        // each case. If it is lost, the address stays and the 3 lands in its place.
        main_t = 0x1000 - gap;
        poke(0, {1});
        pass(gap);
        out(VDP_PORT_DATA, 2);
        pass(1);
        out(VDP_PORT_DATA, 3);
        EXPECT_EQ(vdp_ram[1], lost ? 3 : 2) << gap << " " << raster << " " << mapper;
    }
}

// The sanitizers watch video RAM; the frame's spare rows and hidden columns must stay untouched.
TEST_F(VdpPorts, RandomWritesAndSnapshotsStayInsideMemory) {
    std::mt19937 random(9);
    const auto any = [&](int count) { return int(random() % unsigned(count)); };
    // Rate and sprite limit change only every four rounds, so each combination of the two meets
    // all three types.
    for (int round = 0; round < 24; ++round) {
        power_on(u8(round % 3), round & 4 ? 60 : 50);
        vdp_legalsprites = round & 8 ? VDP_SPRITES : 0;
        for (u8& byte : vdp_ram) byte = u8(random());
        for (int step = 0; step < 12000; ++step) {
            const int value = any(4) ? any(256) : 0xFF;
            switch (any(8)) {
            case 0: out(u8(0x98 + any(8)), value); break;
            case 1: in(u8(0x98 + any(8))); break;
            case 2: set({{any(2), value & 0xE7}, {1, any(256) | 0x40}}); break;
            case 3: set({{32 + any(15), value}, {0, any(8) * 2}, {1, 0x40 | any(4)}}); break;
            case 4: set({{any(64), value}}); break;
            default: pass(1 + any(any(2) ? 20 : 500));
            }
            if (session_signal) frame_pos_y = video_pos_y;
            session_signal = 0;

            // About twelve times a round, the whole state is replaced by random values, which
            // vdp_restore has to bring back into range.
            if (any(1000)) continue;
            for (u8& byte : vdp_table) byte = u8(random());
            for (u8& byte : vdp_state) byte = u8(random());
            vdp_where = any(0x10000);
            vdp_blit_sx = any(0x10000);
            vdp_blit_dx = any(0x10000);
            vdp_blit_nx = any(0x10000);
            vdp_blit_nz = any(0x10000);
            vdp_restore(any(2) ? any(700) : any(0x8000), any(2) ? any(320) : any(0x10000));
        }
        finish_frame();
    }
    for (int y = -VIDEO_SLACK_ROWS; y < VIDEO_FRAME_H + VIDEO_SLACK_ROWS; ++y)
        for (int x = 0; x < VIDEO_FRAME_W; ++x)
            if (!video_row_in_view(y) || x < 44 || x >= 684) {
                ASSERT_EQ(video_frame[y * VIDEO_FRAME_W + x], 0u) << x << "," << y;
            }
}

} // namespace
