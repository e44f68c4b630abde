// Snapshots: where each thing lies in the file, that all of it comes back, and damaged files.
#include "devices/playcity/playcity.h"
#include "framework/packers/rle.h"
#include "framework/video/video_frame.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/cmos.h"
#include "machines/msx/opll.h"
#include "machines/msx/raster.h"
#include "machines/msx/scc.h"
#include "machines/msx/vdp_commands.h"
#include "tests/machines/msx/msx.h"
#include "tests/support/bytes.h"

namespace {

using testing::ElementsAre;

// The file holds the header, the first block of video RAM, the first block of main RAM, and then
// tagged chunks for the rest. Unpacked, each of the two is BLOCK long, but video RAM takes only 16
// KB in a snapshot of TYPE_MSX.
constexpr int HEADER_SIZE = 256, BLOCK = 64 * KB;

class Snapshots : public Msx {
protected:
    Bytes save() {
        EXPECT_EQ(snap_save(path.c_str()), 0);
        return read_file(path);
    }

    int load(const Bytes& file) { return snap_load(folder.write("in.stx", file).c_str()); }

    void insert_cartridge() {
        Bytes image = read_file(program_path("msx/hello.rom"));
        image.resize(128 * KB);
        // Marks the start of 8 KB bank 5, at 0xA000 in the image, so that reading 0x55 at 0x4000
        // proves that this bank is switched in.
        image[5 * 8 * KB] = 0x55;
        ASSERT_EQ(cart_insert(folder.write("game.rom", image).c_str()), 0);
    }

    // Every device gets something of its own to remember.
    void make_busy() {
        ram_setcfg(4);
        insert_cartridge();
        playcity_disabled = false;
        opll_internal = true;
        // The pair 0x34, 0x52 to port 0x99 sets video address 0x1234 for writing; 0x77 lands there
        // and moves the address on to 0x1235. The final 0x66 is half a pair, so the snapshot has
        // to keep a waiting byte and its flag as well.
        const std::pair<u8, u8> writes[] = {
            {0xA0, 2},    {0xA1, 0x21}, {0x10, 4},    {0x11, 0x43}, {0x7C, 0x20}, {0x7D, 0x15},
            {0xB4, 1},    {0xB5, 5},    {0xFE, 0x1F}, {0xAA, 0x18}, {0x99, 0x2A}, {0x99, 0x99},
            {0x9A, 0x34}, {0x9A, 0x05}, {0x99, 0x34}, {0x99, 0x52}, {0x98, 0x77}, {0x99, 0x66},
        };
        for (const auto& [port, value] : writes) z80_send(port, value);
        select(1, slots_1st);
        write(0x4000, 5);
        // Needs more than eight bits, as the file keeps low and high bytes of the banks apart:
        // 0x34 goes to 0xF7 and 0x12 to 0xFF.
        cart_bank[7] = 0x1234;
        sccplus_table_send(SCC_VOLUMES, 15);
        sccplus_ready = sram_dirt = true;
        sram_mask = 3;
        sram.back() = sccplus_ram.back() = vdp_ram.back() = mem_ram[8 * BLOCK - 1] = 0x99;
        std::ranges::copy(random_bytes(BLOCK), mem_ram.begin()); // which does not pack

        u16 value = 0x0201;
        // Numbers the bytes in file order, low byte first: AF gets 0x0201, BC 0x0403 and so on to
        // PC with 0x1817. IR adds 0x19 and 0x1A, high byte first, which makes 26 bytes in a row.
        for (u16* pair : {&z80_af, &z80_bc, &z80_hl, &z80_de, &z80_af2, &z80_bc2, &z80_hl2, &z80_de2, &z80_ix,
                          &z80_iy, &z80_sp, &z80_pc})
            *pair = std::exchange(value, u16(value + 0x0202));
        z80_ir = 0x191A;
        z80_iff = Z80_IFF_ENABLED;
        z80_imd = 2;
        vdp_raster_seek(300, 100);
    }

    const std::string path = folder.path("out.stx");
};

TEST_F(Snapshots, EverythingHasItsPlaceInTheFile) {
    // Packing would move what lies behind the header, and the offsets below are fixed.
    snap_extended = false;
    make_busy();
    const Bytes file = save();
    const auto at = [&](int offset, int count) { return Bytes(&file[offset], &file[offset + count]); };

    EXPECT_EQ(as_text(at(0, 16)), "MSX SNAPSHOT V1\x1A");
    // The words at 0x10 and 0x12 are the packed lengths of the two blocks; zero means that a block
    // is stored plain.
    EXPECT_THAT(at(0x10, 5), ElementsAre(0, 0, 0, 0, 0x82));
    for (int i = 0; i < 26; ++i) EXPECT_EQ(file[0x20 + i], i + 1);
    EXPECT_THAT(at(0x3A, 3), ElementsAre(1, 1, 2));
    EXPECT_EQ(file[0x42], 0x21);
    EXPECT_THAT(at(0x50, 12), ElementsAre(2, 0, 0, 0, 0x04, 0, 0x18, 0x82, 3, 2, 0x1F, 0));
    // The waiting 0x66 with its flag, the 0x77, the address 0x1235, and the beam, whose 300 is
    // stored doubled as 600.
    EXPECT_THAT(at(0x60, 12), ElementsAre(0x66, 1, 0x77, 0, 0x35, 0x12, 0, 0, 600 % 256, 2, 100, 0));
    EXPECT_THAT(at(0xA0, 2), ElementsAre(0x34, 0x05));
    EXPECT_THAT(at(0xC9, 2), ElementsAre(0xFE, 0x2A));
    EXPECT_EQ(file[0xD0], 0x05);
    EXPECT_EQ(file[0xEE], 1);
    EXPECT_THAT(at(0xF0, 16), ElementsAre(5, 0, 0, 0, 0, 0, 0, 0x34, 0, 0, 0, 0, 0, 0, 0, 0x12));
    EXPECT_EQ(file[HEADER_SIZE + 0x1234], 0x77);
    EXPECT_TRUE(at(HEADER_SIZE + BLOCK, BLOCK) == random_bytes(BLOCK));

    ByteReader chunks(file);
    std::string ids;
    for (chunks.skip(HEADER_SIZE + 2 * BLOCK); !chunks.at_end(); chunks.skip(chunks.le32()))
        ids += chunks.text(4);
    EXPECT_EQ(ids, "VDP1RAM1RAM2RAM3RAM4RAM5RAM6RAM7OWNRSRM0SRM1SRM2SRM3SCC+SCC0OPLLPSG2");
    EXPECT_TRUE(chunks.ok());
}

TEST_F(Snapshots, AllOfItComesBackInAnotherMachine) {
    for (const bool extended : {false, true}) {
        snap_extended = extended;
        make_busy();
        const Bytes file = save();
        // One 64 KB block is random, but the others pack so well that the whole stays under 128
        // KB.
        EXPECT_EQ(file.size() < 2 * BLOCK, extended);

        sram_dirt = false;
        cart_remove();
        ram_setcfg(2);
        power_on(TYPE_MSX, 60);
        playcity_disabled = true;
        cmos_table = {};
        z80_af = z80_bc = z80_de = z80_hl = z80_af2 = z80_bc2 = z80_de2 = z80_hl2 = 0;
        vdp_raster_seek(0, 0);

        ASSERT_EQ(load(file), 0);
        EXPECT_TRUE(snap_done);
        EXPECT_EQ(LINES_PER_FRAME, 313);
        EXPECT_EQ(ram_getcfg(), 4);
        EXPECT_EQ(read(0x4000), 0x55) << "the cartridge should be back, with its bank";
        // Leaves the flag set, so that the second pass shows whether loading clears it.
        EXPECT_FALSE(std::exchange(opll_playing, true));
        EXPECT_TRUE(save() == file);
    }
}

// Empty video RAM crowds lines 1 to 8 with every sprite. Once sprite 0 moves down the fifth on those lines
// is sprite 5, but a machine that still holds the flag of sprite 4 goes on showing that one.
TEST_F(Snapshots, AHeldFifthSpriteFlagComesBack) {
    power_on(TYPE_MSX);
    run_frames(2); // the first may be only the rest of a frame begun before the reset
    for (const auto& [port, value] :
         {std::pair{VDP_PORT_CONTROL, 0x00}, {VDP_PORT_CONTROL, 0x40}, {VDP_PORT_DATA, 100}})
        z80_send(port, u8(value));
    const Bytes file = save();

    power_on(TYPE_MSX);
    ASSERT_EQ(load(file), 0);
    run_frames(1);
    // 0x80 is the end of the frame, 0x40 the fifth sprite flag and 4 the number held with it.
    EXPECT_EQ(vdp_state[VDP_STATUS0], 0x80 | 0x40 | 4);
}

TEST_F(Snapshots, ASilentSccPlusGetsItsModeBack) {
    cart_id = CART_KONAMI_SCC;
    insert_cartridge();
    sccplus_ready = true;
    // Both pages are needed: the mode register at 0xBFFE lies in page 2, the byte tried at 0x4000
    // in page 1.
    for (int page : {1, 2}) select(page, slots_1st);
    const Bytes read_only = save();
    write(0xBFFE, 0x10);
    const Bytes writable = save();

    // The machine is still in the writable mode here, so this load has to take that away and the
    // next one has to bring it back.
    ASSERT_EQ(load(read_only), 0);
    write(0x4000, 0x42);
    EXPECT_EQ(read(0x4000), 0xFF);
    ASSERT_EQ(load(writable), 0);
    write(0x4000, 0x42);
    EXPECT_EQ(read(0x4000), 0x42);
}

// Each further zero makes the packed block about a byte shorter, so one of these comes to its own size.
TEST_F(Snapshots, ABlockThatBarelyPacksComesBack) {
    power_on(TYPE_MSX);
    Bytes block = random_bytes(16 * KB);
    int packed_length = 0;
    // Stops at the first file with a packed length, the first in which packing gained anything.
    // Until then the block is stored plain and has to come back just the same.
    for (int zeros = 0; zeros < KB && !packed_length; ++zeros) {
        block[zeros] = 0;
        std::ranges::copy(block, vdp_ram.begin());
        const Bytes file = save();
        packed_length = mgetii(file, 0x10);
        vdp_ram.fill(0);
        ASSERT_EQ(load(file), 0);
        ASSERT_TRUE(std::equal(block.begin(), block.end(), vdp_ram.begin())) << zeros;
    }
    // At most seven bytes shorter than the plain 16384, so the loop did meet the border case.
    EXPECT_GT(packed_length, 16 * KB - 8);
}

TEST_F(Snapshots, OlderPackingIsReadAndUnknownChunksAreSkipped) {
    power_on(TYPE_MSX);
    snap_extended = false;
    Bytes file = save();
    EXPECT_EQ(file.size(), HEADER_SIZE + 16u * KB + BLOCK);

    Bytes packed(BLOCK);
    packed.resize(bin2rlf(packed, Bytes(BLOCK, 0x42)));
    mputii(file, 0x10, 16 * KB); // as long as the block itself, and so not packed
    mputii(file, 0x12, u32(packed.size()));
    file.resize(HEADER_SIZE + 16 * KB);
    append(file, packed);
    append(file, tagged("SCC1", Bytes(5)));
    append(file, tagged("SRM4", Bytes(8 * KB)));
    append(file, tagged("OPLL", Bytes(65, 1)));
    // Stands behind the chunks to be skipped, so it is found only if their lengths were stepped
    // over exactly.
    append(file, tagged("RAM2", packed));

    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(mem_ram[BLOCK - 1], 0x42);
    EXPECT_EQ(mem_ram[2 * BLOCK], 0x42);
    EXPECT_EQ(ram_getcfg(), 3);
    EXPECT_EQ(opll_table[0], 0);
}

TEST_F(Snapshots, AForeignHeaderOrMissingFirmwareChangesNothing) {
    const Bytes good = save();
    // The file for a plain MSX now exists but holds the firmware of another type, which has to
    // count as missing.
    folder.write("msx.rom", msx_own_firmware(TYPE_MSX2)); // not what its name says
    z80_pc = 0x1234;
    // Spoils one byte at a time: the first letter, the version digit, and the machine type, which
    // is 0x82 in the good file.
    for (const auto& [offset, value] :
         {std::pair{0x00, 0x4E}, {0x0E, 0x33}, {0x14, 3}, {0x14, 1}, {0x14, 0}}) {
        Bytes file = good;
        file[offset] = u8(value);
        EXPECT_EQ(load(file), 1);
        EXPECT_EQ(z80_pc, 0x1234);
        EXPECT_EQ(type_id, TYPE_MSX2_PLUS);
    }
    EXPECT_EQ(load(Bytes(good.begin(), good.begin() + HEADER_SIZE - 1)), 1);
    EXPECT_EQ(z80_pc, 0x1234);
}

TEST_F(Snapshots, AShortFileFailsButLeavesTheMapInStepWithTheRegisters) {
    select(2, slots_ram);
    for (const bool extended : {false, true}) {
        snap_extended = extended;
        const Bytes file = save();
        const std::size_t ram_start = HEADER_SIZE + (extended ? mgetii(file, 0x10) : BLOCK);
        // The cuts fall two bytes into video RAM, two bytes into main RAM and two bytes before the
        // end.
        for (const std::size_t size : {std::size_t(HEADER_SIZE + 2), ram_start + 2, file.size() - 2}) {
            all_reset();
            EXPECT_EQ(load(Bytes(file.begin(), file.begin() + size)), 1) << size;
            // The header is whole in each of these files, so its slot register is taken over
            // although the load fails, and ps_slot has to follow it.
            EXPECT_EQ(ps_slot[2], slots_ram);
            EXPECT_FALSE(snap_done);
        }
    }
}

TEST_F(Snapshots, UnsavedSramStaysDueAndADamagedChunkDoesNotReachIt) {
    Bytes file = save();
    insert_cartridge();
    sram_dirt = true;
    EXPECT_EQ(load(file), 0);
    EXPECT_TRUE(sram_dirt);

    append(file, tagged("SRM0", Bytes(8 * KB)));
    // The chunk now promises one byte more than there is. None of its zeros may reach sram, which
    // still starts with 0xFF.
    file.pop_back();
    EXPECT_EQ(load(file), 1);
    EXPECT_EQ(sram[0], 0xFF);
}

TEST_F(Snapshots, SramGoesOnlyIntoItsOwnCartridge) {
    constexpr u8 SRAM_BANK = 0x10;
    const auto play = [&](const std::string& game, u8 progress) {
        Bytes image = read_file(program_path("msx/hello.rom"));
        image.resize(128 * KB, u8(game[0]));
        cart_id = CART_ASCII_16K_SRAM;
        ASSERT_EQ(cart_insert(folder.write(game + ".rom", image).c_str()), 0);
        for (int page : {1, 2}) select(page, slots_1st);
        // The ROM has eight banks of 16 KB, so 0x10 lies beyond them and shows SRAM at 0x8000,
        // where the next write puts the progress.
        write(0x7000, SRAM_BANK);
        write(0x8000, progress);
    };
    play("first", 1);
    const Bytes file = save();
    // The snapshot holds progress 1 of the first game. The second game keeps its own 2, while the
    // first goes back from 2 to 1.
    for (const auto& [game, kept] : {std::pair<std::string, int>{"second", 2}, {"first", 1}}) {
        play(game, 2);
        ASSERT_EQ(load(file), 0);
        EXPECT_EQ(cart_bank[1] == SRAM_BANK, game == "first");
        cart_remove();
        EXPECT_EQ(read_file(folder.path(game + ".srm"))[0], kept);
    }
}

TEST_F(Snapshots, AnyRegistersAtAllMakeAMachineThatRuns) {
    playcity_disabled = false;
    const Bytes good = save();
    for (u32 seed = 0; seed < 40; ++seed) {
        Bytes file = good;
        // Seed 0 stands for all ones. The first 0x20 bytes stay as they were, since a wrong
        // signature, length or type would make the load fail before the registers matter.
        std::ranges::copy(seed ? random_bytes(HEADER_SIZE - 0x20, seed) : Bytes(HEADER_SIZE - 0x20, 0xFF),
                          file.begin() + 0x20);
        // With the second PSG on, PSG2 is the last chunk, so this spoils its final byte.
        file.back() = 0xFF;
        ASSERT_EQ(load(file), 0);
        EXPECT_LT(video_pos_x, VDP_LINE_HALF_DOTS);
        EXPECT_LE(vdp_where, VDP_WHERE_MASK);
        EXPECT_LT(vdp_blit_dx, 512);
        EXPECT_LT(playcity_index[0], PSG_REGISTERS);
        z80_send(0xB5, z80_recv(0xB5));
        run_frames(2);
    }
}

TEST_F(Snapshots, ASaveThatDoesNotReachTheDiscIsAFailure) {
    EXPECT_EQ(snap_save(folder.path("no/folder.stx").c_str()), 1);
    const FullDisc full(HEADER_SIZE);
    EXPECT_EQ(snap_save(path.c_str()), 1);
    EXPECT_FALSE(snap_done);
}

} // namespace
