// The expansion port: each kind of cartridge, the REU and the GeoRAM.
#include "machines/c64/cartridge.h"

#include "machines/c64/expansion.h"
#include "tests/machines/c64/commodore.h"
#include "tests/machines/c64/media.h"

namespace {

using testing::ElementsAre;

// crt_file appears to fill the lower 8K of each bank with its number and the upper 8K with the
// number plus 0x80, so one byte tells which bank and half is showing.
class Cartridge : public Commodore {
protected:
    void plug_in(const Bytes& file) {
        ASSERT_EQ(any_load(folder.write("game.crt", file).c_str(), true), 0);
        // Marks the RAM under the cartridge after the load, so that a peek can tell it from the
        // ROMs, which read as zero without firmware.
        mem_ram[0x8000] = mem_ram[0xA000] = RAM;
    }

    static Bytes shown() { return {peek(0x8000), peek(0xA000), peek(0xE000)}; }

    static constexpr u8 RAM = 0x77, FIRMWARE = 0x00;
};

TEST_F(Cartridge, TheHeadersLinesChooseWhatShows) {
    // After the type come the EXROM and GAME lines, active when 0, and the number of banks. Both
    // active give 16K from $8000, neither gives nothing, and EXROM alone gives the lower 8K, which
    // reads 0xFF below because there are no banks.
    plug_in(crt_file(0, 0, 0, 1));
    EXPECT_THAT(shown(), ElementsAre(0, 0x80, FIRMWARE));
    plug_in(crt_file(0, 1, 1, 1));
    EXPECT_THAT(shown(), ElementsAre(RAM, FIRMWARE, FIRMWARE));
    plug_in(crt_file(0, 0, 1, 0));
    EXPECT_THAT(shown(), ElementsAre(0xFF, FIRMWARE, FIRMWARE)) << "nothing is left of the last cartridge";

    plug_in(crt_file(0, 1, 0, 1));
    EXPECT_EQ(peek(0xE000), 0x80);
    EXPECT_EQ(m6510_pc, 0x8080) << "an Ultimax cartridge has the reset vector";
    cart_remove();
    EXPECT_THAT(shown(), ElementsAre(RAM, FIRMWARE, FIRMWARE));
}

TEST_F(Cartridge, EachKindSwitchesItsBanks) {
    // select brings in a bank through the registers of its type, and miss touches another address
    // that must leave the bank alone. Types 15 and 17 take the number from the address: bank 5 of
    // type 15 is a write to $DEC5.
    const struct {
        u8 type;
        int banks;
        void (*select)(u8 bank);
        void (*miss)();
    } kinds[] = {
        {5, 64, [](u8 bank) { poke(0xDE00, bank | 0x80); }, [] { poke(0xDE01, 1); }},
        {15, 64, [](u8 bank) { poke(0xDEC0 + bank, 1); }, [] { poke(0xDF01, 1); }},
        {17, 16, [](u8 bank) { peek(0xDE30 + bank); }, [] { poke(0xDE01, peek(0xDF01)); }},
        {19, 64, [](u8 bank) { poke(0xDE00, bank | 0x40); }, [] { poke(0xDE01, 0x81); }},
        {32, 64, [](u8 bank) { poke(0xDE00, bank); }, [] { poke(0xDE01, 1); }},
        {3, 1, [](u8) { poke(0xDE00, 1); }, [] { peek(0xDE01); }}, // unknown, and so without registers
    };
    for (const auto& [type, banks, select, miss] : kinds) {
        SCOPED_TRACE(int(type));
        plug_in(crt_file(type, 0, 0, 64));
        EXPECT_EQ(peek(0x8000), 0);
        for (u8 bank = 0; bank < banks; ++bank) {
            select(bank);
            miss();
            EXPECT_EQ(peek(0x9FFF), bank);
            // Type 32 starts in the Ultimax layout although the header asks for 16K, so its upper
            // half ends at $FFFF. Bank 63 gives 0xBF here.
            EXPECT_EQ(peek(type == 32 ? 0xFFFF : 0xBFFF), bank + 0x80);
        }
    }
}

TEST_F(Cartridge, MagicDeskStaysHiddenUntilTheReset) {
    plug_in(crt_file(19, 0, 1, 4));
    poke(0xDE00, 0x82);
    // Bit 7 hid the cartridge, and a bank number without that bit must not bring it back.
    poke(0xDE00, 3);
    EXPECT_EQ(peek(0x8000), RAM);
    all_reset();
    EXPECT_EQ(peek(0x8040), 0);
}

TEST_F(Cartridge, EasyFlashHasModesAndRam) {
    plug_in(crt_file(32, 1, 1, 4));
    poke(0xDF42, 99);
    poke(0xDE02, 4);
    // The bank is chosen while nothing shows, and must still be 2 when the mode register brings
    // the cartridge in. Mode 4 shows neither half, 6 the lower and 7 both.
    poke(0xDE00, 2);
    EXPECT_THAT(shown(), ElementsAre(RAM, FIRMWARE, FIRMWARE));
    poke(0xDE02, 6);
    EXPECT_THAT(shown(), ElementsAre(2, FIRMWARE, FIRMWARE));
    poke(0xDE02, 7);
    EXPECT_THAT(shown(), ElementsAre(2, 0x82, FIRMWARE));
    EXPECT_EQ(peek(0xDF42), 99);
}

TEST_F(Cartridge, ChipsAreReadUpToTheFirstDamagedOne) {
    Bytes damaged = crt_chip(1, 0x8000, Bytes(100, 3));
    // Byte 7 is the low end of the chip's packet length, which now disagrees with the 100 bytes of
    // data.
    ++damaged[7];
    plug_in(joined({crt_file(5, 0, 0, 0), crt_chip(0, 0x8000, Bytes(16 * KB, 1)),
                    crt_chip(63, 0xA000, Bytes(16 * KB, 2)), damaged, crt_chip(2, 0x8000, Bytes(100, 4))}));
    Bytes seen;
    for (const u8 bank : {0, 63, 1, 2}) {
        poke(0xDE00, bank);
        append(seen, Bytes{peek(0x8000), peek(0xBFFF)});
    }
    // Two bytes for each bank. Bank 0's chip fills both halves, bank 63's starts at $A000 so that
    // only its first 8K fits, and the sound chip of bank 2 is lost with the damaged one before it.
    EXPECT_THAT(seen, ElementsAre(1, 1, 0xFF, 2, 0xFF, 0xFF, 0xFF, 0xFF));
}

TEST_F(Cartridge, WhatIsRefusedLeavesItInButAProgramTakesItOut) {
    plug_in(crt_file(0, 0, 0, 1));
    Bytes later_version = crt_file(0, 1, 1, 1);
    later_version[0x14] = 2;
    // A version 2 header, a program for $0801 whose first line link is zero, one for $C000 and an
    // empty file. None of them may disturb the 0x80 of the old cartridge.
    for (const Bytes& file : {later_version, Bytes{1, 8, 0, 0, 5}, Bytes{0, 0xC0, 1, 1}, Bytes{}}) {
        EXPECT_EQ(cart_insert(folder.write("other", file).c_str()), 1);
        EXPECT_EQ(peek(0xA000), 0x80);
    }
    EXPECT_EQ(cart_insert(folder.write("other", Bytes{1, 8, 0, 9}).c_str()), 0);
    EXPECT_EQ(peek(0x8000), RAM);
}

class Expansion : public Commodore {
protected:
    Expansion() { ram_setcfg(3); }

    static void describe_transfer(u16 c64, u32 reu, u16 length) {
        // The seven bytes go to $DF02 to $DF08. The REU address has three bytes but is written as
        // four, so the length must follow it to cover the fourth: 0x02FF00 and 1000 end as 00 FF
        // 02 E8 03.
        Bytes registers(7);
        mputii(registers, 0, c64);
        mputiiii(registers, 2, reu);
        mputii(registers, 5, length);
        for (u16 address = 0xDF02; const u8 value : registers) poke(address++, value);
    }

    static void store(u16 address, u8 value) {
        // LDA #value, STA address, then a JMP to itself at $C005. The processor must do the store,
        // because poke lets no time pass and a transfer needs cycles to run.
        start(Bytes{0xA9, value, 0x8D, u8(address), u8(address >> 8), 0x4C, 0x05, ORIGIN >> 8});
        run_frames(2);
    }
};

TEST_F(Expansion, ReuStashesFetchesAndVerifies) {
    const Bytes data = random_bytes(1000);
    std::ranges::copy(data, &mem_ram[0x2000]);
    describe_transfer(0x2000, 0x02FF00, 1000);
    store(0xDF01, 0x90);
    EXPECT_TRUE(std::ranges::equal(expansion_ram().subspan(0x02FF00, 1000), data));
    EXPECT_EQ(peek(0xDFE6), 3) << "the registers follow the transfer, and repeat every 32 bytes";

    describe_transfer(0x4000, 0xC2FF00, 1000); // the bank has six bits
    store(0xDF01, 0xB1);
    EXPECT_TRUE(std::ranges::equal(ByteView(mem_ram).subspan(0x4000, 1000), data));

    ++mem_ram[0x4100];
    // Bit 5 of the fetch command put the addresses and the length back at its end, so the verify
    // covers the same bytes without a new description.
    store(0xDF01, 0x93);
    poke(0xDF00, 0);
    EXPECT_TRUE(peek(0xDF00) & 0x20);
    EXPECT_FALSE(peek(0xDF00) & 0x20);
}

TEST_F(Expansion, ReuCanWaitForAWriteToFf00) {
    describe_transfer(0xFF00, 0, 1);
    // Bit 7 arms the command and the clear bit 4 makes it wait for $FF00. The write next door must
    // not set it off.
    store(0xDF01, 0xA0);
    store(0xFF01, 5);
    EXPECT_EQ(ram_dirty | expansion_ram()[0] | (peek(0xDF00) & 0x40), 0);
    for (const u8 value : {42, 43}) {
        store(0xFF00, value);
        EXPECT_EQ(expansion_ram()[0], value);
    }
    store(0xDF01, 0x20);
    store(0xFF00, 44);
    EXPECT_EQ(expansion_ram()[0], 43);
}

TEST_F(Expansion, ReuLengthZeroMovesAWholeBankAndTheC64AddressWraps) {
    constexpr int PLAIN_RAM = 0x0200, IO = 0xD000; // what lies between them is RAM with no chip in it
    std::ranges::copy(random_bytes(IO - PLAIN_RAM), &mem_ram[PLAIN_RAM]);
    describe_transfer(0x0000, 0x010000, 0);
    store(0xDF01, 0x90);
    // 65536 bytes at one a cycle take more than three frames of 19656 cycles, and store runs only
    // two.
    run_frames(3);
    EXPECT_EQ(reu_size, 0);
    EXPECT_TRUE(std::ranges::equal(expansion_ram().subspan(0x010000 + PLAIN_RAM, IO - PLAIN_RAM),
                                   ByteView(mem_ram).subspan(PLAIN_RAM, IO - PLAIN_RAM)));
    EXPECT_EQ(peek(0xDF02) | peek(0xDF03) << 8 | peek(0xDF06) << 16, 0x020000);
}

// The transfer's own writes to $FF00 land in RAM but do not start it again, so it ends.
TEST_F(Expansion, AFetchOverFf00EndsAndTheNextWriteThereRepeatsIt) {
    const Bytes data{1, 2, 3, 4};
    std::ranges::copy(data, expansion_ram().begin());
    for (const u8 control : {0x00, 0x80}) { // the C64 address counts, or stays on $FF00
        // Counting from $FEFE puts the third byte on $FF00 and ends at $FF02. With the address
        // fixed all four land on $FF00, and the last one stays.
        const u16 first = control ? 0xFF00 : 0xFEFE;
        describe_transfer(first, 0, 4);
        poke(0xDF0A, control);
        store(0xDF01, 0x81);
        store(0xFF00, 9);
        EXPECT_EQ(reu_size, 0);
        EXPECT_TRUE(peek(0xDF00) & 0x40);
        EXPECT_EQ(peek(0xDF02) | peek(0xDF03) << 8, control ? 0xFF00 : 0xFF02);
        if (control)
            EXPECT_EQ(mem_ram[0xFF00], 4);
        else
            EXPECT_TRUE(std::ranges::equal(ByteView(mem_ram).subspan(0xFEFE, 4), data));
    }
    // Nothing reloaded the registers, so the REU address stands at 4. A finished transfer leaves a
    // length of 1, so just this byte moves.
    expansion_ram()[4] = 5;
    store(0xFF00, 9);
    EXPECT_EQ(mem_ram[0xFF00], 5) << "the command stays armed and goes on from where it ended";
}

TEST_F(Expansion, AFetchThatWritesACommandStoresItWithoutStartingIt) {
    constexpr u8 FETCH_AT_ONCE = 0x91;
    expansion_ram()[1] = FETCH_AT_ONCE;
    describe_transfer(0xDF00, 0, 2);
    store(0xDF01, FETCH_AT_ONCE);
    EXPECT_EQ(reu_size, 0);
    EXPECT_EQ(peek(0xDF01), FETCH_AT_ONCE);
    EXPECT_EQ(peek(0xDF02) | peek(0xDF03) << 8, 0xDF02);
}

// Eight colours fetched into the border register, one a cycle, paint eight stripes of a cycle each.
TEST_F(Expansion, AFetchIntoTheBorderColourChangesItEveryCycle) {
    constexpr u8 LINE = 40, FETCH_AGAIN_AT_ONCE = 0xB1, NOP = 0xEA;
    const Bytes colours{1, 2, 3, 4, 5, 6, 7, 8};
    std::ranges::copy(colours, expansion_ram().begin());
    describe_transfer(0xD020, 0, colours.size());
    poke(0xDF0A, REU_CONTROL_FIX_C64);
    Bytes code{0xAD, 0x12, 0xD0, 0xC9, LINE, 0xD0, 0xF9}; // wait for the line
    code.insert(code.end(), 10, NOP);                     // and for the view
    code.insert(code.end(), {0xA9, FETCH_AGAIN_AT_ONCE, 0x8D, 0x01, 0xDF});
    // Starting over while the line is still 40 would set off a second fetch on it.
    code.insert(code.end(), {0xAD, 0x12, 0xD0, 0xC9, LINE, 0xF0, 0xF9, 0x4C, 0x00, 0xC0}); // the line's end
    start(code);
    run_frames(3);
    std::string stripes;
    for (const u8 colour : colours) stripes += std::string(8, "0123456789ABCDEF"[colour]);
    EXPECT_NE(pixels(-8, LINE, 384).find(stripes), std::string::npos) << pixels(-8, LINE, 384);
}

TEST_F(Expansion, GeoRamIsAWindowThatWrapsAndThatAResetPutsBack) {
    georam_yes = true;
    poke(0xDFFE, 0x43);
    poke(0xDFFF, 16 + 5);
    poke(0xDE10, 77);
    // The page has six bits, so 0x43 is page 3, and 256K has 16 blocks, so 21 is block 5. Page 3
    // starts at 0x300 within the block.
    EXPECT_EQ(expansion_ram()[5 * 16 * KB + 0x310], 77);
    EXPECT_GE(ram_dirty, 5 * 16 * KB + 0x3FF);

    all_reset();
    poke(0xDE11, 78);
    EXPECT_EQ(expansion_ram()[0x11], 78);
    EXPECT_EQ(expansion_ram()[5 * 16 * KB + 0x310], 0);
}

TEST_F(Expansion, ItsMemoryGoesToAFileAndBack) {
    const Bytes data = random_bytes(300 * KB);
    ASSERT_EQ(expansion_load(folder.write("short.reu", ByteView(data).first(16 * KB)).c_str()), 0);
    EXPECT_EQ(ram_dirty, 16383);
    ASSERT_EQ(expansion_load(folder.write("long.reu", data).c_str()), 0);
    ASSERT_EQ(expansion_load(folder.path("short.reu").c_str()), 0);
    EXPECT_EQ(ram_dirty, ram_cap) << "the banks past a short file are still in use";
    EXPECT_EQ(expansion_load(folder.write("empty.reu", "").c_str()), 1);

    ASSERT_EQ(expansion_save(folder.path("out.reu").c_str()), 0);
    // 300K went in but the memory holds 256K. What lies past 16K is still the long file's, since
    // the short one replaced only the start.
    EXPECT_TRUE(read_file(folder.path("out.reu")) == Bytes(data.begin(), data.begin() + 256 * KB));
    const FullDisc full(100 * KB);
    EXPECT_EQ(expansion_save(folder.path("out.reu").c_str()), 1);
}

} // namespace
