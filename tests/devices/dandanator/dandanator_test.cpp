/*
 * Drives the cartridge through its global configuration bytes and checks the slot it maps and the
 * file it leaves. Each test starts with a random 128 KB card written to a temporary folder, loaded
 * and reset. Flashed data reaches the file when the card is removed, so tests compare it only
 * after that.
 */
#include <gtest/gtest.h>

#include "cpu/z80/z80_machine.h"
#include "devices/dandanator/protocol.h"
#include "framework/helpers/write_back.h"
#include "tests/support/files.h"

namespace {
// No slot has this number, so a check cannot pass before the first mapping.
int mapped_slot = -1;
}

void mmu_update() {
    mapped_slot = dandanator_cfg[DANDANATOR_SLOT];
}

namespace {

class Dandanator : public testing::Test {
protected:
    Dandanator() {
        // Random data might be refused as a card; this first byte makes it acceptable.
        card[0] = 0xF3;
        path = folder.write("card.rom", card);
        EXPECT_EQ(dandanator_load(path.c_str()), 0);
        dandanator_reset();
    }

    static void command(u8 code, u8 data1 = 0, u8 data2 = 0) {
        std::ranges::copy(std::array{code, data1, data2}, dandanator_cfg.begin());
        dandanator_update();
    }

    // The two commands must come first, one to choose the sector and one to allow the write. The
    // base is set directly, as no instruction is executed here.
    void flash(u8 sector, int base) {
        command(48, 32, sector);
        command(48, 16);
        dandanator_base = base;
        dandanator_eeprom(std::span(stores).first<DANDANATOR_SLOT_SIZE>());
    }

    TempFolder folder;
    Bytes card = random_bytes(128 * KB);
    const Bytes stores = random_bytes(DANDANATOR_SLOT_SIZE, 2);
    std::string path;
};

TEST_F(Dandanator, OtherFilesAreNotTakenForCards) {
    const struct {
        std::size_t size, offset;
        std::string bytes;
        int result;
    } cases[] = {
        {16 * KB, 0, "\xF3printed", 0},
        {512 * KB, 0, {0x13, 0, 0, 4}, 0},
        {0, 0, "", 1},
        {16 * KB + 1, 0, "\xF3", 1},
        {528 * KB, 0, "\xF3", 1},
        {16 * KB, 0, "just text", 1},
        {16 * KB, 0, "Z", 1},
        {16 * KB, 0, "\x01\x89\x7F\xED", 1},
        {16 * KB, 0, {0x13, 0, 0, 3}, 1},
        {32 * KB, 32 * KB - 14847, "\xD3\xFE\x37\xC9", 1},
        {160 * KB, 0x8E3, {0x19, 0, 0, 0, 0x10}, 1},
        {320 * KB, 0x8E3, {0x18, 0, 0, 0, 0x10}, 1},
        {320 * KB, 0x8E3, {0x18, 0, 0, 0, 0x11}, 0},
    };
    // The file is zero apart from the bytes at the offset. The last two cases differ in a single
    // byte, which alone decides between refusal and acceptance.
    for (const auto& [size, offset, bytes, result] : cases) {
        Bytes file(size);
        std::ranges::copy(bytes, file.begin() + offset);
        EXPECT_EQ(dandanator_load(folder.write("other", file).c_str()), result) << size << ' ' << bytes;
        // A refused file must not leave the slot without a card.
        EXPECT_NE(mem_dandanator, nullptr);
    }
}

TEST_F(Dandanator, CommandsMapSlotsUnlessLocked) {
    const struct {
        u8 code, data1, data2;
        // The slot expected after the command. A pair 46,1,1 makes the following 3 ineffective
        // until 46,16,16; after 34 that pair no longer helps, but 40 still gets through.
        int slot;
    } steps[] = {
        {5, 0, 0, 4},   {33, 0, 0, 32},  {46, 1, 2, 32},  {2, 0, 0, 1},    {46, 1, 1, 1},
        {3, 0, 0, 1},   {46, 16, 16, 1}, {34, 0, 0, 32},  {3, 0, 0, 32},   {46, 16, 16, 32},
        {40, 9, 0, 32}, {40, 8, 1, 7},   {46, 31, 31, 7}, {46, 16, 16, 7}, {3, 0, 0, 7},
    };
    z80_pc = z80_iff = 0x0101;
    for (const auto& step : steps) {
        command(step.code, step.data1, step.data2);
        EXPECT_EQ(mapped_slot, step.slot) << &step - steps;
    }
    EXPECT_EQ(z80_pc | z80_iff, 0);
    EXPECT_EQ(dandanator_cfg[DANDANATOR_CONFIG], 9);
    dandanator_reset();
    EXPECT_EQ(mapped_slot, 0);
}

TEST_F(Dandanator, AFlashedCardComesBackWhole) {
    flash(3, 0); // not writeable yet
    dandanator_canwrite = true;
    // None of these bases may change the card: they are negative, unaligned or outside the
    // accepted range.
    for (const int base : {-1, 0x1001, 0x4000, 0xF000}) flash(3, base);
    flash(0, 0);
    dandanator_cfg[DANDANATOR_SECTOR] = 128; // from a snapshot, and past the card's end
    dandanator_base = 0;
    dandanator_eeprom(std::span(stores).first<DANDANATOR_SLOT_SIZE>());
    EXPECT_FALSE(dandanator_dirty);
    flash(127, 0x3000);
    dandanator_remove();
    // Sector 127 is the last 4 KB of 512 KB, so the 128 KB file has to grow, with FF in the gap.
    card.resize(508 * KB, 0xFF);
    card.insert(card.end(), stores.begin() + 0x3000, stores.end());
    EXPECT_EQ(read_file(path), card);
    EXPECT_EQ(write_back_message(), nullptr);
}

TEST_F(Dandanator, AFailedWriteBackIsReportedAndKeepsTheOldCard) {
    dandanator_canwrite = true;
    // Without a change there would be nothing to write back, and so no failure.
    flash(100, 0);
    {
        const FullDisc full(64 * KB);
        dandanator_remove();
    }
    EXPECT_STREQ(write_back_message(), "Cannot save cartridge!");
    EXPECT_EQ(read_file(path), card);
}

} // namespace
