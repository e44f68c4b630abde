// The PPI, the PSG's ports, and the small devices: kanji ROM, printer and warm-start flag.
#include "machines/msx/ports.h"

#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
#include "devices/tape/deck.h"
#include "framework/framework.h"
#include "machines/msx/autorun.h"
#include "machines/msx/firmware.h"
#include "machines/msx/keyboard.h"
#include "machines/msx/optional_roms.h"
#include "machines/msx/sound.h"
#include "tests/machines/msx/msx.h"

namespace {

class Ports : public Msx {
protected:
    // Register 15 is written first because its bit 6 decides which joystick register 14 then
    // shows.
    static u8 psg_port_a(u8 port_b) {
        z80_send(0xA0, 15);
        z80_send(0xA1, port_b);
        z80_send(0xA0, 14);
        return z80_recv(0xA2);
    }
};

TEST_F(Ports, TheControlPortSetsAndClearsBitsOfPortC) {
    ASSERT_EQ(tape_create(folder.path("out.csw").c_str()), 0);
    z80_send(0xAA, 0x03);
    // With bit 7 clear, bits 1 to 3 name a bit of port C and bit 0 is its new value. 0x0F sets bit
    // 7 and 0x0B sets bit 5, which makes 0x03 into 0xA3.
    z80_send(0xAB, 0x0F);
    z80_send(0xAB, 0x0B);
    z80_send(0xAB, 0x90); // a mode, which leaves the ports alone
    EXPECT_EQ(z80_recv(0xAA), 0xA3);
    EXPECT_EQ(z80_recv(0xAB), 0x90);
    EXPECT_EQ(dac_voice, 10922);
    EXPECT_EQ(tape_output, 1);

    z80_send(0xAB, 0x0E);
    z80_send(0xAB, 0x0A);
    EXPECT_EQ(z80_recv(0xAA), 0x03);
    EXPECT_EQ(dac_voice, 0);
    EXPECT_EQ(tape_output, 0);
}

TEST_F(Ports, OnlyAnMsxWithoutMapperLacksTheMirrors) {
    power_on(TYPE_MSX);
    // Only the low half of the address counts, and 0xAC mirrors 0xA8 as long as there is a mapper.
    z80_send(0x12AC, 0xC0);
    EXPECT_EQ(z80_recv(0xAC), 0xC0);
    ram_setcfg(0);
    z80_send(0xAC, 0xF0);
    EXPECT_EQ(z80_recv(0xAC), 0xFF);
    // The value sent to the absent mirror must not have reached the real port.
    EXPECT_EQ(z80_recv(0xA8), 0xC0);
}

TEST_F(Ports, KeysAndJoystickReadAsZerosUnlessTheAutorunTypes) {
    constexpr u8 FIRST = 0x00, SECOND = 0x40;
    kbd_bit[8] = 0x01;
    z80_send(0xAA, 8);
    EXPECT_EQ(z80_recv(0xA9), 0xFE);

    joy_bit = JOY_LEFT | JOY_FIRE_3;
    session_kbjoy();
    // A pressed direction or button clears its bit: 0x3F without 0x04 for left and 0x10 for the
    // first button is 0x2B.
    EXPECT_EQ(psg_port_a(FIRST), 0x2B);
    EXPECT_EQ(psg_port_a(SECOND), 0x3F);
    joystick_bit = key2joy_flag = true;
    session_kbjoy();
    EXPECT_EQ(psg_port_a(FIRST), 0x3F);
    // With the buttons exchanged bit 5 falls instead of bit 4: 0x3F - 0x04 - 0x20 = 0x1B.
    EXPECT_EQ(psg_port_a(SECOND), 0x1B);

    autorun_s = "x";
    // The key and the stick are still held down; a waiting autorun text hides both.
    EXPECT_EQ(z80_recv(0xA9), 0xFF);
    EXPECT_EQ(psg_port_a(SECOND), 0x3F);
}

TEST_F(Ports, ThePsgAlsoShowsTheLayoutAndTheRunningTape) {
    // This region sets bit 6, which the region of the fixture's firmware leaves clear. Bit 7 is
    // the tape's and drops once the motor is off.
    mem_rom[BIOS_REGION] = 0xA1;
    tape_status = 1;
    EXPECT_EQ(psg_port_a(0), 0xFF);
    z80_send(0xAA, PIO_MOTOR_OFF);
    EXPECT_EQ(psg_port_a(0), 0x7F);
}

TEST_F(Ports, TheSecondPsgAnswersOnlyWhenInstalled) {
    // The absent chip comes first, while its table is still 0, so a write that slipped through
    // would show.
    for (const bool installed : {false, true}) {
        playcity_disabled = !installed;
        z80_send(0x10, 2);
        z80_send(0x11, 0x34);
        EXPECT_EQ(z80_recv(0x12), installed ? 0x34 : 0xFF);
        EXPECT_EQ(playcity_table[0][2], installed ? 0x34 : 0);
    }
}

TEST_F(Ports, AKanjiIsReadOverAndOverFromEitherHalf) {
    std::ranges::copy(random_bytes(kanji_rom.size()), kanji_rom.begin());
    const auto shows = [](u8 port, u32 half) {
        // Six bits of each byte count: 0xC2 gives 2 and 0x45 gives 5, so the character is 2 * 64 +
        // 5 = 133 and its 32 bytes begin at 4256 of the chosen half. Forty reads go past its end
        // and must start over.
        z80_send(port + 1, 0xC2);
        z80_send(port, 0x45);
        bool same = true;
        for (int i = 0; i < 40; ++i)
            same &= z80_recv(port + 1) == kanji_rom[half + (2 * 64 + 5) * 32 + i % 32];
        return same;
    };
    // A first byte of 0xFF means that the second half is not there. The character compared lies
    // further on, so this byte does not disturb it.
    kanji_rom[0x20000] = 0xFF;
    EXPECT_FALSE(shows(0xD8, 0)) << "the machine is not Japanese";
    power_on(TYPE_MSX2, 60);
    EXPECT_TRUE(shows(0xD8, 0));
    EXPECT_EQ(z80_recv(0xDB), 0xFF);
    kanji_rom[0x20000] = 0;
    EXPECT_TRUE(shows(0xDA, 0x20000));
}

TEST_F(Ports, ThePrinterTakesAByteAtEachRisingStrobe) {
    EXPECT_EQ(z80_recv(0x90), 0xFF);
    ASSERT_EQ(printer_create(folder.path("out.txt").c_str()), 0);
    EXPECT_EQ(z80_recv(0x90), 0xFD);
    const Bytes text = random_bytes(600);
    for (const u8 character : text) {
        z80_send(0x91, character);
        // Only the step from 0 to 1 prints. If the repeated 0xFF printed as well, the file would
        // hold every character twice.
        for (const u8 strobe : {0x00, 0xFF, 0xFF}) z80_send(0x90, strobe);
    }
    printer_close();
    EXPECT_EQ(read_file(folder.path("out.txt")), text);
}

TEST_F(Ports, FirmwareOfEitherMakeFindsAColdStartOnce) {
    // IN A,(0xF4); CPL or NOP; LD B,A; the same again; JR $
    for (const u8 between : {0x2F, 0x00}) {
        // The reset makes the start a cold one again for the second round.
        all_reset();
        start(Bytes{0xDB, 0xF4, between, 0x47, 0xDB, 0xF4, between, 0x18, 0xFE});
        run_frames(1);
        // The port has to suit the instruction that follows it. CPL needs 0xFF and then 0x7F to
        // arrive at 0x00 and 0x80, while NOP needs those two values themselves.
        EXPECT_EQ(z80_b(), 0x00);
        EXPECT_EQ(z80_a(), 0x80);
    }
}

} // namespace
