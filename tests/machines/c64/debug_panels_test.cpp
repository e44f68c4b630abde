// What the debugger shows of the machine.
#include "cpu/m65xx/m6502.h"
#include "devices/disc_settings.h"
#include "framework/framework.h"
#include "machines/c64/cia.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii.h"
#include "tests/machines/c64/commodore.h"
#include "tests/machines/debug_panel.h"

namespace {

using testing::ElementsAre;

// Pokes machine state straight into registers and memory, then compares what the debugger draws
// from it: rows of text from panel(), pixels from grafx_show() and grafx_info(). No frame is run,
// so the expected figures follow from the few writes and ticks made here. The text rows are
// compared by position, so a row added or moved in a panel changes the expectations too.
TEST_F(Commodore, FirstPanelShowsTheCiasAndTheVicii) {
    ram_setcfg(1);
    reu_word = 0xC000;
    poke(0xD018, 0x14);
    poke(0xDC0E, 0x01);
    // Writing 0x90 enables the FLAG source in the second CIA's mask. The interrupt raised next
    // then sets 0x10 together with the summary bit 0x80, shown as [90].
    poke(0xDD0D, 0x90);
    cia_interrupt(1, CIA_IRQ_FLAG);
    // Reading the hours latches the second CIA's clock, which the TOD row marks with a star.
    peek(0xDD0B);
    // Five ticks take timer A of the first CIA from FFFF only to FFFC, as counting starts late.
    for (int i = 0; i < 5; ++i) m6510_tick(M6510_TICK_READ);
    EXPECT_THAT(panel(0), ElementsAre("I-O:  REU:C000,00000",           //
                                      "    [2F:25] 00100101",           //
                                      "CIA #1: 00 FFFC:FFFF",           //
                                      "--* FFFF0000FFFFFFFF",           //
                                      "--- 0000000100000100",           //
                                      "CIA #2: [90] FFFF:FFFF",         //
                                      "--- FFFF0000FFFFFFFF",           //
                                      "--- 0000000100100000",           //
                                      "TOD -0100000*0100000",           //
                                      "VIC-II: 00 05-001 00 ATTR:0400", //
                                      "    0000000000000000 BASE:+000", //
                                      "    0000000000000000 Y:0  +000", //
                                      "    0000000000000000 IEC1:00 0", //
                                      "    1500000000000000 IEC2:00 0", //
                                      "    3F3F3F3F3F3F3F3F"));
}

TEST_F(Commodore, SecondPanelSharesItsRowsBetweenSidsAndDrive) {
    // 0xD40B is 0xD400 + 7 + 4, so 21 appears as the fifth byte of the second voice's row.
    poke(0xD40B, 0x21);
    std::ranges::copy(Bytes{0xA9, 0x12, 0x4C, 0x00, 0x03}, &c1541_mem[0x300]);
    m6502_pc = 0x300;
    auto rows = panel(1);
    EXPECT_EQ(rows[2], "SID x1:");
    EXPECT_EQ(rows[3], "$D415:00000000000000");
    EXPECT_EQ(rows[5], "/80 B:00000000210000");
    EXPECT_EQ(rows[6], "00/ c:00000000000000");
    EXPECT_THAT(rows[7], testing::StartsWith("6502: A="));
    EXPECT_THAT(rows[8], testing::MatchesRegex("  \\[0300]: LDA +#\\$12"));
    EXPECT_THAT(rows[9], testing::MatchesRegex("  0302: JMP +\\$0300"));

    // Each chip takes four rows, so the added ones start their $xx15 rows at 7 and 11, where the
    // drive's lines stood.
    sid_extras = 4;
    poke(0xDF15, 0x07);
    rows = panel(1);
    EXPECT_EQ(rows[7], "$DE15:00000000000000");
    EXPECT_EQ(rows[11], "$DF15:07000000000000");
}

TEST_F(Commodore, GraphicsViewDrawsRamColoursAndSprites) {
    constexpr int W = 96;
    constexpr Pixel O = 0x000000, X = 0xFFFFFF, BLUE = 0x0080FF, ORANGE = 0xFF8000;
    std::vector<Pixel> view(W * 67);
    const auto eight = [&](int x, int y) { return std::span(view).subspan(y * W + x, 8); };
    grafx_poke(0xFFFF, 0x81);
    grafx_poke(0x10000, 0x1B);
    // Two rows of one byte each are drawn from the last address; the next address wraps, hence the
    // 1 returned.
    EXPECT_EQ(grafx_show(view.data(), W, 2, 0xFFFF, 0), 1);
    EXPECT_THAT(eight(0, 0), ElementsAre(X, O, O, O, O, O, O, X));
    grafx_show(view.data(), W, 2, 0xFFFF, 3);
    // 0x1B holds the bit pairs 00, 01, 10 and 11, each drawn two pixels wide.
    EXPECT_THAT(eight(0, 1), ElementsAre(X, X, ORANGE, ORANGE, BLUE, BLUE, O, O));

    poke(0xD020, 1);
    mem_ram[VICII_SPRITE_POINTERS + 7] = 0xFF;
    // A sprite has 21 rows of 3 bytes, so byte 62 is its last and 0x0F lights the last four
    // pixels. Drawing starts one row down in the view, which puts this corner at row 65.
    mem_ram[0xFF * 64 + 62] = 0x0F;
    grafx_info(view.data() + W, W, 0);
    EXPECT_THAT(eight(0, 23), ElementsAre(X, X, X, X, X, X, O, O));
    EXPECT_THAT(eight(88, 65), ElementsAre(O, O, O, O, X, X, X, X));
}

} // namespace
