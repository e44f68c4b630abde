#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
#include "framework/audio/audio_output.h"
#include "framework/debugger/hardware_panel.h"
#include "machines/cpc/keyboard.h"
#include "machines/cpc/litegun.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/sound.h"
#include "tests/machines/cpc/chips.h"

namespace {

class Ports : public Chips {
protected:
    // The way that the firmware does it. A set bit is a pressed key.
    static u8 scan(int row) {
        const std::pair<u16, u8> writes[] = {{0xF700, 0x82}, {0xF400, 14},   {0xF600, 0xC0},
                                             {0xF600, 0x00}, {0xF700, 0x92}, {0xF600, 0x40 + row}};
        for (const auto& [port, value] : writes) z80_send(port, value);
        return ~z80_recv(0xF400);
    }
};

TEST_F(Ports, EachDeviceLooksAtItsOwnLinesOnly) {
    type_id = TYPE_6128;
    z80_send(0x3C00, 0x8C); // the CRTC, and not the Gate Array
    EXPECT_EQ(crtc_index, 12);
    EXPECT_EQ(gate_mcr, 0);
    z80_send(0x5600, 0x8D); // the Gate Array, the ROM select and the PPI's port C
    EXPECT_EQ(gate_mcr, 0x0D);
    EXPECT_EQ(gate_rom, 0x8D);
    EXPECT_EQ(z80_recv(0xF600), 0x8D);
    z80_send(0xF700, 0x09); // sets bit 4
    EXPECT_EQ(z80_recv(0xF600), 0x9D);
    EXPECT_EQ(z80_recv(0xB600), 0x9D & crtc_table_info());
    z80_send(0xF700, 0x82);
    EXPECT_EQ(z80_recv(0xF600), 0x00);
    EXPECT_EQ(z80_recv(0xF500), 0x5E);
    EXPECT_EQ(z80_recv(0xFB7E), 0x80); // the disc controller is ready for a command
    EXPECT_EQ(z80_recv(0xFEFE), 0xAB);
    EXPECT_EQ(z80_recv(0xFFFF), 0xFF);
}

TEST_F(Ports, TheKeyboardAndTheGunsAreReadThroughTheSoundChip) {
    show_empty_screen();
    kbd_bits[5] = 0x80;
    kbd_bits[9] = 0x84;
    EXPECT_EQ(scan(5), 0x80);
    EXPECT_EQ(scan(9), 0x84);

    session_maus_z = true;
    litegun = LITEGUN_GUNSTICK;
    for (const auto& [x, lines] :
         {std::pair{10, 0x92}, {100, 0x90}}) { // the grey border and the black screen
        session_maus_x = x;
        session_maus_y = SCREEN_TOP;
        sync_to(0, 0, 0);
        sync_to(5, 0, 0);
        EXPECT_EQ(scan(9), lines);
    }

    litegun = LITEGUN_WESTPHASER;
    EXPECT_EQ(scan(9), 0xA0);
    sync_to(5, 0, 20);
    EXPECT_EQ(scan(9), 0xA1);

    litegun = LITEGUN_TROJAN;
    session_maus_x = 376 + 2 * 16;
    session_maus_y = 260 - 3 * 16;
    EXPECT_EQ(scan(9), 0x90);
    EXPECT_EQ(crtc_table[R16_PEN_HIGH] * 256 + crtc_table[R17_PEN_LOW], 0x3000 + 7 * 40 + 21);
}

TEST_F(Ports, ThePlusImitatesThePpiWithoutItsDirectionsAndItsClearing) {
    for (const u8 model : {TYPE_6128, TYPE_PLUS}) {
        type_id = model;
        const bool plus = plus_fitted();
        z80_send(0xF600, 0x25);
        z80_send(0xF700, 0x80); // all three ports are outputs
        z80_send(0xF500, 0x42);
        EXPECT_EQ(z80_recv(0xF600), plus ? 0x25 : 0x00);
        EXPECT_EQ(z80_recv(0xF500), plus ? 0x5E : 0x42);

        kbd_bits[5] = 0x80;
        z80_send(0xF400, 14);
        z80_send(0xF600, 0xC5);
        EXPECT_EQ(z80_recv(0xF400), plus ? 0x7F : 14);
    }
}

TEST_F(Ports, ThePrinterTakesAByteAtEachRiseOfTheStrobe) {
    ASSERT_EQ(printer_create(folder.path("out.txt").c_str()), 0);
    for (const u8 value : {0x41, 0xC1, 0xC1, 0x42, 0xC2}) z80_send(0xEF00, value);
    all_reset(); // which lowers the strobe
    z80_send(0xEF00, 0xC3);
    printer_close();
    EXPECT_EQ(read_text(folder.path("out.txt")), "ABC");
}

TEST_F(Ports, ADigiblasterSampleSoundsFromTheMomentOfItsWrite) {
    show_empty_screen();
    psg_table_sendto(PSG_VOLUME_A, 0);
    dac_disabled = false;
    audio_filter = 0;
    run_frames(1);
    z80_sync(TICKS_PER_FRAME / 2);
    z80_send(0xEF00, 0x80);
    const Sound sound = listen(1);
    EXPECT_EQ(sound.left[430], 0);
    EXPECT_EQ(sound.left[450], PSG_FULL_SCALE);
    EXPECT_LT(listen(200).left.back(), PSG_FULL_SCALE / 20);
}

TEST_F(Ports, Period142SoundsAt439HertzOnTheLeftWhateverTheProcessorsSpeed) {
    for (const int shift : {0, 3}) {
        multi_set(shift);
        run_rom("tone.rom");
        sound_stereo_update();
        const Sound sound = listen(25);
        EXPECT_NEAR(sound_pitch(sound.left), 439.4, 1);
        EXPECT_EQ(sound_swing(sound.right), 0);
    }
}

TEST_F(Ports, ThePlayCitySoundsAnOctaveHigherAndItsTimerInterrupts) {
    run_rom("playcity.rom");
    sound_stereo_update();
    const u8 interrupts = result(0);
    EXPECT_NEAR(sound_pitch(listen(25).left), 878.9, 2);
    EXPECT_EQ(u8(result(0) - interrupts), 25);

    while (z80_pc != 0x66) z80_main(0);
    EXPECT_EQ(crtc_line, 240 + 100 - 312);

    playcity_disabled = true;
    run_rom("playcity.rom");
    EXPECT_EQ(result(0), 0);
    EXPECT_EQ(sound_swing(listen(5).left), 0);
}

// ---- The debugger

// Highlighted characters are in brackets.
std::string panel(int page) {
    debug_buffer = {};
    debug_info(page);
    std::string text;
    for (int row = 0; row < 15; ++row) {
        bool bright = false;
        for (const char cell : std::span(debug_buffer).subspan(row * DEBUG_COLUMNS + DEBUG_INFO_COLUMN, 30)) {
            if (bright != bool(cell & DEBUG_INVERSE)) text += (bright = !bright) ? '[' : ']';
            text += cell ? char(cell & ~DEBUG_INVERSE) : ' ';
        }
        text.erase(text.find_last_not_of(' ') + 1);
        text += '\n';
    }
    return text;
}

TEST_F(Ports, ThePanelsShowTheChips) {
    run_rom("plus.rom");
    sync_to(2, 7, 50);
    z80_irq = 0;
    EXPECT_EQ(panel(0), "GATE:\n"
                        "    140B0C1207070707\n"
                        "    0715070707070707\n"
                        "    [00] 2BPP 09:00:00\n"
                        "CRTC:      (512x312)\n"
                        "    3F282E8E2600191E\n"
                        "    000700003000[00]00\n"
                        "    02:29:F5:32 F904\n"
                        "    [07]:08:00:[05] 0041\n"
                        "PSG:\n"
                        "    [8E]0000000000003E\n"
                        "    0F00000000000000\n"
                        "    PIO: 00:00:00:82\n"
                        "DANDANATOR-\n"
                        "    00:00:00:20 ----\n");
    EXPECT_THAT(panel(1), testing::StartsWith("PLUS: M:18 D:80 I:00\n"
                                              "    SSSL:63 SCAN:017\n"
                                              "    SSSS:1000 PRI:96\n"
                                              "    SSCR:04 IVR:01 *\n"
                                              "DMA0- 900A:000.00/00\n"
                                              "DMA1- 0000:000.00/00\n"
                                              "DMA2- 0000:000.00/00\n"
                                              "064,014:[9]  074,01C:[F]\n"
                                              "000,000:0  000,000:0\n"));
}

TEST_F(Ports, TheGraphicsViewFollowsTheMode) {
    show_empty_screen();
    z80_poke(0xFFFF, u8(~0b11001001));
    const std::array<Pixel, 4> modes[] = {
        {GREEN, GREEN, BLUE, BLUE}, {GREEN, WHITE, BLACK, RED}, {WHITE, BLACK, 0xC0C0C0, 0x404040}};
    for (int mode = 0; mode < 3; ++mode) {
        z80_send(0x7F00, u8(0x88 + mode));
        std::array<Pixel, 4> pixels;
        EXPECT_EQ(grafx_show(pixels.data(), 4, 1, 0xFFFF, 1), 0);
        EXPECT_EQ(pixels, modes[mode]);
    }
}

} // namespace
