// How a firmware image is laid out in the slots, and what follows from its region.
#include "machines/msx/raster.h"
#include "tests/machines/msx/msx.h"

namespace {

using Firmware = Msx;

// Each block of 16 KB ends with its own number, counted from 1.
Bytes numbered_blocks(int count, bool sub_rom_mark) {
    // Only the first two blocks come from the firmware; resizing fills the others with zeros. The
    // mark goes to the start of the third block, so it must not be asked for with fewer than
    // three.
    Bytes image = msx_own_firmware(TYPE_MSX2);
    image.resize(count * SLOT_PAGE_SIZE);
    for (int block = 1; block <= count; ++block) image[block * SLOT_PAGE_SIZE - 1] = u8(block);
    if (sub_rom_mark) std::ranges::copy(std::string_view("CD"), image.begin() + 2 * SLOT_PAGE_SIZE);
    return image;
}

TEST_F(Firmware, ItsSizeDecidesWhereItsBlocksGo) {
    // Empty pages read as 0xFF, which no block has for its number.
    constexpr int NONE = 0xFF;
    // The third block is the one that moves. Alone it goes to page 2 of slot 0, or to slot 3-1 if
    // it bears the mark; with a fourth behind it, it goes to slot 3-1 even without one.
    const struct {
        int blocks;
        bool sub_rom_mark;
        std::vector<int> pages; // three of slot 0, three of slot 3-1
    } cases[] = {
        {5, true, {1, 2, NONE, 3, 4, 5}},           {4, false, {1, 2, 4, 3, NONE, NONE}},
        {3, true, {1, 2, NONE, 3, NONE, NONE}},     {3, false, {1, 2, 3, NONE, NONE, NONE}},
        {2, false, {1, 2, NONE, NONE, NONE, NONE}},
    };
    for (const auto& test : cases) {
        power_on(numbered_blocks(test.blocks, test.sub_rom_mark));
        std::vector<int> pages;
        for (const msx_slot_id slot : {slots_bios, slots_sub})
            for (int page = 0; page < 3; ++page) {
                select(page, slot);
                // The last byte of the page, 0x3FFF, 0x7FFF or 0xBFFF, is where the block carries
                // its number.
                pages.push_back(read(u16((page + 1) * SLOT_PAGE_SIZE - 1)));
            }
        EXPECT_EQ(pages, test.pages);
    }
}

TEST_F(Firmware, OneThatIsRefusedLeavesTheRunningOneAlone) {
    const auto running = mem_rom;
    const auto load = [&](const Bytes& image) { return bios_load(folder.write("other.rom", image).c_str()); };
    // Two and five blocks are the smallest and largest sizes in the table above, so each of these
    // misses by one byte.
    Bytes too_short = numbered_blocks(2, false);
    too_short.pop_back();
    Bytes too_long = numbered_blocks(5, false);
    too_long.push_back(0);

    EXPECT_EQ(load({}), 1);
    EXPECT_EQ(load(random_bytes(32 * KB)), 1);
    // These three start like a firmware and fail by their length or generation, which gives 99.
    // The empty and the random image lack that start and give 1.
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
            // The product is formed before the shift: 10 * 262 * 228 = 597360 ticks at 60 Hz, and
            // four times that with a shift of 2. Thirty ticks for ten frames leave no room for an
            // error that grows by a few ticks a frame.
            EXPECT_NEAR(main_t - before, 10 * lines * 228 << shift, 30);
        }
        EXPECT_EQ(VIDEO_PLAYBACK, hertz);
        EXPECT_EQ(AUDIO_LENGTH_Z, 44100 / hertz);
        // The CPU is still at four times its speed here, so this constant must not follow the
        // multiplier.
        EXPECT_EQ(TICKS_PER_SECOND, hertz * lines * 228);
    }
}

} // namespace
