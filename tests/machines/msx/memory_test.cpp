// Slots, secondary slots, the memory mapper, and how a firmware image is laid out in them.
#include "framework/audio/audio_frame.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "machines/msx/opll.h"
#include "machines/msx/raster.h"
#include "tests/machines/msx/msx.h"

namespace {

using Slots = Msx;

TEST_F(Slots, OnlyTheLaterGenerationsExpandSlot3) {
    z80_send(0xA8, 0xFF);
    write(0xFFFF, 0x5A);
    EXPECT_THAT(ps_slot, testing::ElementsAre(0x32, 0x32, 0x31, 0x31));
    EXPECT_EQ(read(0xFFFF), 0xA5);
    write(0xFFFF, 0xAA);
    write(0xFFFE, 0x12);
    EXPECT_EQ(read(0xFFFE), 0x12);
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
    EXPECT_EQ(ram_dirty, 7);
    EXPECT_TRUE(session_dirty);

    z80_send(0xFE, 0x85);
    EXPECT_EQ(z80_recv(0xFE), 0xFD);
    write(0x8123, 42);
    EXPECT_EQ(read(0x4123), 42);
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
    mmu_update();
    EXPECT_EQ(read(0x4000), 'A');
    write(0x7FF6, 1);
    write(0x7FF4, 0x10);
    write(0x7FF5, 0x77);
    EXPECT_EQ(opll_table[0x10], 0x77);
}

using Firmware = Msx;

// Each block of 16 KB ends with its own number, counted from 1.
Bytes numbered_blocks(int count, bool sub_rom_mark) {
    Bytes image = msx_own_firmware(TYPE_MSX2);
    image.resize(count * SLOT_PAGE_SIZE);
    for (int block = 1; block <= count; ++block) image[block * SLOT_PAGE_SIZE - 1] = u8(block);
    if (sub_rom_mark) std::ranges::copy(std::string_view("CD"), image.begin() + 2 * SLOT_PAGE_SIZE);
    return image;
}

TEST_F(Firmware, ItsSizeDecidesWhereItsBlocksGo) {
    constexpr int NONE = 0xFF;
    const struct {
        int blocks;
        bool sub_rom_mark;
        std::vector<int> pages; // three of slot 0, three of slot 3-1
    } cases[] = {
        {5, true, {1, 2, NONE, 3, 4, 5}},       {4, false, {1, 2, 4, 3, NONE, NONE}},
        {3, true, {1, 2, NONE, 3, NONE, NONE}}, {3, false, {1, 2, 3, NONE, NONE, NONE}},
        {2, false, {1, 2, NONE, NONE, NONE, NONE}},
    };
    for (const auto& test : cases) {
        power_on(numbered_blocks(test.blocks, test.sub_rom_mark));
        std::vector<int> pages;
        for (const msx_slot_id slot : {slots_bios, slots_sub})
            for (int page = 0; page < 3; ++page) {
                select(page, slot);
                pages.push_back(read(u16((page + 1) * SLOT_PAGE_SIZE - 1)));
            }
        EXPECT_EQ(pages, test.pages);
    }
}

TEST_F(Firmware, OneThatIsRefusedLeavesTheRunningOneAlone) {
    const auto running = mem_rom;
    const auto load = [&](const Bytes& image) { return bios_load(folder.write("other.rom", image).c_str()); };
    Bytes too_short = numbered_blocks(2, false);
    too_short.pop_back();
    Bytes too_long = numbered_blocks(5, false);
    too_long.push_back(0);

    EXPECT_EQ(load({}), 1);
    EXPECT_EQ(load(random_bytes(32 * KB)), 1);
    EXPECT_EQ(load(too_short), 99);
    EXPECT_EQ(load(too_long), 99);
    EXPECT_EQ(load(msx_own_firmware(3)), 99);
    EXPECT_TRUE(mem_rom == running);
    EXPECT_EQ(type_id, TYPE_MSX2_PLUS);
    EXPECT_EQ(bios_path.view(), folder.path("msx2p.rom"));
}

TEST_F(Firmware, ItsRegionSetsTheLengthOfTheFrame) {
    for (const auto& [hertz, lines] : {std::pair{60, 262}, std::pair{50, 313}}) {
        power_on(TYPE_MSX2, hertz);
        for (const int shift : {0, 2}) {
            multi_set(shift);
            run_frames(2);
            const u32 before = main_t;
            run_frames(10);
            EXPECT_NEAR(main_t - before, 10 * lines * 228 << shift, 30);
        }
        EXPECT_EQ(VIDEO_PLAYBACK, hertz);
        EXPECT_EQ(AUDIO_LENGTH_Z, 44100 / hertz);
        EXPECT_EQ(TICKS_PER_SECOND, hertz * lines * 228);
    }
}

} // namespace
