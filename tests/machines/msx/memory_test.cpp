// Slots, secondary slots and the memory mapper.
#include "framework/state.h"
#include "machines/msx/opll.h"
#include "tests/machines/msx/msx.h"

namespace {

using Slots = Msx;

TEST_F(Slots, OnlyTheLaterGenerationsExpandSlot3) {
    // Page 3 has to be in primary slot 3 before 0xFFFF answers as the register of the secondary
    // slots.
    z80_send(0xA8, 0xFF);
    write(0xFFFF, 0x5A);
    // 0x5A is 01 01 10 10 in binary, two bits a page with page 0 lowest: pages 0 and 1 show slot
    // 3-2, pages 2 and 3 slot 3-1. The register reads back inverted.
    EXPECT_THAT(ps_slot, testing::ElementsAre(0x32, 0x32, 0x31, 0x31));
    EXPECT_EQ(read(0xFFFF), 0xA5);
    write(0xFFFF, 0xAA);
    write(0xFFFE, 0x12);
    EXPECT_EQ(read(0xFFFE), 0x12);
    // z80_peek goes past the register to the RAM itself.
    EXPECT_EQ(z80_peek(0xFFFF), 0xFF) << "the RAM behind the register should be as it was";

    power_on(TYPE_MSX);
    z80_send(0xA8, 0xFF);
    write(0xFFFF, 0x5A);
    EXPECT_THAT(ps_slot, testing::Each(0x32));
    EXPECT_EQ(read(0xFFFF), 0x5A);
}

TEST_F(Slots, TheMapperWrapsAtItsSize) {
    ram_setcfg(2);
    select(1, slots_ram);
    select(2, slots_ram);
    session_dirty = false;
    z80_send(0xFD, 5);
    // The highest page counted as used goes up with the choice of segment 5 and falls back to 3 at
    // the reset below.
    EXPECT_EQ(ram_dirty, 7);
    EXPECT_TRUE(session_dirty);

    z80_send(0xFE, 0x85);
    // 128K has eight segments, so 0x85 becomes 5 and the unused bits read as ones.
    EXPECT_EQ(z80_recv(0xFE), 0xFD);
    write(0x8123, 42);
    EXPECT_EQ(read(0x4123), 42);
    // Segment 5 is stored as block 6: the two lowest bits of the number are inverted.
    EXPECT_EQ(mem_ram[6 * SLOT_PAGE_SIZE + 0x123], 42);

    ram_setcfg(0);
    all_reset();
    EXPECT_EQ(ram_dirty, 3);
    z80_send(0xFE, 0);
    EXPECT_EQ(ram_cfg[2], 1);
    EXPECT_EQ(z80_recv(0xFE), 0xFF);
}

TEST_F(Slots, WritesOutsideRamGoNowhere) {
    ram_setcfg(6);
    opll_internal = true;
    for (const msx_slot_id slot : {0x00, 0x10, 0x20, 0x30, 0x31, 0x33}) {
        for (int page = 0; page < SLOT_PAGES; ++page) select(page, slot);
        // The step changes both halves of the address at once. The loop ends before 0xFFFF, which
        // the step would hit exactly, so the secondary slots stay as selected.
        for (int address = 0; address < 0xFFFF; address += 0x101) write(u16(address), 0x55);
        EXPECT_EQ(read(0xC000), 0xFF);
    }
    // What is left is the pattern of power-on.
    for (int address = 0; address < RAM_DISCARD; ++address)
        ASSERT_EQ(mem_ram[address], address < 0x10000 && address & 0x80 ? 0xFF : 0) << address;
}

TEST_F(Slots, MsxMusicShowsItsRomAndItsRegistersWhenInstalled) {
    select(1, slots_mus);
    EXPECT_EQ(read(0x4000), 0xFF);

    opll_internal = true;
    // Setting the flag alone leaves the old view of the slot in place.
    mmu_update();
    EXPECT_EQ(read(0x4000), 'A');
    write(0x7FF6, 1);
    write(0x7FF4, 0x10);
    write(0x7FF5, 0x77);
    EXPECT_EQ(opll_table[0x10], 0x77);
}

} // namespace
