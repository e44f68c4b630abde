/*
 * Checks which 16 KB bank the Z80 sees in each quarter of its address space after writes to the
 * ports. The fixture puts a number of its own in the first byte of the banks, and reads() collects
 * the four numbers that show. The tests set the model and the devices first, then send a value and
 * compare, so {0, 1, 2, 141} means base RAM with ROM page 1 on top.
 */
#include "devices/dandanator/card.h"
#include "devices/disc_settings.h"
#include "machines/cpc/plus.h"
#include "tests/machines/cpc/chips.h"

namespace {

using Slots = std::array<int, 4>;

// Every 16 KB begins with its own number, counted from one of these.
constexpr int RAM = 0, ROM = 140, BOARD = 180, CARD = 200, ASIC = 255;

class Memory : public Chips {
protected:
    Memory() {
        for (int bank = 0; bank < RAM_BLOCKS * 4; ++bank) mem_ram[bank * BANK_SIZE] = u8(RAM + bank);
        for (int page = 0; page <= ROM_PAGE_DISC; ++page) rom_page(page)[0] = u8(ROM + page);
        plus_bank[0] = ASIC;
        type_id = TYPE_6128;
    }

    static Slots reads() { return {z80_peek(0x0000), z80_peek(0x4000), z80_peek(0x8000), z80_peek(0xC000)}; }
};

TEST_F(Memory, AProgramCountsTheBanksOfEverySize) {
    constexpr int BANKS[RAM_DEPTHS] = {0, 4, 8, 16, 32, 64, 128};
    for (int depth = 0; depth < RAM_DEPTHS; ++depth) {
        ram_setcfg(depth);
        run_rom("probe.rom");
        EXPECT_EQ(result(2), BANKS[depth]);
        EXPECT_EQ(ram_dirty, 64 + 16 * BANKS[depth]);
    }
}

TEST_F(Memory, TheEightConfigurationsTakeTheirUpperBanksFromTheSelectedBlock) {
    const Slots expected[] = {{0, 1, 2, 3},  {0, 1, 2, 15}, {12, 13, 14, 15}, {0, 3, 2, 15},
                              {0, 12, 2, 3}, {0, 13, 2, 3}, {0, 14, 2, 3},    {0, 15, 2, 3}};
    ram_setcfg(4);
    // 0x8C switches both ROMs off, so that all four slots show RAM. The values from 0xD0 select
    // block 2, whose banks begin at 4 + 2 * 4 = 12.
    z80_send(0x7F00, 0x8C);
    for (int configuration = 0; configuration < 8; ++configuration) {
        z80_send(0x7F00, u8(0xD0 + configuration));
        EXPECT_EQ(reads(), expected[configuration]);
    }
}

TEST_F(Memory, TheUpperRomDependsOnTheModelTheDrivesAndTheBoard) {
    mmu_xtr[EXT_PAGE_UPPER + 9] = true;
    ext_page(EXT_PAGE_UPPER + 9)[0] = BOARD;
    // On a 6128, number 7 gives page 32 with the drives on and page 1 with them off. A Plus takes
    // the low five bits when bit 7 is set, so 0xB5 gives page 21.
    const struct {
        u8 model, drives_off, number;
        int page;
    } cases[] = {{TYPE_6128, 0, 0, ROM + 1},    {TYPE_6128, 0, 7, ROM + 32},    {TYPE_6128, 1, 7, ROM + 1},
                 {TYPE_6128, 0, 0x83, ROM + 1}, {TYPE_464, 0, 9, BOARD},        {TYPE_PLUS, 1, 7, ROM + 3},
                 {TYPE_PLUS, 0, 0x7F, ROM + 1}, {TYPE_PLUS, 0, 0xB5, ROM + 21}, {TYPE_PLUS, 0, 9, BOARD}};
    for (const auto& [model, drives_off, number, page] : cases) {
        type_id = model;
        disc_disabled = drives_off;
        z80_send(0xDF00, number);
        EXPECT_EQ(reads(), (Slots{ROM, 1, 2, page})) << +model << ' ' << +number;
    }
    // The write passes through the ROM to the RAM beneath, which shows once 0x88 takes the upper
    // ROM away.
    z80_poke(0xC000, 77);
    z80_send(0x7F00, 0x88);
    EXPECT_EQ(reads(), (Slots{ROM, 1, 2, 77}));
}

TEST_F(Memory, ThePlusMovesItsLowerRomAndShowsItsRegisters) {
    type_id = TYPE_PLUS;
    plus_gate_enabled = true;
    // Bits 0 to 2 are the ROM page and bits 3 and 4 its place: 0xAA is page 2 at 0x4000. With both
    // place bits set, as in 0xB9, the page goes to 0x0000 and the registers appear at 0x4000. They
    // outlast 0x8C and leave with 0xA8.
    const std::pair<u8, Slots> steps[] = {
        {0xA5, {ROM + 5, 1, 2, ROM + 1}}, {0xAA, {0, ROM + 2, 2, ROM + 1}},
        {0xB7, {0, 1, ROM + 7, ROM + 1}}, {0xB9, {ROM + 1, ASIC, 2, ROM + 1}},
        {0x8C, {0, ASIC, 2, 3}},          {0xA8, {0, 1, 2, 3}}};
    for (const auto& [value, slots] : steps) {
        z80_send(0x7F00, value);
        EXPECT_EQ(reads(), slots) << +value;
        EXPECT_EQ(mmu_bit[1] != 0, slots[1] == ASIC);
    }
}

TEST_F(Memory, TheDandanatorMapsItsZonesAndIsWritableOnlyWhenAllAgree) {
    Bytes card(DANDANATOR_SIZE);
    for (int slot = 0; slot < DANDANATOR_SLOTS; ++slot) card[slot * BANK_SIZE] = u8(CARD + slot);
    ASSERT_EQ(dandanator_insert(folder.write("card.rom", card).c_str()), 0);
    z80_reset();
    EXPECT_EQ(reads(), (Slots{CARD, 1, 2, ROM + 1}));

    // The last three rows share their first two latches: bank 1 refuses the write although it is
    // allowed, and bank 2 takes it only with permission. The writable row comes last because no
    // line here lowers dandanator_dirty again.
    const struct {
        std::array<u8, 8> latch;
        bool allowed;
        Slots slots;
        bool writable;
    } cases[] = {
        {{0x00, 0x80, 5, 6}, true, {CARD + 5, CARD + 6, 2, ROM + 1}, false},
        {{0x02, 0x8C, 5, 6}, true, {ROM, 1, CARD + 5, CARD + 6}, false},
        {{0x02, 0x81, 5, 0x26}, true, {ROM, 1, 2, ROM + 1}, false},
        {{0x02, 0xA0, 5, 6}, true, {ROM, 1, 2, ROM + 1}, false},
        {{0x10, 0xB0, 5, 6}, true, {CARD + 30, 1, 2, CARD + 6}, false},
        {{0x02, 0x80, 1, 0x20}, true, {CARD + 1, 1, 2, ROM + 1}, false},
        {{0x02, 0x80, 2, 0x20}, false, {CARD + 2, 1, 2, ROM + 1}, false},
        {{0x02, 0x80, 2, 0x20}, true, {CARD + 2, 1, 2, ROM + 1}, true},
    };
    for (const auto& [latch, allowed, slots, writable] : cases) {
        dandanator_cfg = latch;
        dandanator_canwrite = allowed;
        dandanator_update();
        EXPECT_EQ(reads(), slots);
        // Byte 1 is written because byte 0 holds the number that reads() needs.
        z80_poke(1, 0x55);
        EXPECT_EQ(z80_peek(1) == 0x55, writable);
        EXPECT_EQ(dandanator_dirty, writable);
    }
}

} // namespace
