/*
 * Saves machines as SNA, Z80 and SZX files, loads them back and compares registers, ports and RAM
 * with what went in; SP files are only loaded. A typical test fills the global machine state with
 * distinct values, saves it, wipes the machine, loads the file and checks that the values
 * returned. The layout tests compare bytes with headers and chunks built by hand, and others feed
 * in files that are cut short, damaged or refused. Since all of this state is global, a test must
 * prepare the machine before it can rely on it. The last test hands the files to a separate
 * process.
 */
#include <zlib.h>

#include <map>

#include "devices/dandanator/protocol.h"
#include "devices/disc_settings.h"
#include "devices/playcity/playcity.h"
#include "devices/tape/traps.h"
#include "framework/helpers/byte_reader.h"
#include "machines/zx/palette.h"
#include "machines/zx/sound.h"
#include "tests/machines/zx/spectrum.h"
#include "tests/support/bytes.h"
#include "tests/support/program.h"

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

// The formats that can be both written and read. SP is missing because saving to it is refused.
const std::string FORMATS[] = {"sna", "z80", "szx"};

// Every byte differs: the pairs hold 0x1110, 0x1312 and so on, in this order.
const std::array PAIRS{&z80_af,  &z80_bc, &z80_de, &z80_hl, &z80_af2, &z80_bc2, &z80_de2,
                       &z80_hl2, &z80_ix, &z80_iy, &z80_sp, &z80_pc,  &z80_ir};

// Of the ULA port only the border bits are compared, although the prepared value is 0x15.
std::vector<int> processor_state() {
    std::vector<int> state{z80_iff, z80_imd, ula_v1 & ULA_BORDER};
    for (const u16* pair : PAIRS) state.push_back(*pair);
    return state;
}

// Half noise, half runs.
Bytes bank_content(int bank) {
    // The noise hardly packs and the runs pack well, so both paths of a packer are used. Seed and
    // filler differ by bank, which reveals swapped banks; bank 5 is filled with 0xED, the very
    // byte that introduces a run in a Z80 file.
    Bytes content = random_bytes(BANK_SIZE / 2, bank + 1);
    content.resize(BANK_SIZE, u8(0xE8 + bank));
    return content;
}

bool bank_intact(int bank) {
    return std::ranges::equal(ram_bank(bank), bank_content(bank));
}

// The signature, version 1.4, the machine number and no flags: the smallest file that counts as
// SZX.
Bytes szx_header(u8 machine) {
    return {'Z', 'X', 'S', 'T', 1, 4, machine, 0};
}

// A chunk is a four-letter name, a 32-bit length and that many bytes. The name RAMP occurs once
// for each bank, hence the multimap, which also keeps equal names in the order of the file.
std::multimap<std::string, Bytes> szx_chunks(const Bytes& file) {
    std::multimap<std::string, Bytes> chunks;
    ByteReader reader(file);
    for (reader.skip(8); !reader.at_end();) {
        const std::string id(reader.text(4));
        const ByteView data = reader.take(reader.le32());
        chunks.emplace(id, Bytes(data.begin(), data.end()));
    }
    // A length that runs past the end of the file is caught here.
    EXPECT_TRUE(reader.ok());
    return chunks;
}

class Snapshots : public Spectrum {
protected:
    Snapshots() {
        folder.write("spec-p-2.rom", spectrum_firmware(TYPE_PLUS2));
        folder.write("spec-p-3.rom", spectrum_firmware(TYPE_PLUS3));
    }

    // Fills the RAM and sets registers and ports to recognisable values. By default port 0x7FFD is
    // locked with bank 0 on top, so a 128K shows the same three banks as a 48K.
    void prepare(u8 model, u8 port_7ffd = 0x30, u8 port_1ffd = PLUS3_ROM_HIGH) {
        power_on(model);
        for (int bank = 0; bank < RAM_BANKS; ++bank)
            std::ranges::copy(bank_content(bank), ram_bank(bank).begin());
        // AF gets 0x1110, BC 0x1312 and so on up to PC with 0x2726 and IR with 0x2928. No two
        // bytes agree, so a swapped pair or byte order is noticed.
        for (std::size_t i = 0; i < PAIRS.size(); ++i) *PAIRS[i] = u16(0x1110 + 0x0202 * i);
        // A PC pushed on this stack lands at 0x7FFE, the end of bank 5.
        z80_sp = 0x8000;
        // R becomes 0xA8. Its top bit is kept apart from the other seven in a Z80 file, so it has
        // to be set to be tested.
        z80_ir |= 0x80;
        z80_iff = Z80_IFF_ENABLED;
        z80_imd = 2;
        ula_v1 = 0x15;
        ula_v2 = port_7ffd;
        ula_v3 = port_1ffd;
        // The ports are written as variables, past the usual output routine, so the memory map has
        // to be brought up to date by hand.
        mmu_update();
    }

    // After this, values that match the prepared ones can only have come from the loaded file. The
    // Pentagon and 16K flags are cleared first, as they shape the machine that is switched on.
    void forget() {
        ula_pentagon = ula_sixteen = false;
        power_on(TYPE_48K);
        for (u16* pair : PAIRS) *pair = 0;
    }

    Bytes save(const std::string& format) {
        const std::string path = folder.path("saved." + format);
        EXPECT_EQ(snap_save(path.c_str()), 0);
        return read_file(path);
    }

    // Returns what the loader returns: 0 for a file it took, 1 for one it refused.
    int load(const std::string& format, const Bytes& file) {
        return snap_load(folder.write("given." + format, file).c_str());
    }
};

// ---- All formats

TEST_F(Snapshots, KeepTheMachine) {
    const std::vector all{0, 1, 2, 3, 4, 5, 6, 7};
    // Port 0x3B is locked but shows the screen of bank 7, and 0x20 is locked while 0x1FFD selects
    // a special layout of the RAM, so these machines must keep all eight banks. On the 48K only
    // the three banks it can see are compared.
    const struct {
        u8 model, port_7ffd, port_1ffd;
        std::vector<int> banks;
    } cases[] = {
        {TYPE_48K, 0x30, 4, {5, 2, 0}}, {TYPE_128K, 0x13, 4, all},  {TYPE_128K, 0x05, 4, all},
        {TYPE_128K, 0x3B, 4, all},      {TYPE_PLUS3, 0x06, 0, all}, {TYPE_PLUS3, 0x20, 3, all},
    };
    for (const bool extended : {true, false}) {
        snap_extended = extended;
        for (const std::string& format : FORMATS) {
            for (const auto& [model, port_7ffd, port_1ffd, banks] : cases) {
                SCOPED_TRACE(format + " " + std::to_string(port_7ffd) + (extended ? "" : " strict"));
                prepare(model, port_7ffd, port_1ffd);
                const std::vector<int> state = processor_state();
                const Bytes file = save(format);
                // Saving must not disturb the running machine, not even when the format wants PC
                // on the stack.
                EXPECT_EQ(processor_state(), state);
                EXPECT_TRUE(std::ranges::all_of(all, bank_intact));

                forget();
                ASSERT_EQ(load(format, file), 0);
                EXPECT_EQ(processor_state(), state);
                EXPECT_THAT((std::array{type_id, ula_v2, ula_v3}), ElementsAre(model, port_7ffd, port_1ffd));
                // A strict 48K SNA has no field for PC, so the file carries it on the stack.
                // Loading takes it off again, which restores SP, but the two bytes written at the
                // end of bank 5 stay.
                const bool pushed = format == "sna" && model == TYPE_48K && !extended;
                for (const int bank : banks) EXPECT_EQ(bank_intact(bank), !(pushed && bank == 5)) << bank;
            }
        }
    }
}

TEST_F(Snapshots, OfALockedMachineHoldThreeBanks) {
    for (const std::string& format : FORMATS) {
        // Locked with bank 3 on top and the normal screen, the machine can never reach the other
        // five banks again, so the files leave them out.
        prepare(TYPE_128K, 0x33);
        const Bytes file = save(format);
        forget();
        ASSERT_EQ(load(format, file), 0);
        for (const int bank : {1, 2, 3, 4, 5, 6, 7})
            EXPECT_EQ(bank_intact(bank), bank == 2 || bank == 3 || bank == 5) << format << bank;

        // An SNA of three banks makes a 48K with bank 3 on top, and that bank must not get lost.
        z80_poke(0xFFFF, 0x42);
        const Bytes again = save("z80");
        forget();
        ASSERT_EQ(load("z80", again), 0);
        EXPECT_EQ(z80_peek(0xFFFF), 0x42) << format;
    }
}

// The Z80 file tells the 16K, the +2 and the +3 without discs from their relatives by the top bit
// of its options, 0x87 for 7; SZX has separate numbers for the first two. The machine's port is
// locked, so three RAM pages are expected, and one on the 16K.
TEST_F(Snapshots, NameTheModel) {
    const struct {
        u8 model;
        bool sixteen, pentagon;
        u8 no_discs, z80_hardware, z80_options, szx_machine;
    } cases[] = {
        {TYPE_48K, false, false, 0, 0, 7, 1},      {TYPE_48K, true, false, 0, 0, 0x87, 0},
        {TYPE_128K, false, false, 0, 4, 7, 2},     {TYPE_PLUS2, false, false, 0, 4, 0x87, 3},
        {TYPE_128K, false, true, 0, 9, 7, 7},      {TYPE_PLUS3, false, false, 0, 7, 7, 5},
        {TYPE_PLUS3, false, false, 1, 7, 0x87, 5},
    };
    for (const auto& machine : cases) {
        SCOPED_TRACE(int(machine.szx_machine));
        ula_sixteen = machine.sixteen;
        ula_pentagon = machine.pentagon;
        disc_disabled = machine.no_discs;
        prepare(machine.model);
        // The length of a frame depends on the model and on the Pentagon flag, so comparing it
        // shows that the timing was set up again and not just the names.
        const int frame_length = TICKS_PER_FRAME;
        const std::map<std::string, Bytes> files{{"z80", save("z80")}, {"szx", save("szx")}};
        EXPECT_EQ(files.at("z80")[34], machine.z80_hardware);
        EXPECT_EQ(files.at("z80")[37], machine.z80_options);
        EXPECT_EQ(files.at("szx")[6], machine.szx_machine);
        EXPECT_EQ(szx_chunks(files.at("szx")).count("RAMP"), machine.sixteen ? 1u : 3u);

        // Cleared so that a 1 found afterwards must have come from a file.
        disc_disabled = 0;
        for (const auto& [format, file] : files) {
            forget();
            ASSERT_EQ(load(format, file), 0);
            EXPECT_EQ(type_id, machine.model);
            EXPECT_EQ(ula_sixteen, machine.sixteen);
            EXPECT_EQ(TICKS_PER_FRAME, frame_length);
        }
        // The map loads "szx" before "z80", so this is the state the Z80 file leaves. In SZX the
        // +3 has number 5 with and without its discs.
        EXPECT_EQ(disc_disabled, machine.no_discs);
    }
}

TEST_F(Snapshots, ChooseTheRomAtTheBottom) {
    // The two banks of the card start with different bytes, so 0x77 at address 0 shows that the
    // second one is mapped, as slot 1 demands.
    Bytes card(2 * BANK_SIZE, 0xF3);
    card[BANK_SIZE] = 0x77;
    const std::string card_path = folder.write("card.mld", card);
    for (const u8 model : {TYPE_48K, TYPE_128K}) {
        for (const std::string& format : FORMATS) {
            SCOPED_TRACE(format + std::to_string(model));
            prepare(model, model == TYPE_48K ? 0x30 : 0x10);
            const Bytes plain = save(format);
            trdos_mapped = true;
            const Bytes in_trdos = save(format);
            ASSERT_EQ(dandanator_replace(card_path.c_str()), 0);
            dandanator_cfg[DANDANATOR_SLOT] = 1;
            const Bytes in_card = save(format);

            // TR-DOS and the card are still in place from the last save, and a plain snapshot has
            // to bring back the machine's own ROM.
            ASSERT_EQ(load(format, plain), 0);
            EXPECT_TRUE(mmu_shows_rom(3));
            EXPECT_FALSE(trdos_mapped);
            ASSERT_EQ(load(format, in_trdos), 0);
            // SNA has a byte for TR-DOS. The Z80 and SZX files bring the machine back with it
            // paged out.
            EXPECT_EQ(trdos_mapped, format == "sna");

            // With the card taken out, the 0x77 can appear only if loading the file inserts the
            // card again.
            dandanator_remove();
            ASSERT_EQ(load(format, in_card), 0);
            EXPECT_EQ(z80_peek(0), 0x77);
            dandanator_remove();
        }
    }
}

TEST_F(Snapshots, RefusedFilesChangeNothing) {
    prepare(TYPE_128K, 0x10);
    const Bytes good = save("sna");
    // The good file was saved without TR-DOS, so a load that got under way before refusing would
    // clear this flag.
    trdos_mapped = true;
    // Refused are, in turn, a file too short for any format, a foreign signature, a name that
    // promises no known format, and a file that is not there.
    EXPECT_EQ(load("sna", Bytes(7)), 1);
    EXPECT_EQ(load("sna", Bytes{'M', 'V', ' ', '-'} + good), 1);
    EXPECT_EQ(load("bin", good), 1);
    EXPECT_EQ(snap_load(folder.path("missing.sna").c_str()), 1);
    EXPECT_TRUE(trdos_mapped && type_id == TYPE_128K && bank_intact(5));
    EXPECT_EQ(snap_path.view(), folder.path("saved.sna"));

    // SZX is recognised by its signature, whatever the name. The load replaces the memory, so what
    // was learnt about tape routines at an address no longer holds and must be marked as
    // unexamined.
    z80_tape_index[0x1234] = 0;
    EXPECT_EQ(load("bin", szx_header(1)), 0);
    EXPECT_EQ(z80_tape_index[0x1234], Z80_TAPE_UNEXAMINED);
}

TEST_F(Snapshots, ReportWhatCouldNotBeWritten) {
    prepare(TYPE_128K);
    EXPECT_EQ(snap_save(folder.path("name.sp").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path("name.sp")));
    EXPECT_EQ(snap_save(folder.path("nowhere/name.sna").c_str()), 1);
    // Capitals in the extension are accepted as well.
    for (const std::string format : {"SNA", "Z80", "SZX"}) {
        save(format);
        EXPECT_TRUE(snap_done);
        const Bytes older = read_file(snap_path.c_str());
        // Room for 10000 bytes makes the write fail halfway. The older snapshot must survive that
        // whole. The limit ends with each round, before the next format is saved.
        const FullDisc full(10000);
        EXPECT_EQ(snap_save(snap_path.c_str()), 1);
        EXPECT_TRUE(read_file(snap_path.c_str()) == older);
        EXPECT_FALSE(snap_done);
    }
}

TEST_F(Snapshots, LoadWithoutTheirFirmwareButSaySo) {
    // Starting from a 48K makes the load switch models, so it has to look for the +3's ROM.
    power_on(TYPE_48K);
    std::filesystem::remove(folder.path("spec-p-3.rom"));
    EXPECT_EQ(load("szx", szx_header(5)), 0);
    EXPECT_EQ(type_id, TYPE_PLUS3);
    EXPECT_TRUE(bios_missing);
}

TEST_F(Snapshots, DamagedFilesLoadAsFarAsTheyGo) {
    for (const std::string& format : FORMATS) {
        prepare(TYPE_PLUS3, 0x10);
        const Bytes file = save(format);
        // The cuts go byte by byte through the headers and in large steps through the memory. The
        // machine is not wiped in between: what a short file lacks must keep its present value,
        // which is the same as the one in the file.
        for (std::size_t size = 8; size < file.size(); size += size < 150 ? 1 : 9973) {
            ASSERT_EQ(load(format, part(file, 0, size)), 0);
            ASSERT_TRUE(z80_ix == 0x2120 && z80_imd == 2 && bank_intact(6)) << format << size;
        }
        for (u32 seed = 1; seed < 100; ++seed) {
            Bytes damaged = file;
            const Bytes noise = random_bytes(40, seed);
            // Twenty bytes are changed at offsets 4 to 131, which spares a signature of four bytes
            // but hits the headers. The load must still succeed, and a frame is run to see that
            // the machine survives whatever it was given.
            for (std::size_t i = 0; i < noise.size(); i += 2) damaged[4 + noise[i] / 2] = noise[i + 1];
            ASSERT_EQ(load(format, damaged), 0);
            run_frames(1);
        }
    }
}

// ---- SNA and SP

TEST_F(Snapshots, SnaLayout) {
    prepare(TYPE_48K);
    // These 23 bytes are shared by the files below: I, the alternate pairs, HL, DE, BC, IY, IX,
    // the interrupt flag, R and AF. SP, the interrupt mode and the border follow.
    const Bytes header{0x29, 0x1E, 0x1F, 0x1C, 0x1D, 0x1A, 0x1B, 0x18, 0x19, 0x16, 0x17, 0x14,
                       0x15, 0x12, 0x13, 0x22, 0x23, 0x20, 0x21, 0x04, 0xA8, 0x10, 0x11};
    const Bytes memory = bank_content(5) + bank_content(2) + bank_content(0);
    const Bytes extended = save("sna");
    // The tail holds PC, port 0x7FFD and the TR-DOS byte. The extended form writes it for a 48K
    // too, so the stack is left alone.
    EXPECT_TRUE(extended == (header + Bytes{0x00, 0x80, 2, 5} + memory + Bytes{0x26, 0x27, 0x30, 0}));

    snap_extended = false;
    Bytes strict = header + Bytes{0xFE, 0x7F, 2, 5} + memory;
    // SP drops to 0x7FFE, and PC goes to that address, which is 0x3FFE bytes into the memory that
    // follows the 27 bytes of header.
    mputii(strict, 27 + 0x3FFE, 0x2726);
    EXPECT_TRUE(save("sna") == strict);
    // Now the push would go to 0x3FFE, in the ROM: SP still drops by two, but no byte of the
    // memory changes.
    z80_sp = 0x4000;
    EXPECT_TRUE(save("sna") == (header + Bytes{0xFE, 0x3F, 2, 5} + memory));

    // The larger model stays, unless snapshots are strict.
    for (const bool keep : {true, false}) {
        snap_extended = keep;
        prepare(TYPE_PLUS2, 0);
        ASSERT_EQ(load("sna", strict), 0);
        EXPECT_EQ(type_id, keep ? TYPE_PLUS2 : TYPE_48K);
        EXPECT_EQ(ula_v2, 0x30);
    }

    // With bank 5 on top six further banks follow: 49183 + 6 * 16384 = 147487. With bank 0 there
    // are five, in rising order without 5, 2 and the one on top.
    prepare(TYPE_128K, 0x05);
    EXPECT_EQ(save("sna").size(), 147487u);
    prepare(TYPE_128K, 0x00);
    const Bytes large = save("sna");
    EXPECT_EQ(large.size(), 49183u + 5 * BANK_SIZE);
    EXPECT_TRUE(part(large, 49183, 5 * BANK_SIZE) ==
                bank_content(1) + bank_content(3) + bank_content(4) + bank_content(6) + bank_content(7));
}

// Only a further bank makes the file a larger model's; a tail alone leaves a 48K, whatever it names.
TEST_F(Snapshots, SnaTailWithoutFurtherBanks) {
    for (const u8 extra : {0x00, 0x11}) {
        prepare(TYPE_128K, 0x13);
        Bytes file = save("sna");
        // 27 bytes of header, three banks and the 4 bytes of the tail, whose last byte is then
        // replaced.
        file.resize(49183);
        file[49182] = extra;
        forget();
        ASSERT_EQ(load("sna", file), 0);
        EXPECT_EQ(type_id, TYPE_48K) << int(extra);
        EXPECT_EQ(ula_v3, PLUS3_ROM_HIGH) << int(extra);
        EXPECT_EQ(z80_pc, 0x2726);
        EXPECT_EQ(z80_peek(0x4000), bank_content(5)[0]);
    }
}

TEST_F(Snapshots, SpWithAndWithoutItsPrefix) {
    const Bytes header{0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x10, 0x11, 0x20, 0x21, 0x22,
                       0x23, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x18, 0x19, 0xA8, 0x29,
                       0x00, 0x80, 0x26, 0x27, 0,    0,    5,    0,    3,    0};
    prepare(TYPE_48K);
    const std::vector<int> state = processor_state();
    // The prefix gives length and start address, low byte first. A length of 0xC000 means a 48K,
    // 0x4000 a 16K, and the three banks that follow are read in either case.
    for (const Bytes& prefix :
         {Bytes(), Bytes{'S', 'P', 0, 0xC0, 0, 0x40}, Bytes{'S', 'P', 0, 0x40, 0, 0x40}}) {
        forget();
        ASSERT_EQ(load("sp", prefix + header + bank_content(5) + bank_content(2) + bank_content(0)), 0);
        EXPECT_EQ(processor_state(), state);
        EXPECT_TRUE(bank_intact(5) && bank_intact(2) && bank_intact(0));
        EXPECT_EQ(ula_sixteen, !prefix.empty() && prefix[3] == 0x40);
    }
}

// ---- Z80

const Bytes Z80_HEADER{0x11, 0x10, 0x12, 0x13, 0x16, 0x17, 0,    0,    0x00, 0x80,
                       0x29, 0x28, 0x0B, 0x14, 0x15, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E,
                       0x1F, 0x19, 0x18, 0x22, 0x23, 0x20, 0x21, 1,    1,    2};

TEST_F(Snapshots, Z80LayoutAndPacking) {
    prepare(TYPE_48K);
    std::ranges::fill(ram_bank(5), 0);
    // The byte after a single 0xED is stored as it is, so of the six zeros one is plain and five
    // make a run. Two 0xED are packed although they are few, while four sevens are not worth it.
    std::ranges::copy(Bytes{0xED, 0, 0, 0, 0, 0, 0, 0xED, 0xED, 7, 7, 7, 7}, ram_bank(5).begin());
    std::ranges::copy(random_bytes(BANK_SIZE), ram_bank(2).begin());
    psg_index = 3;
    const Bytes file = save("z80");

    // PC is 0 in the first header, which announces the second one, where the real PC is. Byte 12
    // of the first is 0x0B: border 5 moved up one bit, plus the top bit of R.
    Bytes headers = Z80_HEADER + Bytes{55, 0, 0x26, 0x27, 0, 0, 0, 7, 3};
    headers.resize(87);
    headers[39 + PSG_MIXER] = headers[61] = headers[62] = 0xFF;
    headers[55] = 9;
    EXPECT_EQ(part(file, 0, 87), headers);

    Bytes page{0x12, 0x01, 8, 0xED, 0, 0xED, 0xED, 5, 0, 0xED, 0xED, 2, 0xED, 7, 7, 7, 7};
    // 16384 - 13 = 16371 zeros remain, which is 64 runs of 255 and one of 51. The packed length is
    // 14 + 256 + 4 = 274 = 0x0112. Bank 2 is pure noise and goes in unpacked, marked by the length
    // 0xFFFF.
    for (int run = 0; run < 64; ++run) page = page + Bytes{0xED, 0xED, 255, 0};
    page = page + Bytes{0xED, 0xED, 51, 0} + Bytes{0xFF, 0xFF, 4};
    EXPECT_EQ(part(file, 87, page.size()), page);
}

TEST_F(Snapshots, Z80Version1) {
    Bytes header = Z80_HEADER;
    // A PC other than 0 makes this a file of the first version, with three banks right after its
    // 30 bytes.
    header[7] = 0x90;
    forget();
    ASSERT_EQ(load("z80", header + bank_content(5) + bank_content(2) + bank_content(0)), 0);
    EXPECT_TRUE(z80_pc == 0x9000 && bank_intact(5) && bank_intact(2) && bank_intact(0));

    // A run across two banks, an empty one, and the end mark, which is no data.
    const Bytes packed =
        Bytes(BANK_SIZE - 1, 1) + Bytes{0xED, 0xED, 3, 9, 0xED, 0xED, 0, 8, 0xED, 6, 0, 0xED, 0xED, 0};
    Bytes ancient = Z80_HEADER;
    // PC is 0 here, yet 0xFF in byte 12 must still lead to the first version, with packed memory.
    ancient[12] = 0xFF;
    header[12] |= 0x20;
    for (const Bytes& start : {header, ancient}) {
        // The prepared contents show where unpacking stopped: the fifth byte of bank 2 and all of
        // bank 0 must be untouched.
        prepare(TYPE_128K);
        ASSERT_EQ(load("z80", start + packed), 0);
        EXPECT_EQ(z80_peek(0x7FFF), 9);
        EXPECT_THAT(ram_bank(2).first(5), ElementsAre(9, 9, 0xED, 6, bank_content(2)[4]));
        EXPECT_TRUE(bank_intact(0));
    }
}

TEST_F(Snapshots, Z80HardwareDependsOnTheVersion) {
    // The length of the second header tells the version: hardware 3 is a 128K with 23 bytes but a
    // 48K with 54, and 7 needs 55 to mean a +3. With 23 bytes, 9 is a plain 128K, no Pentagon.
    const struct {
        u8 length, hardware, model;
    } cases[] = {{23, 3, TYPE_128K},  {54, 3, TYPE_48K},  {54, 7, TYPE_128K},
                 {55, 7, TYPE_PLUS3}, {23, 9, TYPE_128K}, {200, 4, TYPE_128K}};
    for (const auto [length, hardware, model] : cases) {
        Bytes headers = Z80_HEADER + Bytes{length, 0, 0, 0, hardware};
        headers.resize(32 + length);
        // Pages that are no RAM, one of them longer than any bank, before the screen's.
        const Bytes pages = Bytes{0x40, 0x9C, 0} + Bytes(40000, 1) + Bytes{0xFF, 0xFF, 11} +
                            Bytes(BANK_SIZE, 1) + Bytes{1, 0, 8, 0x42};
        // None of the cases expects a +2, so the model has to come from the file.
        prepare(TYPE_PLUS2);
        ASSERT_EQ(load("z80", headers + pages), 0);
        EXPECT_EQ(type_id, model) << int(length) << " " << int(hardware);
        EXPECT_FALSE(ula_pentagon);
        EXPECT_EQ(z80_peek(0x4000), 0x42);
        EXPECT_TRUE(bank_intact(0) && bank_intact(7));
    }
}

// ---- SZX

TEST_F(Snapshots, SzxLayout) {
    prepare(TYPE_128K, 0x14);
    psg_index = 8;
    psg_table[PSG_VOLUME_A] = 15;
    ulaplus_table[9] = 0x5A;
    ulaplus_table[ULAPLUS_MODE] = ULAPLUS_MODE_PALETTE;
    dac_disabled = false;
    dac_voice = 100;
    const Bytes file = save("szx");
    const auto chunks = szx_chunks(file);

    EXPECT_EQ(as_text(file).substr(0, 23), "ZXST\1\1\2\0CRTR\x24\0\0\0quarne "s);
    EXPECT_THAT(part(chunks.find("Z80R")->second, 16, 13),
                ElementsAre(0x20, 0x21, 0x22, 0x23, 0x00, 0x80, 0x26, 0x27, 0x29, 0xA8, 1, 1, 2));
    // The prepared pairs are in the order of this chunk, low byte first, so its first 16 bytes
    // simply count up from 0x10.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(chunks.find("Z80R")->second[i], 0x10 + i);
    EXPECT_THAT(chunks.find("SPCR")->second, ElementsAre(5, 0x14, 0, 0x15, 0, 0, 0, 0));

    int bank = 0;
    for (auto [page, end] = chunks.equal_range("RAMP"); page != end; ++page, ++bank) {
        const Bytes& data = page->second;
        // Flag 1 says that the page is packed, then comes its number; 0x78 0xDA opens a zlib
        // stream made at the highest compression.
        EXPECT_THAT(part(data, 0, 5), ElementsAre(1, 0, bank, 0x78, 0xDA));
        Bytes inflated(BANK_SIZE);
        uLongf size = inflated.size();
        EXPECT_EQ(uncompress(inflated.data(), &size, &data[3], data.size() - 3), Z_OK);
        EXPECT_TRUE(inflated == bank_content(bank));
    }
    EXPECT_EQ(bank, RAM_BANKS);

    forget();
    // What the file should restore is set to the opposite first. PlayCity is switched on, too: the
    // file has no chunk for it, so the load must switch it off.
    ulaplus_table = {};
    ulaplus_enabled = false;
    dac_disabled = playcity_active = true;
    ASSERT_EQ(load("szx", file), 0);
    EXPECT_TRUE(psg_index == 8 && psg_table[PSG_VOLUME_A] == 15);
    EXPECT_TRUE(ulaplus_in_force() && ulaplus_table[9] == 0x5A && video_clut[9] != video_xlat[9]);
    EXPECT_FALSE(dac_disabled || playcity_active);
}

TEST_F(Snapshots, SzxChunksKeepToThemselves) {
    Bytes stream(2 * BANK_SIZE);
    uLongf size = stream.size();
    ASSERT_EQ(compress2(stream.data(), &size, bank_content(1).data(), BANK_SIZE, 9), Z_OK);
    stream.resize(size);
    Bytes bad_stream = stream;
    // The last byte belongs to the checksum of the zlib stream, so the data unpack in full and the
    // error appears only at the end.
    ++bad_stream.back();

    prepare(TYPE_48K);
    psg_table[1] = 7;
    // Most chunks are too short, too long or out of range. Each may change only what it holds, and
    // the final COVX, which would enable the DAC, comes after the page with the bad checksum,
    // where reading has to end.
    const Bytes file = szx_header(14) + tagged("Z80R", {1, 2, 3}) + tagged("SPCR", {2}) +
                       tagged({"AY\0\0", 4}, {0, 9, 4}) + tagged("PLTT", {0, 200}) + tagged("RAMP", {1, 0}) +
                       tagged("RAMP", {0, 0, 2, 0x42}) + tagged("RAMP", Bytes(40000)) +
                       tagged("RAMP", Bytes{1, 0, 13} + stream) +
                       tagged("RAMP", Bytes{1, 0, 6} + bad_stream) + tagged("COVX", {});
    ASSERT_EQ(load("szx", file), 0);

    EXPECT_TRUE(type_id == TYPE_128K && ula_pentagon);
    // Three bytes cover AF and the low half of BC; the rest keeps the prepared values. In the same
    // way one byte of SPCR sets the border alone, and palette index 200 ends up as 64.
    EXPECT_THAT((std::array{z80_af, z80_bc, z80_de}), ElementsAre(0x0201, 0x1303, 0x1514));
    EXPECT_THAT((std::array{ula_v1, ula_v2, psg_index, psg_table[0], psg_table[1], ulaplus_index}),
                ElementsAre(2, 0x30, 9, 4, 7, 64));
    EXPECT_THAT(ram_bank(2).first(2), ElementsAre(0x42, bank_content(2)[1]));
    EXPECT_TRUE(bank_intact(0));
    // Page 13 lands in bank 5, which is 13 modulo 8. The page of 40000 bytes is longer than a bank
    // and must leave bank 0 as it was.
    EXPECT_TRUE(std::ranges::equal(ram_bank(5), bank_content(1)));
    EXPECT_TRUE(dac_disabled) << "the chunk after a bad page was read";
}

// ---- Into another process, which runs the snapshot and saves it again

TEST_F(Snapshots, CarryEightBanksIntoANewProcess) {
    // The other process works in its own folder and needs its own firmware there.
    Program quarne("quarne");
    quarne.folder.write("spectrum.rom", spectrum_firmware(TYPE_48K));
    quarne.folder.write("spec128k.rom", spectrum_firmware(TYPE_128K));
    for (const std::string& format : FORMATS) {
        // Both ports show the screen of bank 7 and have bank 3 on top; the second is locked as
        // well.
        for (const u8 port_7ffd : {0x0B, 0x3B}) {
            SCOPED_TRACE(format + " " + std::to_string(port_7ffd));
            prepare(TYPE_128K, port_7ffd);
            std::ranges::fill(ram_bank(7).subspan(0x1800, 0x300), 0x5B); // bright magenta all over
            // DE goes from 0x1514 to 0x1515 and stays there, however many frames pass, so the
            // final value shows that the code ran on from the snapshot exactly once.
            start(Bytes{0x13, 0x18, 0xFE});                              // INC DE; JR $
            // Copied after the program has been placed in the RAM, so that the comparison at the
            // end includes it.
            const Bytes banks(mem_ram.begin(), mem_ram.begin() + RAM_BANKS * BANK_SIZE);
            const std::string path = quarne.folder.write("game." + format, save(format));

            const Outcome run = quarne.run(
                {"-m0", "-O", path}, Script().wait(5).capture("shown").press(SDL_SCANCODE_F2, KMOD_CTRL));
            EXPECT_EQ(run["shown"].at(320, 240), 0xFF00FFu);

            // Ctrl+F2 in the other process has written over the same file. The unchanged original
            // would load with DE at 0x1514.
            forget();
            ASSERT_EQ(snap_load(path.c_str()), 0);
            EXPECT_EQ(z80_de, 0x1515);
            EXPECT_EQ(ula_v2, port_7ffd);
            EXPECT_TRUE(std::equal(banks.begin(), banks.end(), mem_ram.begin()));
        }
    }
}

} // namespace
