// The firmware, the opening of files and the KERNAL's traps: with the free firmware where that will do,
// and otherwise with tests/programs/c64/small_kernal.asm.
#include "machines/c64/autorun.h"

#include <bit>

#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/input.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/d64.h"
#include "machines/c64/kernal.h"
#include "machines/c64/tape.h"
#include "machines/c64/vicii.h"
#include "tests/machines/c64/commodore.h"
#include "tests/machines/c64/media.h"

namespace {

using testing::HasSubstr;

constexpr int SCREEN = 0x0400, RED = 2;

// A program in the KERNAL's own tape format: a header and the bytes, each recorded twice.
Bytes standard_tape(ByteView program) {
    constexpr u8 SHORT = 0x30, MEDIUM = 0x42, LONG = 0x56;
    Bytes pulses;
    // A bit is a pair of pulses whose order carries the value: medium then short for 1, short then
    // medium for 0.
    const auto put_bit = [&](bool bit) { append(pulses, bit ? Bytes{MEDIUM, SHORT} : Bytes{SHORT, MEDIUM}); };
    const auto put_byte = [&](u8 byte) {
        append(pulses, Bytes{LONG, MEDIUM});
        for (int bit = 0; bit < 8; ++bit) put_bit(byte >> bit & 1);
        // The ninth bit makes the number of ones odd: 0x03 has two, so it gets a 1, and 0x07 has
        // three, so it gets a 0.
        put_bit(std::popcount(byte) % 2 == 0);
    };
    const auto put_block = [&](ByteView block) {
        for (const bool first : {true, false}) {
            append(pulses, Bytes(first ? 9000 : 80, SHORT));
            // The countdown tells the copies apart: 0x89 to 0x81 leads the first, and 9 to 1 the
            // repeat.
            for (u8 count = 9; count > 0; --count) put_byte(first ? count + 0x80 : count);
            u8 check = 0;
            for (const u8 byte : block) {
                put_byte(byte);
                check ^= byte;
            }
            put_byte(check);
            append(pulses, Bytes{LONG, SHORT});
        }
    };
    Bytes header(192, ' ');
    header[0] = 1;
    mputii(header, 1, mgetii(program));
    // The end address is one past the last byte. The file's two address bytes are not loaded, so
    // 102 bytes for 0x0801 end at 0x0801 + 102 - 2 = 0x0865.
    mputii(header, 3, u32(mgetii(program) + program.size() - 2));
    put_block(header);
    put_block(program.subspan(2));
    append(pulses, Bytes(1000, SHORT));
    return tap_file(1, pulses);
}

// Each file is opened under the same name, so a second open() overwrites the first file on disk.
// Tests that need two files at once must write the other themselves.
class Opening : public Commodore {
protected:
    void power_on(const Bytes& firmware) {
        folder.write("c64en.rom", firmware);
        ASSERT_EQ(bios_reload(), 0);
        all_reset();
    }

    int open(const Bytes& file, bool autorun = true) {
        return any_load(folder.write("file", file).c_str(), autorun);
    }

    static std::string screen_text() {
        std::string text;
        // Screen codes below 32 lie 64 under their ASCII letters, so 18 becomes 'R'; those from 32
        // to 63 match ASCII already.
        for (const u8 code : ByteView(mem_ram).subspan(SCREEN, 1000))
            text += char(code < ' ' ? code + '@' : code);
        return text;
    }

    const Bytes program = read_file(program_path("c64/colours.prg"));
};

TEST_F(Opening, TheFreeFirmwareGetsReadyAndRunsAProgram) {
    power_on(free_firmware());
    run_frames(100);
    EXPECT_THAT(screen_text(), HasSubstr("READY."));

    ASSERT_EQ(open(program, false), 0);
    run_frames(100);
    EXPECT_NE(vicii_table[VICII_BORDER] & 15, RED);
    // The first BASIC line has its link at 0x0801, its number at 0x0803 and its first token at
    // 0x0805, where 0x9E is SYS.
    EXPECT_EQ(mem_ram[0x0805], 0x9E) << "it should be there all the same";

    ASSERT_EQ(open(program), 0);
    run_frames(100);
    EXPECT_EQ(vicii_table[VICII_BORDER] & 15, RED) << screen_text();
    EXPECT_EQ(disc_disabled, DISC_DISABLED_AUTORUN);
}

TEST_F(Opening, TheFreeFirmwareLoadsATape) {
    power_on(free_firmware());
    ASSERT_EQ(open(standard_tape(program)), 0);
    autorun_start(AUTORUN_TAPE, "LOAD\"\",1\r"); // its plain LOAD means the disc
    run_frames(1500);
    EXPECT_TRUE(std::equal(program.begin() + 2, program.end(), &mem_ram[0x0801])) << screen_text();
}

TEST_F(Opening, RejectedFirmwareGivesWayToTheDefault) {
    const Bytes standard = free_firmware();
    power_on(standard);
    Bytes other = standard;
    // One changed byte is enough to tell from mem_rom which of the two firmwares is in place.
    ++other[100];
    Bytes bad_letter = other;
    ++bad_letter[0x4000 + 0xC08 + 207];

    for (const Bytes& rejected : {bad_letter, joined({other, Bytes(4 * KB)}), Bytes(100, 'x')}) {
        // The previous round left a rejected file under this name and the default firmware in
        // memory, so each round has to put the accepted one back first.
        ASSERT_EQ(open(other), 0);
        EXPECT_EQ(bios_reload(), 0);
        EXPECT_EQ(mem_rom[100], other[100]);
        EXPECT_NE(open(rejected), 0);
        EXPECT_TRUE(std::ranges::equal(mem_rom, standard));
    }
    // A rejected file does not clear the chosen path, although the default firmware is what runs.
    EXPECT_EQ(bios_path.view(), folder.path("file"));
}

class Traps : public Opening {
protected:
    static constexpr u16 PAUSE = 0xE4E2, LOAD = 0xF539, AWAIT_PLAY = 0xF82E;

    Traps() { power_on(joined({read_file(program_path("c64/small_kernal.bin")), Bytes(12 * KB)})); }

    // Whether the routine returns within a few frames.
    static bool call(u16 routine) {
        // JSR to the routine, then a JMP at ORIGIN + 3 to itself, so a routine that returns leaves
        // the program counter there for good. The jump's low byte is a plain 3, which needs ORIGIN
        // to start a page.
        start(Bytes{0x20, u8(routine), u8(routine >> 8), 0x4C, 0x03, ORIGIN >> 8});
        poke(1, 0x37);
        run_frames(3);
        return m6510_pc == ORIGIN + 3;
    }

    // What the KERNAL has had as its input.
    static std::string input() {
        run_frames(5);
        return reinterpret_cast<const char*>(&mem_ram[SCREEN]);
    }

    // Returns the status byte.
    static int load(std::string_view name, bool verify = false) {
        // These are the KERNAL's own variables: the name's address at 0xBB, its length at 0xB7,
        // the verify flag at 0x93 and the status at 0x90.
        std::ranges::copy(name, &mem_ram[0x0200]);
        mputii(mem_ram, 0xBB, 0x0200);
        mem_ram[0xB7] = u8(name.size());
        mem_ram[0x93] = verify;
        EXPECT_TRUE(call(LOAD));
        return mem_ram[0x90];
    }

    static Bytes t64_header(std::string_view signature, u8 capacity, u8 in_use) {
        Bytes header = joined({as_bytes(signature)});
        header.resize(0x40);
        header[0x21] = 1;
        header[0x22] = capacity;
        header[0x24] = in_use;
        return header;
    }

    static Bytes t64_entry(u8 type, u16 start, u16 end, u32 offset, std::string name) {
        name.resize(16, ' ');
        // An entry takes 32 bytes after a header of 64, so the data behind four entries starts at
        // 0x40 + 4 x 0x20 = 0xC0, and behind one at 0x60. The offsets the tests pass must agree
        // with that.
        return joined({Bytes{type, 0x82}, long_word(start | u32(end) << 16), Bytes(2), long_word(offset),
                       Bytes(4), as_bytes(name)});
    }
};

TEST_F(Traps, TheBoostCutsTheMemoryTestShort) {
    run_frames(2);
    EXPECT_EQ(mem_ram[2], 1);
    power_boost = false;
    // The memory test belongs to the start-up, so the setting shows only after another reset.
    all_reset();
    run_frames(2);
    EXPECT_EQ(mem_ram[2], 0xA0 - 4);
}

TEST_F(Traps, PlayIsPressedAndThePauseSkippedOnlyWhenAllowed) {
    EXPECT_FALSE(call(AWAIT_PLAY));
    ASSERT_EQ(open(tap_file(1, Bytes(100, 50)), false), 0);
    power_boost = false;
    EXPECT_FALSE(call(AWAIT_PLAY));
    power_boost = true;
    EXPECT_TRUE(call(AWAIT_PLAY));

    EXPECT_TRUE(call(PAUSE));
    // Either setting is enough to skip the pause, so it runs in full only with both off.
    tape_skipload = false;
    EXPECT_FALSE(call(PAUSE));
    tape_fastload = true;
    EXPECT_TRUE(call(PAUSE));
    EXPECT_FALSE(call(LOAD)) << "only an archive is loaded by the trap";
}

TEST_F(Traps, EachMediumGetsItsCommands) {
    // The cartridge goes in first to show that opening a tape takes it out again.
    ASSERT_EQ(open(crt_file(0, 0, 1, 1)), 0);
    ASSERT_EQ(open(tap_file(1, Bytes(10000, 50))), 0);
    EXPECT_EQ(disc_disabled, DISC_DISABLED_AUTORUN);
    EXPECT_EQ(input(), "LOAD\rRUN\r");
    EXPECT_TRUE(tape_enabled && !disc_disabled && !cart_inserted());

    ASSERT_EQ(disc_create(folder.path("blank.d64").c_str()), 0);
    // Opening a disc turns the drive back on even where the user had turned it off.
    disc_disabled = DISC_DISABLED_USER;
    ASSERT_EQ(any_load(folder.path("blank.d64").c_str(), true), 0);
    EXPECT_EQ(input(), "LOAD\"*\",8,1\rRUN\r");
    EXPECT_TRUE(disc_loaded(0) && !disc_disabled && !disc_canwrite[0] && !tape_enabled);
    EXPECT_EQ(autorun_m, AUTORUN_IDLE);
    EXPECT_EQ(autorun_path.view(), folder.path("blank.d64"));
}

TEST_F(Traps, AProgramThatStartsItselfGetsTheKeyboardAndItsFiles) {
    const auto space_is_seen = [] {
        kbd_bit[7] = 0x10;
        session_kbjoy();
        kbd_bit[7] = 0;
        return kbd_bits[7] != 0;
    };
    // Each call of CHRIN takes one character. After 'L' the keyboard is still withheld; the
    // carriage return ends the first line and gives it back, with "RUN" still waiting.
    autorun_start(AUTORUN_DISC, "L\rRUN\r");
    ASSERT_TRUE(call(KERNAL_CHRIN));
    EXPECT_FALSE(space_is_seen());
    ASSERT_TRUE(call(KERNAL_CHRIN));
    EXPECT_TRUE(space_is_seen());

    mputii(mem_ram, 0x0324, 0xF8D0); // the input routine just returns
    // Input from device 8 is a program reading its own file, so the waiting 'R' must not be handed
    // to it, and the rest of the commands is dropped.
    mem_ram[KERNAL_INPUT_DEVICE] = 8;
    ASSERT_TRUE(call(KERNAL_CHRIN));
    EXPECT_NE(m6510_a, 'R');
    EXPECT_EQ(autorun_m, AUTORUN_IDLE);
}

TEST_F(Traps, AProgramIsPlacedAsLoadWould) {
    const auto expect_end = [](u16 end) {
        EXPECT_EQ(input(), "RUN\r");
        for (const int pointer : {0x2D, 0x2F, 0x31, 0xAC, 0xAE}) EXPECT_EQ(mgetii(mem_ram, pointer), end);
    };
    ASSERT_EQ(open(joined({Bytes{1, 8}, Bytes(70000, 9)})), 0);
    expect_end(0xFFFA);
    // The low byte, 9, is the last one loaded, at 0xFFF9; the high byte at 0xFFFA is not from the
    // file. The load stops short of the processor's vectors.
    EXPECT_EQ(mgetii(mem_ram, 0xFFF9), 0xFF09);

    ASSERT_EQ(open(program), 0);
    // The file is still needed after open() returns. Without it the program is empty and ends two
    // bytes past 0x0801.
    std::filesystem::remove(folder.path("file"));
    expect_end(0x0803);
}

TEST_F(Traps, NoneSpringsWhileACartridgeShows) {
    ASSERT_EQ(open(crt_file(0, 0, 1, 1)), 0);
    autorun_start(AUTORUN_DISC, "LIST\r");
    EXPECT_EQ(input(), "");
    EXPECT_EQ(autorun_m, AUTORUN_IDLE);
    // The full count of 156 shows that the memory test was not cut short either, although the
    // boost is on.
    EXPECT_EQ(mem_ram[2], 0xA0 - 4);
}

TEST_F(Traps, AnArchiveServesItsEntriesByNameOrInTurn) {
    const Bytes data = random_bytes(5000);
    // FIRST takes 0x1FA0 - 0x1000 = 4000 bytes, and the second GAME starts right behind them. Only
    // 1000 of the 5000 bytes are left for it, though it claims 4096.
    ASSERT_EQ(open(joined(
                  {t64_header("C64 tape image file", 4, 4), t64_entry(1, 0x1000, 0x1FA0, 0xC0, "FIRST"),
                   t64_entry(3, 0x3000, 0x3010, 0xC0, "GAME"), t64_entry(1, 0x0001, 0x0100, 0xC0, "LOW\x01"),
                   t64_entry(1, 0xD000, 0xE000, 0xC0 + 4000, "GAME"), data})),
              0);
    EXPECT_EQ(input(), "LOAD\rRUN\r");
    tape_toggle_play();
    EXPECT_FALSE(tape_enabled);
    EXPECT_EQ(tape_catalog(session_scratch), 0);
    EXPECT_STREQ(session_scratch.data(), "0000000000 -- PROGRAM 'FIRST', 4000 bytes");

    // Status 4 is given for part of a name, for the entry that starts at 0x0001, and for a name
    // padded beyond an entry's sixteen characters.
    for (const char* name : {"GAM", "LOW\x01", "GAME             "}) EXPECT_EQ(load(name), 4) << name;
    EXPECT_EQ(load("GAME", true), 4);

    // By name, the GAME of type 3 is passed over for the later one of type 1; loading in turn does
    // serve it, as the end of 0x3010 below shows.
    EXPECT_EQ(load("GAME"), 0) << "though the file ends before the entry does";
    EXPECT_TRUE(std::equal(data.begin() + 4000, data.end(), &mem_ram[0xD000]));
    EXPECT_EQ(m6510_y << 8 | m6510_x, 0xE000);

    // GAME was the last entry, so the next in turn is the first again.
    EXPECT_EQ(load(""), 0);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 4000, &mem_ram[0x1000]));
    EXPECT_EQ(load("*"), 0);
    EXPECT_EQ(mgetii(mem_ram, 0xAE), 0x3010);
    // Entries count from 0, so this is the fourth.
    tape_select(3);
    EXPECT_EQ(load("*"), 0);
    EXPECT_EQ(mgetii(mem_ram, 0xAE), 0xE000);
}

TEST_F(Traps, AnArchivesDirectoryIsCheckedOrRepaired) {
    const Bytes rest = joined({t64_entry(1, 0x1000, 0xC3C6, 0x60, "ONLY"), Bytes(3000, 7)});
    // A directory of 63 entries would end at 0x40 + 63 x 0x20 = 0x820, far beyond the entry's data
    // at 0x60. A count of 0 in use is refused here, yet accepted below under the other signature.
    for (const Bytes& header : {t64_header("C64 tape image", 1, 0), t64_header("C64 tape image", 1, 2),
                                t64_header("C64 tape image", 63, 1), t64_header("C64S tape file", 2, 2)})
        EXPECT_NE(open(joined({header, rest})), 0);

    ASSERT_EQ(open(joined({t64_header("C64S tape file", 1, 0), rest})), 0);
    EXPECT_EQ(load("ONLY"), 0);
    // The entry claims to end at 0xC3C6, but the end comes from the 3000 bytes the file holds:
    // 0x1BB8.
    EXPECT_EQ(mgetii(mem_ram, 0xAE), 0x1000 + 3000);
}

} // namespace
