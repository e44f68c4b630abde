// What the debugger shows of the machine.
#include "devices/psg/psg.h"
#include "devices/wd1793/wd1793.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/cmos.h"
#include "machines/msx/optional_roms.h"
#include "machines/msx/ports.h"
#include "machines/msx/scc.h"
#include "tests/machines/debug_panel.h"
#include "tests/machines/msx/vdp_bench.h"

namespace {

using testing::ElementsAre;
using DebugPanels = VdpBench;

TEST_F(DebugPanels, TheMapperLineFollowsTheCartridge) {
    // The arguments are the page and its first and last line, both included. Without a cartridge
    // there are dashes for the banks.
    EXPECT_THAT(panel(0, 0, 0), ElementsAre("MAP:   - --:--:--:--"));
    cart.resize(64 * KB);
    cart_id = CART_KONAMI_SCC;
    cart_bank = {0x123, 1, 2, 0x1F03, 4, 5};
    EXPECT_THAT(panel(1, 0, 1), ElementsAre("MAP:   2 23:01:02:03", "    PIO* 00:00:00:82"));
    // This takes over the line although cart_id stays the same. Here the high byte is shown too,
    // as one digit that goes on through the letters: 0x1F03 is [V]03, since V stands for 31.
    cart_misc = CART_NEO_8K;
    EXPECT_THAT(panel(0, 0, 0), ElementsAre("1:[1]23[0]01[0]02[V]03[0]04[0]05"));
    cart_misc = CART_ASCII_16X;
    EXPECT_THAT(panel(0, 0, 0), ElementsAre("4:--:123:001:002:V03"));
}

TEST_F(DebugPanels, TheFirstPageHasTheMapperTheKanjiRomAndTheDiscInterface) {
    ram_cfg = {3, 2, 0x1F, 0};
    kanji_p = 0x2ABCD;
    diskette_command = 0x80;
    diskette_track = 0x4F;
    diskette_sector = 9;
    diskette_side = diskette_drive = 1;
    diskette_motor = true;
    diskette_length = 512;
    EXPECT_THAT(panel(0, 2, 5),
                ElementsAre("    RAM+ 03:02:1F:00", "    IO:FF JIS2:2ABCD", "DSK:", "    804F09--0181-- *"));
    // The pointer stays at 0x2ABCD, so the label tells which halves of the ROM are there and not
    // where the pointer is. A half that begins with 0xFF counts as missing.
    kanji_rom[KANJI_JIS2] = 0xFF;
    EXPECT_THAT(panel(0, 3, 3), ElementsAre("    IO:FF JIS1:2ABCD"));
    kanji_rom[0] = 0xFF;
    EXPECT_THAT(panel(0, 3, 3), ElementsAre("    IO:FF JIS-:2ABCD"));
}

TEST_F(DebugPanels, TheVdpShowsTheRegistersOfItsGeneration) {
    vdp_reset();
    poke(0x1233, {0xAB});
    set({{0, G7}, {1, 0x40}, {15, 2}, {25, 0x98}, {27, 5}, {36, 0x21}, {40, 9}, {46, 0xC0}, {44, 0x77}});
    // The rows have eight registers each: 36 is the fifth of its row, which starts at 32. Register
    // 46 is set after 36 and 40, because writing it starts the command with the values that they
    // have by then. The address reads 1234 because poke() leaves it one past its byte.
    EXPECT_THAT(panel(0, 6, 14),
                ElementsAre("VDP: V*S* 11100 [G7]", "    1234:AB   00:1C0", "    0E40000000000000",
                            "    0000000000000002", "C0= 0000000000000000", "+18 0000000021000000",
                            "005 09000000[77]00C0", "    0000[0D]00FE00FC00", "    HMMV 000*021-009"));

    // Empty video RAM has every sprite at the top, far too many for lines 1 to 8.
    power_on(TYPE_MSX);
    set({{1, 0x10}});
    // Four sprites fit on a line, so number 4, counted from 0, is the first too many. The status
    // has that number in its low bits and the flag for it in bit 6.
    EXPECT_THAT(panel(0, 6, 10), ElementsAre("VDP: V-S* 00001 [T1]", "    0000:AB   00:1C0",
                                             "    0010000000000000", "    STATUS: C4", ""));
}

TEST_F(DebugPanels, TheSecondPageHasTheClockAndTheSoundChips) {
    // Units come before tens: 9, 5 is 59 seconds, and 2, 1 at the end is month 12.
    cmos_table = {9, 5, 8, 4, 3, 2, 6, 1, 3, 2, 1};
    cmos_index = CMOS_TEST;
    cmos_count = 7;
    psg_table[9] = 0x0F;
    psg_index = 9;
    sccplus_table[SCC_ENABLE] = 0x1F;
    sccplus_table[SCC_DEFORMATION] = 0x20;
    EXPECT_THAT(panel(1, 3, 14),
                ElementsAre("RTC:  12/31 23:48:59", "    9584326132100 07", "    0000000000000",
                            "    0000000000000", "    00000000000000[0]0", "PSG:0000000000000000",
                            "1ST 00[0F]000000000000", "", "2ND-[00]00000000000000", "    0000000000000000",
                            "SCC-0000000000000000", "20--000000000000001F"));
}

TEST_F(DebugPanels, TheSecondMemoryIsVideoRam) {
    set({{14, 4}});
    // Register 14 supplies the upper address bits, so this goes to 0x1FFFF, where the picture
    // below starts.
    debug_poke_video(0xFFFF, 0x80);
    EXPECT_EQ(debug_pook(true, 0xFFFF), 0x80);
    debug_mode = true;
    grafx_poke(0x20000, 0x01);
    std::array<Pixel, 16> shown;
    // Two rows of one byte: 0x80 lights the first pixel and 0x01 the last. The address wraps after
    // 128 KB, so the second byte is at 0, and the next one is 1.
    EXPECT_EQ(grafx_show(shown.data(), 8, 2, 0x1FFFF, 0), 1);
    EXPECT_EQ(shown, (std::array<Pixel, 16>{0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF}));
}

TEST_F(DebugPanels, TheSheetShowsEachSpriteAsFourPatterns) {
    for (const int mode : {G2, G4, G7}) {
        vdp_reset();
        set({{0, mode}, {5, 0x7C}, {6, 6}});
        poke(0x3E00 + 9 * 4, {0, 0, 5, mode == G2 ? 6 : 0});
        poke(0x3C00 + 9 * 16 + 3, {6});
        // Pattern 5 counts as 4 to 7, and 6 is the upper right quarter. Sprite 9 is the second in
        // the second row of the sheet, hence 16 + 8 across and 16 + 3 down, and 0x40 is the second
        // pixel.
        poke(0x3000 + 6 * 8 + 3, {0x40});
        std::vector<Pixel> view(128 * 76);
        grafx_info(&view[128], 128, 1);
        EXPECT_EQ(view[11 * 128 + 2 * 8], rgb(1, 6, 1));
        EXPECT_THAT(std::span(view).subspan((12 + 16 + 3) * 128 + 16 + 8, 2),
                    ElementsAre(rgb(7, 7, 7), rgb(5, 1, 1)));
    }
}

} // namespace
