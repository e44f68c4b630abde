// Opening any file, and the traps in the firmware: the autorun's typing and the short cuts at power-up.
#include "machines/msx/autorun.h"

#include "devices/tape/deck.h"
#include "framework/helpers/byte_reader.h"
#include "framework/state.h"
#include "framework/video/video_table.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/disc.h"
#include "tests/machines/msx/msx.h"

namespace {

class Autorun : public Msx {
protected:
    int open(const std::string& path, bool autorun = true) { return any_load(path.c_str(), autorun); }

    // The name is the part that matters to the tests, since the typed command is chosen by a tag
    // such as [CLOAD] in it; the contents only have to be recognised as a tape.
    std::string make_tape(std::string_view name) {
        return folder.write(name, "\x1F\xA6\xDE\xBA\xCC\x13\x7D\x74 some data");
    }
    std::string make_disc() { return folder.write("a.dsk", Bytes(720 * KB)); }
    std::string make_cartridge(std::string_view name = "a.rom") {
        return folder.write(name, read_file(program_path("msx/hello.rom")));
    }

    // A reset puts the pattern of power-on back.
    static void mark() { mem_ram[0] = 1; }
    // Means something only after mark(): the pattern of power-on has 0 in the first byte, so
    // without the 1 from mark() this would be true before a reset.
    static bool was_reset() { return mem_ram[0] == 0; }
};

TEST_F(Autorun, ATapeGetsTheCommandThatItsNameAsksFor) {
    power_on(msx_own_firmware(TYPE_MSX2, 50, "typist.rom"));
    const std::pair<const char*, std::string> cases[] = {
        {"game [CLOAD].cas", "cload\rrun\r"},
        {"game [bload].cas", "bload\"cas:\",r\r"},
        {"game.cas", "run\"cas:\"\r"},
    };
    // A cartridge goes in first in each round, so that finding it gone shows that the tape took it
    // out. The drives stay off until the typing is over.
    for (const auto& [name, command] : cases) {
        ASSERT_EQ(open(make_cartridge()), 0);
        ASSERT_EQ(open(make_tape(name)), 0);
        EXPECT_FALSE(cart_inserted());
        EXPECT_EQ(disc_disabled, DISC_DISABLED_AUTORUN);
        EXPECT_EQ(autorun_path.view(), folder.path(name));

        run_frames(2);
        // One byte more than the command is compared, so that a key too many would show:
        // "cload\rrun\r" has 10 characters, and the eleventh byte must still be 0.
        EXPECT_EQ(as_text(ByteView(mem_ram).subspan(0xC000, command.size() + 1)), command + '\0');
        EXPECT_FALSE(autorun_is_typing());
        EXPECT_EQ(disc_disabled, 0);
    }
}

TEST_F(Autorun, AnotherFileEndsTheTypingAndGivesTheDrivesBack) {
    open(make_tape("a.cas"));
    // No frame has run since the tape was opened, so its command is still waiting. Even a file
    // that is refused, with 1 as the result, must cancel it.
    EXPECT_EQ(open(folder.write("a.txt", "nothing that a loader knows")), 1);
    EXPECT_FALSE(autorun_is_typing());
    EXPECT_EQ(disc_disabled, 0);
}

TEST_F(Autorun, WithoutItDiscsAndTapesAreOnlyInserted) {
    open(make_cartridge());
    disc_disabled = DISC_DISABLED_USER;
    mark();
    EXPECT_EQ(open(make_tape("a.cas"), false), 0);
    EXPECT_EQ(open(make_disc(), false), 0);
    EXPECT_TRUE(tape_is_playing() && diskette_present(0) && cart_inserted());
    EXPECT_FALSE(was_reset() || autorun_is_typing());

    EXPECT_EQ(open(make_disc()), 0);
    EXPECT_TRUE(was_reset());
    EXPECT_FALSE(cart_inserted() || disc_disabled || diskette_canwrite[0]);
}

TEST_F(Autorun, PalettesAndPatchesChangeTheRunningMachineAndFirmwareRestartsIt) {
    open(make_cartridge());
    mark();
    std::string palette;
    for (int colour = 1; colour < 16; ++colour) palette += "12 34 56\n";
    EXPECT_EQ(open(folder.write("a.vpl", palette)), 0);
    EXPECT_EQ(video_table[15], 0x123456u);
    // The length 14 is given because the patch has zero bytes, at which a C string would end. Its
    // one record puts 1 byte, 'x', at offset 0x000100.
    EXPECT_EQ(open(folder.write("a.ips", std::string_view("PATCH\0\1\0\0\1xEOF", 14))), 0);
    EXPECT_EQ(cart[0x100], 'x');
    EXPECT_FALSE(was_reset());

    EXPECT_EQ(open(folder.write("b.rom", msx_own_firmware(TYPE_MSX))), 0);
    EXPECT_EQ(type_id, TYPE_MSX);
    EXPECT_TRUE(was_reset() && !cart_inserted());
}

TEST_F(Autorun, ACartridgeForTheMsx2GetsOneIfThereIsFirmware) {
    power_on(TYPE_MSX);
    EXPECT_EQ(open(make_cartridge("a.mx2")), 0);
    EXPECT_EQ(type_id, TYPE_MSX);
    EXPECT_TRUE(cart_inserted());

    folder.write("msx2.rom", msx_own_firmware(TYPE_MSX2));
    open(make_cartridge("a.mx1"));
    // Firmware for the MSX2 is there by now, yet neither a name in .mx1 nor an opening without
    // autorun may change the machine.
    open(make_cartridge("a.mx2"), false);
    EXPECT_EQ(type_id, TYPE_MSX);
    open(make_cartridge("a.mx2"));
    EXPECT_EQ(type_id, TYPE_MSX2);
    EXPECT_EQ(mem_rom[0x2D], TYPE_MSX2);
}

class Traps : public Msx {
protected:
    // Returns BC and HL as a jump to the address leaves them.
    u32 jump_to(u16 address, u16 hl = 0x5678) {
        // A JP, with the low byte of its address first.
        start(Bytes{0xC3, u8(address), u8(address >> 8)});
        z80_bc = 0x1234;
        z80_hl = hl;
        z80_main(0);
        return u32(z80_bc) << 16 | z80_hl;
    }
};

TEST_F(Traps, AShortCutIsTakenOnlyInTheCodeThatItWasMadeFor) {
    constexpr u32 UNTOUCHED = 0x12345678;
    const struct {
        u8 generation;
        u16 address;
        u8 opcode;
        // BC is the upper half and HL the lower: 0x123456FF has L at 0xFF, 0x12340001 has HL at 1,
        // and 0x02345678 has B at 0x02 instead of 0x12.
        u32 registers;
    } cases[] = {
        {TYPE_MSX, 0x030D, 0x2C, 0x123456FF},       {TYPE_MSX, 0x0370, 0x2C, 0x123456FF},
        {TYPE_MSX2, 0x045C, 0x2C, 0x123456FF},      {TYPE_MSX2_PLUS, 0x04BF, 0x2C, 0x123456FF},
        {TYPE_MSX2, 0x030D, 0x2C, UNTOUCHED},       {TYPE_MSX, 0x04BF, 0x2C, UNTOUCHED},
        {TYPE_MSX2_PLUS, 0x7BC1, 0x2B, 0x12340001}, {TYPE_MSX, 0x7D12, 0x10, 0x02345678},
        {TYPE_MSX2, 0x7D68, 0x2C, 0x123456FF},
    };
    for (const auto& [generation, address, opcode, registers] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << address);
        power_on(generation);
        power_boost = true;
        EXPECT_EQ(jump_to(address), UNTOUCHED) << "other code";
        mem_rom[address] = opcode;
        EXPECT_EQ(jump_to(address), registers);

        // Page 1 alone leaves the firmware, and that must stop even the short cuts whose address
        // is in page 0, such as 0x030D. It goes back before the last check, so that only the
        // switch differs there.
        select(1, slots_1st);
        EXPECT_EQ(jump_to(address), UNTOUCHED) << "another slot";
        select(1, slots_bios);
        power_boost = false;
        EXPECT_EQ(jump_to(address), UNTOUCHED) << "switched off";
    }
}

TEST_F(Traps, CountingTheMappersSegmentsIsNoUseOfThem) {
    ram_setcfg(4);
    mem_rom[ROM_SUB + 0x2C76] = 0xE5;
    mem_rom[ROM_SUB + 0x2C77] = 0x3E;
    select(0, slots_sub);
    z80_send(0xFE, 31);
    z80_send(0xFE, 1);
    // HL decides: with 16 the mark stays at 31, though 1 was sent after it, and with 32 it falls
    // to 3. session_dirty is cleared in between, so that only the second jump can have set it.
    jump_to(0x2C76, 16);
    EXPECT_EQ(ram_dirty, 31);
    session_dirty = false;
    jump_to(0x2C76, 32);
    EXPECT_EQ(ram_dirty, 3);
    EXPECT_TRUE(session_dirty);
}

} // namespace
