/*
 * Exercises the Plus ASIC through its picture, sound, DMA and interrupts. Two tests run whole
 * cartridges; the others write registers with z80_trap() and look at plus_bank, the scanlines, the
 * sound registers or z80_irq. Where timing matters, the screen is set up first and the CRTC is
 * brought to a known position before the register is written, because the result depends on the
 * column at which the write arrives.
 */
#include "machines/cpc/plus.h"

#include "devices/psg/psg.h"
#include "tests/machines/cpc/chips.h"

namespace {

class Plus : public Chips {
protected:
    // Puts the list in RAM at 0x1000 * (channel + 1), so channel 1 starts at 0x2000. Only the high
    // byte of the address is sent, which relies on the low one still being zero. Lists are not
    // checked for length: 2048 instructions reach the next channel's area.
    static void start_dma(int channel, std::initializer_list<u16> list) {
        int address = 0x1000 * (channel + 1);
        z80_trap(u16(0x6C01 + 4 * channel), u8(address >> 8));
        for (const u16 instruction : list) mputii(mem_ram, std::exchange(address, address + 2), instruction);
        // Channels already running stay enabled. The other bits are masked out because writing a
        // request bit back would clear that request.
        z80_trap(0x6C0F, (plus_bank[PLUS_BANK_DCSR] & DCSR_ENABLES) | 1 << channel);
    }
};

TEST_F(Plus, ACartridgeUsesEveryPartOfTheAsic) {
    run_rom("plus.rom");
    constexpr Pixel PAPER = 0x482F5D, EDGE = 0x807090;
    const std::pair<int, Runs> lines[] = {
        {-1, {{768, EDGE}}},
        {19, {{68, EDGE}, {636, PAPER}, {64, EDGE}}},
        {20, {{68, EDGE}, {96, PAPER}, {32, GREEN}, {508, PAPER}, {64, EDGE}}},
        {28, {{68, EDGE}, {96, PAPER}, {32, GREEN}, {48, RED}, {460, PAPER}, {64, EDGE}}},
        {35, {{68, EDGE}, {96, PAPER}, {30, GREEN}, {50, RED}, {460, PAPER}, {64, EDGE}}},
        {36, {{68, EDGE}, {112, PAPER}, {64, RED}, {460, PAPER}, {64, EDGE}}},
        {91, {{68, EDGE}, {112, PAPER}, {64, RED}, {460, PAPER}, {64, EDGE}}},
        {92, {{68, EDGE}, {636, PAPER}, {64, EDGE}}},
        {99, {{68, EDGE}, {636, PAPER}, {64, EDGE}}},
        {100, {{68, EDGE}, {636, BLUE}, {64, EDGE}}},
        {150, {{68, EDGE}, {636, BLUE}, {64, EDGE}}},
        {151, {{68, EDGE}, {272, BLUE}, {16, 0xAC0000}, {348, 0xACFF00}, {64, EDGE}}},
    };
    for (const auto& [line, runs] : lines) EXPECT_EQ(scanline(line), runs) << line;
    EXPECT_NEAR(sound_pitch(listen(25).left), 439.4, 1);
}

TEST_F(Plus, WithAWrongKeyItStaysAnOrdinaryMachine) {
    run_rom("plus_wrong_key.rom");
    for (int line = 0; line < 200; ++line)
        ASSERT_EQ(scanline(line), (Runs{{64, 0x909090}, {640, BLACK}, {64, 0x909090}})) << line;
    EXPECT_EQ(sound_swing(listen(5).left), 0);
}

TEST_F(Plus, TheLastByteOfTheSequenceOpensOrCloses) {
    type_id = TYPE_PLUS;
    // The middle round closes what the first one opened, and the third shows that it can be opened
    // again.
    for (const u8 last : {0xCD, 0xCC, 0xCD}) {
        for (const u8 byte :
             {0, 0, 0, 0xFF, 0x77, 0xB3, 0xB3, 0x51, 0xA8, 0xD4, 0x62, 0x39, 0x9C, 0x46, 0x2B, 0x15, 0x8A})
            z80_send(0xBC00, byte);
        z80_send(0xBC00, last);
        EXPECT_EQ(plus_gate_enabled, last == 0xCD);
    }
}

TEST_F(Plus, RegistersKeepOnlyTheBitsThatTheyHave) {
    // A sprite's pixel keeps four bits, so 0xA5 becomes 0x05. The high byte of X keeps two bits,
    // where 3 reads as 0xFF; that of Y keeps one and extends its sign, so 1 becomes 0xFF and 2
    // becomes 0. A write to 0x607E lands in 0x607C.
    const struct {
        u16 written;
        u8 value;
        u16 read;
        u8 kept;
    } cases[] = {{0x4FFF, 0xA5, 0x4FFF, 0x05}, {0x5000, 0xA5, 0x5000, 0x00}, {0x6079, 0x06, 0x6079, 0x02},
                 {0x6079, 0x03, 0x6079, 0xFF}, {0x607B, 0x01, 0x607B, 0xFF}, {0x607B, 0x02, 0x607B, 0x00},
                 {0x607E, 0x13, 0x607C, 0x03}, {0x643F, 0xA5, 0x643F, 0x05}, {0x6808, 0x00, 0x6808, 0x3F}};
    for (const auto& [written, value, read, kept] : cases) {
        z80_trap(written, value);
        EXPECT_EQ(plus_bank[read - 0x4000], kept) << written;
    }
}

TEST_F(Plus, VerticalScrollAndTheWideBorder) {
    show_empty_screen(TYPE_PLUS);
    for (const u16 colour : {0x6402, 0x6403}) z80_trap(colour, 0xFF);
    z80_trap(0x6420, 0x0F);
    std::fill_n(&mem_ram[0xC000 + 80], 4, 0xF0); // two characters at the start of line 8
    z80_trap(0x6804, 0x80 + 0x30);
    run_frames(3);
    EXPECT_EQ(scanline(5), (Runs{{80, BLUE}, {16, WHITE}, {608, BLACK}, {64, BLUE}}));
    EXPECT_EQ(picture().count(WHITE), 2 * 16);
}

TEST_F(Plus, WhileLockedItShowsModeTwoAPixelEarly) {
    show_empty_screen(TYPE_PLUS);
    z80_trap(0x6420, 0x0F);
    z80_send(0x7F00, 0x8A);
    run_frames(2);
    EXPECT_EQ(scanline(5), (Runs{{63, BLUE}, {640, BLACK}, {65, BLUE}}));
}

TEST_F(Plus, TheGraphicsViewShowsTheColoursAndTheSprites) {
    show_empty_screen(TYPE_PLUS);
    z80_trap(0x643E, 0xF0);                      // the sprites' pen 15
    z80_trap(0x4000 + 9 * 256 + 2 * 16 + 3, 15); // sprite 9, row 2, column 3
    constexpr int WIDTH = 128, HEIGHT = 24 + 32;
    // The grey filling shows up anything left unpainted: the last check accounts for all 128 * 56
    // pixels as red or black.
    Picture strip{WIDTH, HEIGHT, std::vector<Pixel>(WIDTH * HEIGHT, GREY)};
    grafx_info(strip.pixels.data() + WIDTH, WIDTH, 0);
    EXPECT_EQ(strip.crop(15 * 8, 12, 8, 12).count(RED), 8 * 12);
    EXPECT_EQ(strip.crop(16 + 3, 24 + 16 + 2, 1, 1).count(RED), 1);
    EXPECT_EQ(strip.count(BLACK), WIDTH * HEIGHT - 8 * 12 - 1);
}

TEST_F(Plus, ADmaListLoadsPausesAndLoopsAnInstructionALine) {
    show_empty_screen(TYPE_PLUS);
    sync_to(1, 0, 0);
    z80_trap(0x6C06, 1); // pauses count every second line
    // Marks a loop to be repeated once, loads 1, pauses for 2 counts, loads 2 and loops; then it
    // loads 3, interrupts and stops, so the final load of 4 is not reached. The second pause lasts
    // a line longer than the first because it meets the two-line count at another point.
    start_dma(1, {0x2001, 0x0201, 0x1002, 0x0202, 0x4001, 0x0203, 0x4030, 0x0204});
    std::string heard;
    for (; plus_bank[PLUS_BANK_DCSR] & DCSR_ENABLES; heard += char('0' + psg_table[2])) z80_sync(64);
    EXPECT_EQ(heard, "0"
                     "111122"
                     "1111122"
                     "33");
    EXPECT_EQ(z80_irq & 0x70, Z80_IRQ_DMA1);
}

TEST_F(Plus, ThePpiWaitsForADmaLoad) {
    show_empty_screen(TYPE_PLUS);
    sync_to(1, 0, 0);
    start_dma(0, {0x0201});
    sync_until([] { return psg_table[2]; });
    EXPECT_EQ(crtc_count_r0, 46 + 4);
    // The write has to wait until the DMA is done with the sound chip, and the 7 microseconds lost
    // also move the CRTC on.
    z80_send(0xF600, 0);
    EXPECT_EQ(z80_loss, 7);
    EXPECT_EQ(crtc_count_r0, 46 + 4 + 7);
}

TEST_F(Plus, ARasterLineWrittenDuringItsHsyncInterruptsAtOnce) {
    show_empty_screen(TYPE_PLUS);
    // HSYNC begins at column 46, so this is just inside it.
    sync_to(3, 2, 47);
    ASSERT_TRUE(crtc_status & CRTC_HSYNC);
    z80_irq = 0;
    z80_trap(0x6800, u8(crtc_line + 1));
    EXPECT_EQ(z80_irq, 0);
    z80_trap(0x6800, u8(crtc_line));
    EXPECT_EQ(z80_irq, Z80_IRQ_RASTER);
    z80_trap(0x6800, 0); // switching it off keeps what is pending
    EXPECT_EQ(z80_irq, Z80_IRQ_RASTER);

    // Before HSYNC the line waits for it.
    z80_irq = 0;
    sync_to(5, 2, 10);
    z80_trap(0x6800, u8(crtc_line));
    EXPECT_EQ(z80_irq, 0);
    EXPECT_EQ(sync_until([] { return z80_irq; }), 46 - 10 + 1); // it sees the CRTC a microsecond late
}

TEST_F(Plus, RequestsAreAcknowledgedInOrderOrKeptUntilCleared) {
    z80_trap(0x6805, 0);
    z80_irq = 0xF0;
    // One request goes at a time, 0xF0, 0x70, 0x60, 0x40, 0, the raster's first. The DMA flags
    // gather in the register as 0x10, 0x30 and 0x70, while the raster's 0x80 lasts only until the
    // next acknowledgement.
    for (const auto& [pending, flags] : {std::pair{0x70, 0x80}, {0x60, 0x10}, {0x40, 0x30}, {0x00, 0x70}}) {
        z80_irq_ack();
        EXPECT_EQ(z80_irq, pending);
        EXPECT_EQ(plus_bank[PLUS_BANK_DCSR], flags);
    }
    // With bit 0 set, an acknowledgement no longer drops the DMA requests; the program has to
    // clear them through 0x6C0F.
    z80_trap(0x6805, 1);
    z80_irq = 0x70;
    z80_irq_ack();
    z80_trap(0x6C0F, 0x26); // clears channel 1's request and stops channel 0
    EXPECT_EQ(z80_irq, Z80_IRQ_DMA2);

    // A new raster line withdraws the raster's request and no other.
    z80_irq |= Z80_IRQ_RASTER | Z80_IRQ_NMI;
    z80_trap(0x6800, 99);
    EXPECT_EQ(z80_irq, Z80_IRQ_DMA2 | Z80_IRQ_NMI);
}

} // namespace
