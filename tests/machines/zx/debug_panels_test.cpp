// What the debugger shows of the machine.
#include "devices/psg/psg.h"
#include "machines/zx/raster.h"
#include "tests/machines/debug_panel.h"
#include "tests/machines/zx/spectrum.h"

namespace {

using DebugPanels = Spectrum;

TEST_F(DebugPanels, ThePanelsShowTheChips) {
    power_on(TYPE_128K);
    run_frames(1);
    z80_send(0x7FFD, 0x11);
    z80_send(0xFE, 0x05);
    // Selects register 13, which the panel brackets: with eight registers to a row, it is the
    // sixth of the second row.
    z80_send(0xFFFD, PSG_SHAPE);
    while (ula_frame_time() != 14362) z80_sync(1);
    auto rows = panel(0);
    EXPECT_EQ(rows[0], "ULA:       (14362:5)");
    // The last writes to 0xFE and 0x7FFD show as 05 and 11; the dashes stand where a 128K has no
    // third port.
    EXPECT_EQ(rows[1], "    0000:FF 05:11:--");
    EXPECT_EQ(rows[2], "    MEM:-*-* IO:-*-*");
    EXPECT_EQ(rows[4], "    00000000000000FF");
    EXPECT_EQ(rows[5], "    0000000000[00]0000");
    EXPECT_EQ(rows[8], "DANDANATOR-");
    EXPECT_EQ(rows[9], "    0 00:00:00 00:00");

    // Entry 63 is the last of the palette, so the brackets close the final row.
    z80_send(0xBF3B, 63);
    rows = panel(1);
    EXPECT_EQ(rows[6], "ULAPLUS-");
    EXPECT_EQ(rows[14], "    00000000000000[00]");
}

} // namespace
