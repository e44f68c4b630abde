// The machine and its firmware: starting, typing, the firmware files and the boost.
#include <algorithm>

#include "tests/machines/zx/spectrum.h"

namespace {

using testing::HasSubstr;

class Firmware : public Spectrum {
protected:
    // The address counts from the start of the slot, not from where the processor sees it, and the
    // code must fit into the slot.
    static void patch_rom(int slot, u16 address, const Bytes& code) {
        std::ranges::copy(code, rom_slot(slot).begin() + address);
    }
};

TEST_F(Firmware, BasicPrintsASum) {
    for (const u8 model : {TYPE_48K, TYPE_128K}) {
        boot(model);
        type("print 6*7+1000\n");
        EXPECT_THAT(screen_text(), HasSubstr("1042\n"));
    }
}

TEST_F(Firmware, TheImageDecidesTheModel) {
    for (const u8 model : {TYPE_PLUS3, TYPE_PLUS2, TYPE_128K, TYPE_48K}) {
        const Bytes image = spectrum_firmware(model);
        const std::string path = folder.write("chosen.rom", image);
        ASSERT_EQ(bios_load(path.c_str()), 0);
        EXPECT_EQ(type_id, model);
        EXPECT_EQ(bios_path.view(), path);
        // An image shorter than the ROM area lies at its end, so a 48K's single ROM is in slot 3,
        // where the tests below patch it.
        EXPECT_TRUE(std::ranges::equal(std::span(mem_rom).last(image.size()), image));
    }

    // Three ways to be refused: one changed bit in the second ROM, a length of three ROMs that
    // fits no model, and a file far too short. The model stays 48K, the last that the loop above
    // loaded.
    Bytes unsigned_image = spectrum_firmware(TYPE_128K), three_roms = spectrum_firmware(TYPE_PLUS3);
    unsigned_image[0x4601] ^= 1;
    three_roms.erase(three_roms.begin(), three_roms.begin() + BANK_SIZE);
    const auto loaded = mem_rom;
    for (const Bytes& image : {unsigned_image, three_roms, Bytes(100)})
        EXPECT_EQ(bios_load(folder.write("bad.rom", image).c_str()), 1);
    EXPECT_EQ(type_id, TYPE_48K);
    EXPECT_TRUE(mem_rom == loaded);
}

TEST_F(Firmware, BoostSkipsTheMemoryTestsThatItRecognises) {
    const struct {
        u8 model;
        int slot;
        u16 port, from, to;
    } tests[] = {
        {TYPE_48K, 3, 0x00FE, 0x11D0, 0x11EF},
        {TYPE_128K, 2, 0x7FFD, 0x00D1, 0x00ED},
        {TYPE_PLUS3, 0, 0x7FFD, 0x0119, 0x0129},
    };
    for (const auto& test : tests) {
        for (const bool boost : {false, true}) {
            power_on(test.model);
            power_boost = boost;
            // OUT (C),A; LD A,0x3F; LD I,A. The OUT takes two bytes and is placed so that it ends
            // at `from`: on a 48K it lies at 0x11CE, and one step leads to 0x11D0, or with the
            // boost to 0x11EF.
            patch_rom(test.slot, test.from - 2, {0xED, 0x79, 0x3E, 0x3F, 0xED, 0x47});
            z80_pc = test.from - 2;
            z80_bc = test.port;
            z80_a() = 7;
            z80_main(0);
            EXPECT_EQ(z80_pc, boost ? test.to : test.from);
            // The skipped test would have left memory cleared, so the boost has to clear it too.
            EXPECT_EQ(z80_peek(0xFFFF), boost ? 0x00 : 0xFF);
            // A holds 7, so the plain OUT pages in bank 7, while the boost ends with bank 0 as a
            // finished test does. A 48K has no paging and stays at 0 either way.
            EXPECT_EQ(ula_v2 & PAGING_BANK, boost || test.model == TYPE_48K ? 0 : 7);
        }
    }
}

TEST_F(Firmware, BoostLeavesNewAlone) {
    power_on(TYPE_48K);
    patch_rom(3, 0x11CE, {0xD3, 0xFE, 0x3E, 0x3F, 0xED, 0x47});
    z80_pc = 0x11CE;
    // B tells NEW from power-on: it is 0xFF here and 0 in the 48K case above. Skipping here would
    // clear memory that NEW must keep.
    z80_high(z80_bc) = 0xFF;
    z80_poke(0xF000, 0xC9); // a routine above RAMTOP
    z80_main(0);
    EXPECT_EQ(z80_pc, 0x11D0);
    EXPECT_EQ(z80_peek(0xF000), 0xC9);
}

TEST_F(Firmware, BoostSkipsTheDelayLoops) {
    power_on(TYPE_PLUS3);
    patch_rom(0, 0, {0xF3, 0x01, 0x2B, 0x69, 0x0B, 0x78, 0xB1, 0x20, 0xFB}); // DI; LD BC,nn; count it down
    // The first step runs DI, the second loads BC with 0x692B and must come out behind the loop,
    // with BC at 0 as after all 26923 rounds.
    z80_main(0);
    z80_main(0);
    EXPECT_EQ(z80_pc, 9);
    EXPECT_EQ(z80_bc, 0);

    z80_send(0x1FFD, PLUS3_ROM_HIGH);
    patch_rom(2, 0x213F, {0x00, 0xF5});
    // The code and A are the same both times, and the stack pointer alone decides: at 0x5BED the
    // delay is skipped, at 0x5BEF the step merely passes the NOP.
    for (const u16 stack : {0x5BED, 0x5BEF}) {
        z80_pc = 0x213F;
        z80_sp = stack;
        z80_a() = 2;
        z80_main(0);
        EXPECT_EQ(z80_pc, stack == 0x5BED ? 0x214D : 0x2140);
    }
}

} // namespace
