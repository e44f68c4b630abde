// What the debugger shows of the machine.
#include "tests/machines/cpc/chips.h"
#include "tests/machines/debug_panel.h"

namespace {

using testing::ElementsAre;
using DebugPanels = Chips;

TEST_F(DebugPanels, ThePanelsShowTheChips) {
    run_rom("plus.rom");
    sync_to(2, 7, 50);
    // The processor has not run since the ROM's last frame, so an interrupt raised meanwhile would
    // still be pending.
    z80_irq = 0;
    EXPECT_THAT(panel(0), ElementsAre("GATE:",                    //
                                      "    140B0C1207070707",     //
                                      "    0715070707070707",     //
                                      "    [00] 2BPP 09:00:00",   //
                                      "CRTC:      (512x312)",     //
                                      "    3F282E8E2600191E",     //
                                      "    000700003000[00]00",   //
                                      "    02:29:F5:32 F904",     //
                                      "    [07]:08:00:[05] 0041", //
                                      "PSG:",                     //
                                      "    [8E]0000000000003E",   //
                                      "    0F00000000000000",     //
                                      "    PIO: 00:00:00:82",     //
                                      "DANDANATOR-",              //
                                      "    00:00:00:20 ----"));
    EXPECT_THAT(panel(1, 0, 8), ElementsAre("PLUS: M:18 D:80 I:00",     //
                                            "    SSSL:63 SCAN:017",     //
                                            "    SSSS:1000 PRI:96",     //
                                            "    SSCR:04 IVR:01 *",     //
                                            "DMA0- 900A:000.00/00",     //
                                            "DMA1- 0000:000.00/00",     //
                                            "DMA2- 0000:000.00/00",     //
                                            "064,014:[9]  074,01C:[F]", //
                                            "000,000:0  000,000:0"));
}

TEST_F(DebugPanels, TheGraphicsViewFollowsTheMode) {
    show_empty_screen();
    // The byte is 00110110. Mode 0 makes two pixels of it, each shown twice; mode 1 makes four,
    // whose bit pairs all differ and so give four colours; mode 2 makes eight, so each pixel shown
    // blends two bits: 00 is white, 11 black, and 01 and 10 are two greys.
    z80_poke(0xFFFF, u8(~0b11001001));
    const std::array<Pixel, 4> modes[] = {
        {GREEN, GREEN, BLUE, BLUE}, {GREEN, WHITE, BLACK, RED}, {WHITE, BLACK, 0xC0C0C0, 0x404040}};
    for (int mode = 0; mode < 3; ++mode) {
        z80_send(0x7F00, u8(0x88 + mode));
        std::array<Pixel, 4> pixels;
        // The view starts at the last byte of memory, and the 0 returned is the address after it,
        // wrapped round.
        EXPECT_EQ(grafx_show(pixels.data(), 4, 1, 0xFFFF, 1), 0);
        EXPECT_EQ(pixels, modes[mode]);
    }
}

} // namespace
