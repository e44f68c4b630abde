// The decoding of the ports, the PPI, the keyboard, the light guns and the printer.
#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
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

} // namespace
