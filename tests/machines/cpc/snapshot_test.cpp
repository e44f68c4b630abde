/*
 * Snapshot files are built byte by byte in memory, loaded into a running machine, and the
 * registers, memory and devices compared with what was written. Other tests go the opposite way
 * and check the bytes of a saved file, or load it again after a reset. The fixture holds the image
 * being built, which each test starts afresh, patches at absolute offsets and extends with chunks
 * before loading. The last test hands a snapshot to a separate emulator process and takes back the
 * one that it saves.
 */
#include "devices/dandanator/card.h"
#include "devices/fdc765/fdc765.h"
#include "devices/playcity/playcity.h"
#include "framework/helpers/byte_reader.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"
#include "tests/machines/cpc/cpc.h"
#include "tests/support/program.h"
#include "tests/support/samples.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr std::size_t HEADER_SIZE = 256;

// Every test starts from a 6128 that has been switched on, so whatever a load leaves alone is
// still that machine's.
class Snapshots : public Cpc {
protected:
    Snapshots() { power_on(TYPE_6128); }

    // Drops the previous image and its chunks. The header has the signature, the version at 0x10
    // and the size of the dump in KB at 0x6B; all the rest is zero. With a dump of 0 the memory
    // has to come from chunks.
    void begin(int version, int dump_kbytes) {
        file.assign(HEADER_SIZE + dump_kbytes * KB, 0);
        put(0, "4D56202D20534E41");
        file[0x10] = u8(version);
        mputii(file, 0x6B, dump_kbytes);
    }

    // Overwrites bytes and doesn't extend the file, so a chunk must be added before its body can
    // be patched.
    void put(int offset, const std::string& hex) { std::ranges::copy(from_hex(hex), file.begin() + offset); }

    // A chunk is a name of four letters, the length of its body in four bytes, low byte first, and
    // the body. The length doesn't count these eight bytes.
    void add_chunk(std::string_view name, const Bytes& body) {
        file.insert(file.end(), name.begin(), name.end());
        file.resize(file.size() + 4);
        mputiiii(file, file.size() - 4, u32(body.size()));
        file.insert(file.end(), body.begin(), body.end());
    }

    // 65535 bytes of 0x11 in runs, and then the rest.
    static Bytes packed(const std::string& rest) {
        std::string hex;
        // A run is 0xE5, a count and a value: 257 * 255 = 65535. That is one byte short of a
        // block, so the end of the packed data is in the caller's hands.
        for (int run = 0; run < 257; ++run) hex += "E5FF11";
        return from_hex(hex + rest);
    }

    int load() { return snap_load(folder.write("in.sna", file).c_str()); }

    Bytes save() {
        EXPECT_EQ(snap_save(folder.path("out.sna").c_str()), 0);
        return read_file(folder.path("out.sna"));
    }

    Bytes file;
};

TEST_F(Snapshots, EveryFieldOfTheHeaderHasItsPlace) {
    begin(3, 64);
    // Words are stored low byte first, so 01 02 is read back as 0x0201.
    put(0x11, "0102 0304 0506 0708 09 0A 01 00 0B0C 0D0E 0F10 1112 02 1314 1516 1718 191A");
    put(0x2E,
        "10 000102030405060708090A0B0C0D0E0F1F 8D 05 0C 3F282E8E2602191E00070000301234560000 07 313233 92");
    put(0x5A, "08 4101420243031F380F0E0D44450AF346");
    put(0x6D, "01");
    put(0x9C, "01 05060708");
    put(0xA4, "02");
    put(0xA9, "30 00 1E 07 01 02 03 4F 01 02 21 01 80 01 00");
    ASSERT_EQ(load(), 0);

    // The extra parentheses keep the macro from taking the commas inside the braces as its own.
    EXPECT_THAT((std::array{z80_af, z80_bc, z80_de, z80_hl, z80_ir, z80_iff, z80_ix, z80_iy, z80_sp, z80_pc,
                            z80_af2, z80_bc2, z80_de2, z80_hl2}),
                ElementsAre(0x0201, 0x0403, 0x0605, 0x0807, 0x0A09, 1, 0x0C0B, 0x0E0D, 0x100F, 0x1211, 0x1413,
                            0x1615, 0x1817, 0x1A19));
    EXPECT_THAT(
        (std::array{z80_imd, gate_index, gate_table[16], gate_mcr, gate_ram, crtc_index, crtc_table[13],
                    gate_rom, psg_index, psg_table[8], type_id, disc_track[1], crtc_type}),
        ElementsAre(2, 16, 31, 13, 5, 12, 0x12, 7, 8, 15, TYPE_664, 6, 2));
    // Some fields are not held as they are stored: the 3 at 0xAF becomes 23, and the 1 at 0xB4
    // becomes 0x80. The line is worked out from two counters, as 30 * 8 + 7 = 247.
    EXPECT_THAT(
        (std::array<int, 11>{crtc_count_r0, crtc_count_r4, crtc_count_r9, crtc_count_r5, crtc_count_r3x,
                             gate_count_r3y, irq_delay, irq_timer, z80_irq, crtc_line, playcity_clock}),
        ElementsAre(48, 30, 7, 1, 2, 23, 2, 33, 0x80, 247, 3));
    // The third byte of BASIC tells its version, so this shows that the ROM was changed along with
    // the model.
    EXPECT_EQ(rom_page(ROM_PAGE_BASIC)[2], TYPE_664);

    snap_extended = false;
    // The plain format dumps all the memory in use, not the 64K that were loaded, so the expected
    // header needs the new size.
    mputii(file, 0x6B, ram_dirty);
    const Bytes saved = save();
    EXPECT_THAT(ByteView(saved).first(0xE0), ElementsAreArray(file.data(), 0xE0));
    EXPECT_TRUE(as_text(saved).substr(0xE0).starts_with("ambrel"));
    EXPECT_EQ(saved.size(), HEADER_SIZE + ram_dirty * KB);
}

TEST_F(Snapshots, TheLoadedMachineHasNoTimerRunningFromBefore) {
    for (const u8 card : {0x00, 0xF3}) {
        // The first write announces a time constant and the second gives it, which starts the
        // timer. It is started again for each file, as the load before has stopped it.
        z80_send(0xF881, 0x27);
        z80_send(0xF881, 100);
        ASSERT_GT(playcity_ctc_count, 0);
        begin(3, 64);
        file[0x69] = card;
        ASSERT_EQ(load(), 0);
        EXPECT_EQ(playcity_ctc_count, 0) << +card;
        EXPECT_FALSE(playcity_disabled);
    }
}

TEST_F(Snapshots, OlderVersionsLeaveWhatTheyDoNotHave) {
    // Version 1 must come first: it expects the 6128 of the fixture, and version 2 turns the
    // machine into a 464.
    for (const int version : {1, 2}) {
        begin(version, 64);
        file[0x6D] = TYPE_464;
        file[0xA4] = 2;
        file[0xB3] = 40;
        // The last byte of the dump lands at 0xFFFF, which proves that the memory was loaded even
        // where the fields were not.
        file.back() = u8(version);
        ASSERT_EQ(load(), 0);
        EXPECT_EQ(type_id, version == 1 ? TYPE_6128 : TYPE_464);
        EXPECT_THAT((std::array{crtc_type, irq_timer, mem_ram[0xFFFF]}), ElementsAre(1, 0, version));
    }
}

TEST_F(Snapshots, ChunksContinueTheDumpAndTheRamGrows) {
    begin(3, 128);
    // The blocks come out of order, one of them twice, with an unknown chunk between them that has
    // to be skipped by its length. The later MEM3 wins. It is as long as a block, so its bytes are
    // taken as they are, 0xE5 included.
    add_chunk("MEM3", Bytes(RAM_BLOCK_SIZE, 9));
    add_chunk("MEM2", packed("E500"));
    add_chunk("ROMS", {1, 2, 3});
    add_chunk("MEM3", Bytes(RAM_BLOCK_SIZE, 0xE5));
    ASSERT_EQ(load(), 0);
    // The last two bytes of block 2, where E5 00 stands for a single 0xE5, and the first of block
    // 3.
    EXPECT_THAT(ByteView(mem_ram).subspan(3 * RAM_BLOCK_SIZE - 2, 3), ElementsAre(0x11, 0xE5, 0xE5));
    EXPECT_EQ(ram_depth, 3);

    begin(3, 64);
    ASSERT_EQ(load(), 0);
    // A smaller snapshot doesn't take the added memory away; only the amount in use goes back to
    // 64K.
    EXPECT_EQ(ram_depth, 3);
    EXPECT_EQ(ram_dirty, 64);
}

TEST_F(Snapshots, RunsArePackedAndNoiseIsNot) {
    std::fill_n(mem_ram.begin(), RAM_BLOCK_SIZE, 0);
    // Two equal bytes stay as they are, since a run takes three. Three become E5 03 02. A single
    // 0xE5 must be written as E5 00, and even two of them go as a run.
    std::ranges::copy(from_hex("0101 020202 E5 03 E5E5"), mem_ram.begin());
    std::ranges::copy(random_bytes(RAM_BLOCK_SIZE), mem_ram.begin() + RAM_BLOCK_SIZE);
    ram_dirty = 128;
    const Bytes saved = save();
    ByteReader chunks(saved);
    chunks.seek(HEADER_SIZE);
    ASSERT_TRUE(chunks.accept("MEM0"));
    EXPECT_THAT(chunks.take(chunks.le32()).first(14),
                ElementsAreArray(from_hex("0101 E50302 E500 03 E502E5 E5FF00")));
    ASSERT_TRUE(chunks.accept("MEM1"));
    // Packing would make noise longer, as each 0xE5 in it takes a second byte, so the block is
    // stored whole.
    EXPECT_EQ(chunks.le32(), RAM_BLOCK_SIZE);
    EXPECT_EQ(chunks.remaining(), RAM_BLOCK_SIZE);
}

TEST_F(Snapshots, ADamagedFileLeavesAMachineThatRuns) {
    // In turn: a byte short of a block, a run without its count, a run without its value, and a
    // byte more than a block.
    for (const Bytes& body : {packed(""), packed("E5"), packed("E501"), Bytes(RAM_BLOCK_SIZE + 1)}) {
        begin(3, 0);
        // 0x8C switches both ROMs off, so address 0 must show RAM even though the load failed.
        file[0x40] = 0x8C;
        file[0xA4] = 7;
        add_chunk("MEM0", body);
        EXPECT_EQ(load(), 1);
        EXPECT_FALSE(snap_done);
        // The type of 7 is limited to the highest there is.
        EXPECT_EQ(crtc_type, 4);
        EXPECT_EQ(z80_peek(0), mem_ram[0]) << "the map should follow the registers";
        run_frames(2);
    }
    for (const int dump_kbytes : {2112, 2128, 72}) {
        begin(3, dump_kbytes);
        // The body itself is sound, 65535 bytes and a last 0, so it isn't the packing that makes
        // these loads fail.
        add_chunk("MEMX", packed("00"));
        EXPECT_EQ(load(), 1) << dump_kbytes;
    }
    for (u32 seed = 1; seed <= 40; ++seed) {
        begin(3, 64);
        // The two copies leave out the size of the dump at 0x6B, as a wrong size would end the
        // load before the random registers were tried.
        std::ranges::copy(random_bytes(0x6B - 0x11, seed), &file[0x11]);
        std::ranges::copy(random_bytes(HEADER_SIZE - 0x6D, seed + 100), &file[0x6D]);
        if (seed & 1) add_chunk("CPC+", random_bytes(2296, seed));
        ASSERT_EQ(load(), 0);
        EXPECT_LE(plus_gate_counter, PLUS_GATE_LAST_POSITION);
        run_frames(2);
    }
}

TEST_F(Snapshots, AFullDiscIsAFailure) {
    // A save to an ordinary file works first, so the failure below can only come from the disc.
    save();
    const FullDisc full(300);
    EXPECT_EQ(snap_save(folder.path("full.sna").c_str()), 1);
    EXPECT_FALSE(snap_done);
}

TEST_F(Snapshots, ThePlusChunkHoldsTheAsic) {
    // Offset of the chunk's body: the header, the dump, and the chunk's name and length.
    constexpr int BODY = HEADER_SIZE + 64 * KB + 8;
    begin(3, 64);
    add_chunk("CPC+", Bytes(2296));
    // Sprite pixels are packed two to a byte, so 0x9A at 0x7FF gives 9 and 10 at 0x4FFE and
    // 0x4FFF. The sprites' attributes follow from 0x800.
    put(BODY + 0x7FF, "9A 10FF 2000 0F");
    put(BODY + 0x8BE, "4506 50 60 3040 81 F8 B9");
    put(BODY + 0x8D0, "0040 03");
    put(BODY + 0x8DF, "05 0100 0240 0300 04");
    // 0xB9 pages the ASIC's registers in at 0x4000, without which the peeks below would read RAM.
    put(BODY + 0x8F4, "09 B9 01 0E");
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(type_id, TYPE_PLUS);
    EXPECT_THAT(
        (std::array{z80_peek(0x4FFE), z80_peek(0x4FFF), z80_peek(0x6001), z80_peek(0x643F), z80_peek(0x6800),
                    z80_peek(0x6805), z80_peek(0x6C02), z80_peek(0x6C0F), plus_gate_counter}),
        ElementsAre(9, 10, 0xFF, 6, 0x50, 0xF8, 3, 5, 14));
    EXPECT_EQ(plus_dma_regs[0].loop_address, 0x4002);
    EXPECT_EQ(plus_dma_regs[2].prescaler_count, 9);
    const Bytes saved = save();
    EXPECT_THAT(ByteView(saved).last(2304), ElementsAreArray(ByteView(file).last(2304)));
    // The header said 0 for the model; the chunk alone made it a Plus, and this is now saved.
    EXPECT_EQ(saved[0x6D], 4);

    put(BODY + 0x8C6, "55");
    // This byte and the one at 0x8C6 now differ. The result of 3, the low bits of 0xA3, shows
    // which of them is used.
    put(BODY + 0x8F5, "A3");
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(plus_gate_mcr, 3);

    begin(2, 64); // without the chunk the ASIC is locked, and has the Gate Array's colours
    file[0x6D] = 6;
    file[0x2F] = 12;
    ASSERT_EQ(load(), 0);
    EXPECT_FALSE(plus_gate_enabled);
    EXPECT_EQ(video_clut[0], 0xFF0000u);
}

TEST_F(Snapshots, TheCardComesAndGoesWithItsChunk) {
    const Bytes without = save();
    Bytes card(2 * BANK_SIZE, 0xDD);
    mputmmmm(card, 8, 0xFDFDFD77);
    // The first byte of the card's second bank, which the configuration below puts at address 0.
    card[BANK_SIZE] = 0xEE;
    ASSERT_EQ(dandanator_load(folder.write("card.des", card).c_str()), 0);
    dandanator_cfg[2] = 1;
    dandanator_update();
    const Bytes with = save();

    // The card is still in when the first file is loaded, so that load has to remove it and the
    // second has to bring it back.
    for (const bool inserted : {false, true}) {
        all_reset();
        file = inserted ? with : without;
        ASSERT_EQ(load(), 0);
        EXPECT_EQ(z80_peek(0), inserted ? 0xEE : 0x01);
    }
}

TEST_F(Snapshots, TheyContinueInANewProcess) {
    // Counts in the last bank, and makes the border of the count once that has reached 0x4C.
    const Bytes counter = from_hex("01107F ED49 3A0040 3C 320040 FE4C 20F5 ED79 18FE");
    for (const u8 model : {TYPE_6128, TYPE_PLUS}) {
        for (const bool extended : {true, false}) {
            ram_setcfg(4);
            power_on(model, "test_card.rom");
            run_frames(100);
            // Selects the last bank of the last 64K at 0x4000: 64 + 7 * 64 + 48 = 560K, where the
            // count is expected later. The program at 0x9000 stays outside that window.
            z80_send(0x7F00, 0xFF);
            std::ranges::copy(repetitive_bytes(512 * KB), mem_ram.begin() + RAM_BLOCK_SIZE);
            // Must follow the filling of the memory, which covers this byte too. The count then
            // starts at 0 whatever the pattern was.
            z80_poke(0x4000, 0);
            plus_bank[0x123] = 5;
            start(counter, 0x9000);
            snap_extended = extended;

            Program ambrel("ambrel");
            ambrel.folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model));
            const std::string path = ambrel.folder.write("game.sna", save());
            Bytes expected(mem_ram.begin(), mem_ram.begin() + 576 * KB);
            // The only byte that the program changes after the save.
            expected[560 * KB] = 0x4C;

            const Outcome run =
                ambrel.run({"-K", "-O", "game.sna"},
                           Script().wait(60).capture("later").press(SDL_SCANCODE_F2, KMOD_CTRL));
            EXPECT_THAT(run.title(),
                        testing::HasSubstr(model == TYPE_PLUS ? "576:576K ASIC3" : "576:576K CRTC1"));
            EXPECT_EQ(run["later"].at(8, 8), 0xFF0000u);

            all_reset();
            ASSERT_EQ(snap_load(path.c_str()), 0);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mem_ram.begin()));
            // Set on both models, but only the Plus keeps it in its snapshot.
            EXPECT_EQ(plus_bank[0x123], model == TYPE_PLUS ? 5 : 0);
        }
    }
}

} // namespace
