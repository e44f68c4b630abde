// Snapshots: their layout, what survives one, the older kinds and damaged ones.
// program_test.cpp takes one into a new process.
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/packers/rle.h"
#include "framework/video/video_frame.h"
#include "machines/c64/autorun.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/d64.h"
#include "machines/c64/expansion.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii.h"
#include "machines/common/commands.h"
#include "tests/machines/c64/commodore.h"
#include "tests/machines/c64/media.h"

namespace {

// A raw snapshot is 256 + 512 + 65536 = 66304 bytes. A colour cell needs only four bits, so the
// 1024 cells share 512 bytes.
constexpr int HEADER = 256, COLOURS = 512, RAW_SIZE = HEADER + COLOURS + 64 * KB;

// The snapshots pass through real files in the fixture's folder. Saving and loading use different
// names, so a damaged file given to load() does not replace the one that save() wrote.
class Snapshots : public Commodore {
protected:
    // Leaves snap_extended set, so a later direct snap_save() writes the same kind. The check is
    // an EXPECT because a function that returns a value cannot use ASSERT.
    Bytes save(bool packed = true) {
        snap_extended = packed;
        EXPECT_EQ(snap_save(folder.path("saved.s64").c_str()), 0);
        return read_file(folder.path("saved.s64"));
    }

    int load(const Bytes& file) { return snap_load(folder.write("loaded.s64", file).c_str()); }

    static std::string hex(const Bytes& file, int offset, int size) {
        return byte2hexa(ByteView(file).subspan(offset, size));
    }
};

TEST_F(Snapshots, EverythingIsInItsPlaceAndComesBack) {
    run_frames(1);
    sid_extras = SID_EXTRAS_DE00_DF00;
    // The clock is written from the hours down to the tenths, because writing the hours stops it
    // and writing the tenths starts it again. 0x91 is 11 in BCD with the PM bit set.
    const std::pair<u16, u8> writes[] = {
        {0xDC0B, 0x91}, {0xDC0A, 0x59}, {0xDC09, 0x59}, {0xDC08, 0x09}, {0xDD04, 0x34}, {0xDD05, 0x12},
        {0xDD0E, 0x11}, {0xD418, 0x1F}, {0xD02E, 0x0A}, {0xD800, 0x03}, {0xD801, 0x0C}, {0xFFFF, 0x77},
    };
    for (const auto& [address, value] : writes) poke(address, value);
    m6510_p = 0x25;
    m6510_a = 1;
    m6510_x = 2;
    m6510_y = 3;
    m6510_s = 4;

    const Bytes raw = save(false);
    ASSERT_EQ(raw.size(), std::size_t{RAW_SIZE});
    EXPECT_TRUE(as_text(raw).starts_with("C64 SNAPSHOT V1\x1A"));
    EXPECT_EQ(hex(raw, 0x10, 4), "00000000");
    EXPECT_EQ(hex(raw, 0x20, 8), "00C0250102030400");
    EXPECT_EQ(hex(raw, 0x30, 2), "2F25");
    // Each CIA's registers lie in their own order, from 0x50 and from 0x60, so 0xDC08 is found at
    // 0x58 and 0xDD04 at 0x64.
    EXPECT_EQ(hex(raw, 0x58, 4), "09595991");
    EXPECT_EQ(hex(raw, 0x64, 2), "3412");
    EXPECT_EQ(raw[0x7E] ^ raw[0x6E], 0x11) << "the write to the control register is pending";
    EXPECT_EQ(hex(raw, 0x98, 8), "1F00000000DE00DF");
    EXPECT_EQ(raw[0xB0 + 0x2E] & 15, 0x0A);
    // The first cell takes the high half of the byte: 3 and 0xC give 0x3C.
    EXPECT_EQ(raw[HEADER], 0x3C);
    EXPECT_EQ(raw.back(), 0x77);

    const Bytes packed = save();
    EXPECT_TRUE(as_text(packed).starts_with("C64 SNAPSHOT V2\x1A"));
    // The words at 0x10 and 0x12 are the packed sizes of the colours and the RAM. Zero means that
    // the block is stored raw, as in the file above.
    EXPECT_EQ(packed.size(), std::size_t{HEADER} + mgetii(packed, 0x10) + mgetii(packed, 0x12));
    for (const Bytes& file : {raw, packed}) {
        // The state is spoilt before each load, so the equality below has to come from the file.
        sid_extras = SID_EXTRAS_NONE;
        poke(0xD800, 0);
        all_reset();
        ASSERT_EQ(load(file), 0);
        EXPECT_TRUE(save(false) == raw);
    }
}

TEST_F(Snapshots, AProgramCarriesOnAsIfNothingHadHappened) {
    for (const char* program : {"raster_split", "timer_interrupts"}) {
        all_reset();
        start(program);
        run_frames(3);
        // 1000 cycles are about 16 lines, so the snapshot is taken part of the way through a frame
        // and the raster position has to survive as well.
        m6510_main(1000);
        const Bytes midway = save();
        const int row = video_pos_y;
        run_frames(3);
        const Bytes later = save(false);

        all_reset();
        ASSERT_EQ(load(midway), 0);
        EXPECT_EQ(video_pos_y, row);
        run_frames(3);
        EXPECT_EQ(hex(save(false), 0, HEADER), hex(later, 0, HEADER)) << program;
    }
}

TEST_F(Snapshots, WhatDoesNotPackIsStoredRaw) {
    const Bytes noise = random_bytes(64 * KB);
    std::ranges::copy(noise, mem_ram.begin());
    const Bytes file = save();
    EXPECT_EQ(mgetii(file, 0x12), 0);
    all_reset();
    ASSERT_EQ(load(file), 0);
    EXPECT_TRUE(std::ranges::equal(ByteView(mem_ram).first(64 * KB), noise));
}

TEST_F(Snapshots, TheOlderPackingsAreRead) {
    const Bytes raw = save(false);
    const ByteView front = ByteView(raw).first(HEADER + COLOURS);

    Bytes packed(4 * KB);
    packed.resize(bin2rlf(packed, Bytes(64 * KB, 0x55)));
    Bytes version_1 = joined({front, packed});
    // The signature is still that of version 1, so only this size tells the reader that the RAM is
    // packed.
    mputii(version_1, 0x12, u32(packed.size()));
    ASSERT_EQ(load(version_1), 0);
    EXPECT_EQ(mem_ram[0xFFFF], 0x55);

    Bytes oldest = joined({as_bytes("C64-SNAPSHOT v1\x1A"), front.subspan(16)});
    // A run is a byte, the same byte again and the number of further copies: 2 + 254 fill a page.
    // With the closing triple that ends in 255 there are 257 triples.
    for (int page = 0; page < 256; ++page) append(oldest, Bytes{u8(page), u8(page), 254});
    append(oldest, Bytes{0, 0, 255});
    mputii(oldest, 0x10, 257 * 3);
    ASSERT_EQ(load(oldest), 0);
    EXPECT_EQ(mem_ram[0xAB12], 0xAB);
}

TEST_F(Snapshots, TheExpansionGrowsToHoldItsBanks) {
    georam_yes = true;
    ram_setcfg(RAM_DEPTH_MAX);
    // The number selects a block of 16 KB: 42 * 16 KB = 672 KB, which is 10.5 banks of 64 KB.
    poke(0xDFFF, 42); // in the eleventh bank
    poke(0xDFFE, 7);
    poke(0xDE00, 99);
    const Bytes file = save();
    EXPECT_NE(as_text(file).find("GEOB"), std::string_view::npos);

    georam_yes = false;
    ram_setcfg(0);
    all_reset();
    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(ram_depth, 5);
    // Whole banks are stored, so the mark comes back at the end of the eleventh and not at the
    // byte that was written.
    EXPECT_EQ(ram_dirty, 11 * 64 * KB - 1);
    EXPECT_EQ(peek(0xDE00), 99);
}

TEST_F(Snapshots, TheCartridgeIsFetchedAgainOrDoneWithout) {
    ASSERT_EQ(any_load(folder.write("game.crt", crt_file(32, 1, 1, 8)).c_str(), true), 0);
    poke(0xDE00, 5);
    poke(0xDE02, 7);
    poke(0xDF80, 66);
    const Bytes file = save();

    cart_remove();
    // Emptied so that the bank number 5 and the 66 have to come from the snapshot.
    cart_easy = {};
    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(peek(0xA000), 0x85);
    EXPECT_EQ(peek(0xDF80), 66);

    cart_remove();
    std::filesystem::remove(folder.path("game.crt"));
    // The cartridge's file is gone and the drive's chunk is one byte short of 44. The load reports
    // 1, and the memory map must not stay as the cartridge had it.
    EXPECT_EQ(load(joined({file, tagged("1541", Bytes(43))})), 1);
    EXPECT_EQ(mmu_mcr, MMU_MCR_STANDARD);
}

TEST_F(Snapshots, ADriveChunkSwitchesTheDriveOn) {
    // The processor's registers come first, low byte of the program counter leading, then sixteen
    // registers for each VIA from 8 and from 24, and the track at 40.
    Bytes drive = {0x34, 0xEB, 0x24, 1, 2, 3, 4, 0};
    drive.resize(44);
    drive[8 + 2] = 0x1A;
    drive[24 + 2] = 0x6F;
    drive[40] = 18;
    disc_disabled = DISC_DISABLED_USER;
    // The chunk with the unknown name has to be skipped by its length, or the drive's chunk after
    // it would not be found.
    ASSERT_EQ(load(joined({save(), tagged("NEWS", Bytes(9)), tagged("1541", drive)})), 0);
    EXPECT_FALSE(disc_disabled);
    EXPECT_THAT(
        (std::vector<int>{m6502_pc, m6502_a, m6502_s, c1541_mem[0x1802], c1541_mem[0x1C02], disc_track[0]}),
        testing::ElementsAre(0xEB34, 1, 4, 0x1A, 0x6F, 18));
}

TEST_F(Snapshots, DamageIsReportedOrHarmless) {
    const Bytes raw = save(false), packed = save();
    Bytes wrong_length = packed;
    mputii(wrong_length, 0x12, 10);
    // Set after the saves, so a refused file that had already overwritten part of the machine
    // would show.
    m6510_a = mem_ram[0] = 42;
    for (const Bytes& file :
         {Bytes(raw.begin(), raw.end() - 1), Bytes(raw.begin(), raw.begin() + 300), wrong_length})
        EXPECT_EQ(load(file), 1);
    EXPECT_TRUE(m6510_a == 42 && mem_ram[0] == 42);

    const Bytes registers = tagged("REU0", Bytes(20));
    // The character '/' comes just before '0' and names no bank: its 64 KB of ones must neither
    // enlarge the expansion nor reach the RAM.
    EXPECT_EQ(load(joined({raw, registers, tagged("REU/", Bytes(64 * KB, 1)), tagged("GEO0", Bytes(2))})), 0);
    EXPECT_EQ(ram_cap | mem_ram[0], 0);
    EXPECT_EQ(load(joined({raw, registers, tagged("REU1", Bytes(5, 1))})), 1);
    EXPECT_EQ(load(joined({raw, registers, tagged("REUz", Bytes(64 * KB))})), 0);
    EXPECT_EQ(ram_dirty, MEM_EXPANSION_MAX - 1);

    for (u32 seed = 1; seed <= 40; ++seed) {
        Bytes file =
            joined({raw, tagged("REU0", random_bytes(20, seed)), tagged("1541", random_bytes(44, seed))});
        // The first 0x20 bytes keep their signature and sizes, so the file is accepted and the
        // running machine has to cope with whatever registers it gets.
        std::ranges::copy(random_bytes(HEADER - 0x20, seed), &file[0x20]);
        ASSERT_EQ(load(file), 0);
        for (int slice = 0; slice < 1000; ++slice) m6510_main(63);
    }
}

TEST_F(Snapshots, AFullDiscLeavesTheOlderFile) {
    const Bytes first = save();
    const FullDisc full(100);
    // snap_path still names the first save. With room for 100 bytes the new file cannot be
    // completed, and the old one must still be whole.
    EXPECT_EQ(snap_save(snap_path.c_str()), 1);
    EXPECT_TRUE(read_file(snap_path.c_str()) == first);
}

TEST_F(Snapshots, LoadingCallsOffAnAutorun) {
    const Bytes file = save();
    ASSERT_EQ(any_load(program_path("c64/colours.prg").c_str(), true), 0);
    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(autorun_m, AUTORUN_IDLE);
}

} // namespace
