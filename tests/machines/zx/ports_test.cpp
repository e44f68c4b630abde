// The ports: paging, keyboard, joysticks, the floating bus and the printers.
#include <SDL_scancode.h>

#include <algorithm>

#include "devices/fdc765/fdc765.h"
#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
#include "framework/framework.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/raster.h"
#include "machines/zx/sound.h"
#include "tests/machines/zx/spectrum.h"

namespace {

class Ports : public Spectrum {
protected:
    // What the four pages show: a RAM bank's digit, a ROM slot's letter, or "." for nothing.
    static std::string memory_map() {
        // An offset inside a 16K bank, so page 2 is looked at through address 0x8123.
        constexpr int MARK = 0x123;
        for (int bank = 0; bank < RAM_BANKS; ++bank) ram_bank(bank)[MARK] = u8('0' + bank);
        for (int slot = 0; slot < ROM_SLOTS; ++slot) rom_slot(slot)[MARK] = u8('a' + slot);
        std::string map;
        for (int page = 0; page < Z80_PAGES; ++page) {
            const u16 address = u16(page * BANK_SIZE + MARK);
            const u8 mark = z80_peek(address);
            z80_poke(address, 0);
            // Digits sort below the ROM letters and below 0xFF, the value of an empty page, so
            // this comparison picks out RAM.
            EXPECT_EQ(z80_peek(address) == 0, mark <= '7') << "only RAM takes a write";
            // The mark is put back because one bank may show in two pages, and the second would
            // otherwise read 0.
            z80_poke(address, mark);
            map += mark == 0xFF ? '.' : char(mark);
        }
        return map;
    }

    // The keys that the ports show as held, by their rows' labels.
    static std::string keys_held() {
        // Eight rows of five, lowest bit first; ^ is Caps Shift, $ is Symbol Shift and the line
        // feed is Enter. Key 7 is bit 2 of row 1, read through port 0xFDFE, and gives D.
        constexpr std::string_view LABELS = "^ZXCVASDFGQWERT1234509876POIUY\nLKJH $MNB";
        // Carries the host's keys and joystick over into the rows that the ports read; without it
        // the test would see an older state.
        session_kbjoy();
        std::string keys;
        for (int key = 0; key < 40; ++key)
            if (!(z80_recv(u16(0xFFFE ^ 0x100 << key / 5)) & 1 << key % 5)) keys += LABELS[key];
        return keys;
    }

    // Moves by one T-state at a time, as a larger step could jump over the exact time.
    static void run_to(int frame_time) {
        while (ula_frame_time() != frame_time) z80_sync(1);
    }
};

// In 0x16 sent to 0x7FFD, bit 4 picks the ROM and the low three bits bank 6, hence "d526". Bit 5
// in 0x21 locks the paging, so the 0x12 after it changes nothing, and on a Plus3 it locks 0x1FFD
// as well. An odd value at 0x1FFD fills all four pages with RAM.
TEST_F(Ports, PagingBuildsTheMemoryMap) {
    const struct {
        u8 model;
        std::vector<std::pair<u16, u8>> writes;
        const char* map;
    } cases[] = {
        {TYPE_48K, {{0x7FFD, 0x03}}, "d520"},
        {TYPE_128K, {}, "c520"},
        {TYPE_128K, {{0x7FFD, 0x16}}, "d526"},
        {TYPE_128K, {{0x0001, 0x03}}, "c523"}, // only A15 and A1 count
        {TYPE_128K, {{0x7FFD, 0x21}, {0x7FFD, 0x12}}, "c521"},
        {TYPE_PLUS3, {{0x7FFD, 0x10}}, "b520"},
        {TYPE_PLUS3, {{0x7FFD, 0x17}, {0x1FFD, 0x04}}, "d527"},
        {TYPE_PLUS3, {{0x2FFD, 0x03}}, "a520"},
        {TYPE_PLUS3, {{0x1FFD, 0x01}}, "0123"},
        {TYPE_PLUS3, {{0x1FFD, 0x03}}, "4567"},
        {TYPE_PLUS3, {{0x1FFD, 0x05}}, "4563"},
        {TYPE_PLUS3, {{0x1FFD, 0x07}}, "4763"},
        {TYPE_PLUS3, {{0x7FFD, 0x20}, {0x1FFD, 0x01}}, "a520"},
    };
    for (const auto& test : cases) {
        power_on(test.model);
        for (const auto& [port, value] : test.writes) z80_send(port, value);
        EXPECT_EQ(memory_map(), test.map);
    }

    // The reduction to 16K may stay set on a 128K without effect; on the 48K it empties the two
    // upper pages.
    ula_sixteen = true;
    power_on(TYPE_128K);
    EXPECT_EQ(memory_map(), "c520");
    power_on(TYPE_48K);
    EXPECT_EQ(memory_map(), "d5..");
}

TEST_F(Ports, SeveralDevicesMayAnswerOnePort) {
    // A0 is low, which the ULA answers to, and so are A15 and A1, which the paging answers to.
    z80_send(0x7FFC, 0x03);
    EXPECT_EQ(ula_v1, 0x03);
    EXPECT_EQ(ula_v2, 0x03);
}

TEST_F(Ports, ThePlus3ReachesItsDiscController) {
    constexpr u8 READY = 0x80, SENSE_DRIVE = 0x04, BUSY = 0x10;
    power_on(TYPE_PLUS3);
    z80_send(0x1FFD, PLUS3_MOTOR);
    EXPECT_TRUE(disc_motor);
    EXPECT_EQ(z80_recv(0x2FFD) & (READY | BUSY), READY);
    z80_send(0x3FFD, SENSE_DRIVE);
    // The command waits for its parameter, the drive's number, and the controller is busy until
    // then. The low two bits of the result repeat that number.
    EXPECT_EQ(z80_recv(0x2FFD) & BUSY, BUSY);
    z80_send(0x3FFD, 1);
    EXPECT_EQ(z80_recv(0x3FFD) & 3, 1);
    disc_disabled = DISC_DISABLED_USER;
    EXPECT_EQ(z80_recv(0x2FFD), 0xFF);
}

TEST_F(Ports, HostKeysPressTheirShiftsToo) {
    const std::pair<SDL_Scancode, const char*> keys[] = {
        {SDL_SCANCODE_G, "G"},       {SDL_SCANCODE_KP_6, "6"},       {SDL_SCANCODE_RCTRL, "$"},
        {SDL_SCANCODE_TAB, "^1"},    {SDL_SCANCODE_BACKSPACE, "^0"}, {SDL_SCANCODE_UP, "^7"},
        {SDL_SCANCODE_ESCAPE, "^ "}, {SDL_SCANCODE_SLASH, "V$"},     {SDL_SCANCODE_COMMA, "$N"},
    };
    for (const auto& [scancode, expected] : keys) {
        // The key has to be in the table, as the result of the search is used unchecked.
        const u8 code = std::ranges::find(kbd_map_xlt, scancode, &KeyBinding::scancode)->code;
        kbd_bit = {};
        // One bit for each code, eight to a byte: code 19 would be bit 3 of byte 2.
        kbd_bit[code / 8] = u8(1 << code % 8);
        // Keys are listed in the order of the rows, not of pressing, so a slash gives "V$" but a
        // comma "$N".
        EXPECT_EQ(keys_held(), expected);
    }
    // The comma is still held: Symbol Shift is bit 1 and N bit 3 of their row, together 0x0A.
    EXPECT_EQ(z80_recv(0x00FE) & 0x1F, 0x1F ^ 0x0A); // all rows at once
}

TEST_F(Ports, EachJoystickHasItsKeys) {
    const std::pair<JoystickType, std::string> joysticks[] = {
        {JOYSTICK_SINCLAIR_1, "98670"},
        {JOYSTICK_SINCLAIR_2, "43125"},
        {JOYSTICK_CURSOR, "76580"},
        {JOYSTICK_QAOP, "QAOP "},
    };
    // In the same order as the key strings above: up, down, left, right, fire.
    constexpr u8 KEMPSTON_BITS[] = {0x08, 0x04, 0x02, 0x01, 0x10};
    for (int direction = 0; direction < 5; ++direction) {
        joy_bit = u8(1 << direction);
        for (const auto& [joystick, keys] : joysticks) {
            joy1_type = joystick;
            EXPECT_EQ(keys_held(), keys.substr(direction, 1));
        }
        joy1_type = JOYSTICK_KEMPSTON;
        EXPECT_EQ(keys_held(), "");
        EXPECT_EQ(z80_recv(0x001F), KEMPSTON_BITS[direction]);
    }
}

TEST_F(Ports, TheGunstickSeesLightOnlyWithTheTriggerHeld) {
    litegun = true;
    // The middle byte decides, and 0x40 is just enough. At 0x3F the light is not seen, even with
    // the other two bytes full.
    video_litegun = 0x004000;
    EXPECT_EQ(z80_recv(0x001F), 0);
    session_maus_z = true;
    // 0x10 is the trigger and 0x04 the light; on the keyboard the same two are 0 and 8.
    EXPECT_EQ(z80_recv(0x001F), 0x14);
    EXPECT_EQ(keys_held(), "08");
    video_litegun = 0xFF3FFF;
    EXPECT_EQ(z80_recv(0x001F), 0x10);
}

TEST_F(Ports, TheEarBitEchoesTheOutputsByTheBoardsIssue) {
    const struct {
        u8 model, issue, output;
        bool high;
    } cases[] = {
        {TYPE_48K, ULA_ISSUE_3, ULA_SPEAKER, true},   {TYPE_48K, ULA_ISSUE_3, ULA_MIC, false},
        {TYPE_48K, ULA_ISSUE_2, ULA_MIC, true},       {TYPE_48K, ULA_ISSUE_2, 0, false},
        {TYPE_128K, ULA_ISSUE_3, ULA_SPEAKER, false},
    };
    for (const auto& test : cases) {
        power_on(test.model);
        ula_v1_issue = test.issue;
        z80_send(0xFE, test.output);
        z80_sync(228);
        // The port's high byte selects no row of keys, so only bit 6, the ear bit, can differ:
        // 0xFF without 0x40 is 0xBF.
        EXPECT_EQ(z80_recv(0xFFFE), test.high ? 0xFF : 0xBF);
    }
}

TEST_F(Ports, TheFloatingBusCarriesWhatTheUlaFetches) {
    power_on(TYPE_48K);
    run_frames(1);
    // Each byte tells its own address: 0x4001 holds 0x41 and 0x5801 holds 0x59. The reads below
    // thus show bitmap and attribute taking turns, then a pause of the bus.
    for (const u16 address : {0x4000, 0x4001, 0x5800, 0x5801}) z80_poke(address, u8(address >> 8 | address));
    run_to(14335);
    Bytes seen;
    for (int time = 0; time < 7; ++time, z80_sync(1)) seen.push_back(z80_recv(0x00FF));
    EXPECT_THAT(seen, testing::ElementsAre(0xFF, 0x40, 0x58, 0x41, 0x59, 0xFF, 0xFF));
    EXPECT_EQ(z80_recv(0x40FF), 0x58);

    power_on(TYPE_PLUS3);
    run_frames(2);
    z80_poke(0x581F, 0x46);
    run_to(63 * 228 + 150); // behind the first line's paper
    EXPECT_EQ(z80_recv(0x00FF), 0xFF);
    // A Plus3 shows the last byte fetched at this port instead, with bit 0 set: 0x46 becomes 0x47.
    // 0x581F is the attribute of the first row's last column.
    EXPECT_EQ(z80_recv(0x0FFD), 0x47);
}

TEST_F(Ports, EachModelPrintsThroughItsOwnSocket) {
    const struct {
        u8 model;
        u16 entry;
        const char* text;
    } printers[] = {{TYPE_48K, 0, "# ##\n"}, {TYPE_128K, 2, "ZX"}, {TYPE_PLUS3, 4, "ZX"}};
    const std::string path = folder.path("printer.txt");
    for (const auto& [model, entry, text] : printers) {
        power_on(model);
        z80_send(0xFFFD, PSG_PORT_A);
        z80_send(0xBFFD, 0xFF); // the serial port's lines at rest
        start("printers.bin");
        // The program has one entry for each kind of printer, and this moves on from the first to
        // the model's own.
        z80_pc += entry;
        run_frames(2); // the program waits for a printer
        ASSERT_EQ(printer_create(path.c_str()), 0);
        run_frames(2);
        // Closed before the text is read, so that everything printed is in the file.
        printer_close();
        EXPECT_EQ(read_text(path), text);
    }
}

TEST_F(Ports, RandomAccessesLeaveAMachineThatStillBoots) {
    dac_disabled = playcity_disabled = ula_snow_disabled = false;
    chromatrons = true;
    for (const u8 model : {TYPE_48K, TYPE_128K, TYPE_PLUS3}) {
        // The seed depends on the model alone, so a failure can be repeated. Four bytes make one
        // access, 20000 in all: two for the port, one for the value, and one for both the TR-DOS
        // mapping and the time that passes.
        const Bytes dice = random_bytes(80000, model + 1);
        power_on(model);
        for (std::size_t index = 0; index < dice.size(); index += 4) {
            const u16 port = u16(dice[index] << 8 | dice[index + 1]);
            trdos_mapped = dice[index + 3] & 1;
            // The lock bit is masked out, as one such write would freeze the paging for the rest
            // of the run.
            z80_send(port, dice[index + 2] & ~PAGING_LOCK);
            z80_recv(port);
            z80_sync(dice[index + 3]);
            if (session_signal) run_frames(1);
        }
    }
    // The random writes may have left anything in memory and devices, so a clean start here shows
    // that powering on resets enough of it.
    boot(TYPE_48K);
    type("print 2*21\n");
    EXPECT_THAT(screen_text(), testing::StartsWith("42\n"));
}

} // namespace
