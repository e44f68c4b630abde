// Firmware images, cartridges, description files, the disc ROM, the Dandanator and the reset.
#include "machines/cpc/firmware.h"

#include <numeric>

#include "devices/dandanator/card.h"
#include "devices/disc_settings.h"
#include "devices/psg/psg.h"
#include "framework/helpers/byte_reader.h"
#include "framework/state.h"
#include "machines/cpc/crtc.h"
#include "tests/machines/cpc/cpc.h"
#include "tests/support/bytes.h"

namespace {

using testing::Each;
using testing::ElementsAre;

Bytes bank(u8 filler) {
    return Bytes(BANK_SIZE, filler);
}

Bytes amsdos_header(int checksum_error = 0) {
    Bytes header(AMSDOS_HEADER_SIZE);
    std::ranges::copy(std::string_view("ROM     BIN"), &header[1]);
    header[18] = 2;
    // The sum is taken while its own field is still zero. Starting it from checksum_error instead
    // of 0 stores a value that is wrong by that much, so the header no longer counts as one.
    mputii(header, 67, std::accumulate(header.begin(), header.end(), checksum_error));
    return header;
}

Bytes chunk(std::string_view tag, const Bytes& body) {
    // RIFF chunks start at even offsets: a body of three bytes is followed by one byte of padding.
    return tagged(tag, body) + Bytes(body.size() % 2);
}

Bytes cpr(const Bytes& chunks) {
    return chunk("RIFF", Bytes() + as_bytes("AMS!") + chunks);
}

class Firmware : public Cpc {
protected:
    int load(const Bytes& content) { return bios_load(folder.write("image.rom", content).c_str()); }
    int describe(std::string_view lines) { return bios_load(folder.write("board.INI", lines).c_str()); }

    // The last byte of an upper ROM as the processor finds it.
    static u8 upper_rom(int number) {
        z80_send(0xDF00, u8(number));
        return z80_peek(0xFFFF);
    }
};

TEST_F(Firmware, TheVersionOfBasicTellsTheModel) {
    const struct {
        u8 version, model, crtc;
    } cases[] = {
        {1, TYPE_664, 1}, {3, TYPE_PLUS, 3}, {0, TYPE_464, 0}, {0x40, TYPE_PLUS, 3}, {2, TYPE_6128, 0}};
    for (const auto [version, model, crtc] : cases) {
        // The header has to be dropped, or BASIC's version would not be at 0xC002. Neighbouring
        // cases expect different models, so a load that changed nothing would be noticed.
        ASSERT_EQ(load(amsdos_header() + cpc_firmware(version)), 0);
        EXPECT_EQ(type_id, model);
        EXPECT_EQ(crtc_type, crtc);
        EXPECT_EQ(z80_peek(0xC002), version);
    }
}

TEST_F(Firmware, CartridgesArePaddedAndRepeat) {
    // A valid header is removed, but one with a wrong checksum stays as content and pushes the
    // file into a second page, filled up with 0xFF. Three banks are likewise filled up to four,
    // which then repeat: page 6 shows page 2 again. In the last case cb02 comes out of turn and
    // adds no page, and the full cb01 prevails over the one of a single byte.
    const struct {
        Bytes file;
        Bytes pages;
    } cases[] = {
        {amsdos_header() + bank(1), {1}},
        {amsdos_header(1) + bank(1), {1, 0xFF}},
        {bank(1) + bank(2) + bank(3), {1, 2, 3, 0xFF}},
        {cpr(chunk("fmt ", {1, 2, 3}) + chunk("cb00", bank(1)) + chunk("cb02", bank(3)) + chunk("cb01", {9}) +
             chunk("cb01", bank(2))),
         {1, 2}},
    };
    for (const auto& [file, pages] : cases) {
        ASSERT_EQ(load(file), 0);
        EXPECT_EQ(type_id, TYPE_PLUS);
        for (int page = 0; page < CARTRIDGE_PAGES; ++page)
            EXPECT_EQ(upper_rom(128 + page), pages[page % pages.size()]);
    }

    Bytes chunks;
    // One page more than fits. Its filler is not zero, so the disc ROM, still all zeros
    // afterwards, shows that the excess did not land there.
    for (u8 page = 0; page <= CARTRIDGE_PAGES; ++page)
        chunks = chunks + chunk((page < 10 ? "cb0" : "cb") + std::to_string(page), bank(page));
    ASSERT_EQ(load(cpr(chunks)), 0);
    for (int page = 0; page < CARTRIDGE_PAGES; ++page) EXPECT_EQ(upper_rom(128 + page), page);
    EXPECT_THAT(rom_page(ROM_PAGE_DISC), Each(0));
}

TEST_F(Firmware, WhatIsRefusedChangesNothing) {
    power_on(TYPE_664);
    const auto before = mem_rom;
    const Bytes files[] = {
        {},
        Bytes(BANK_SIZE - 128),
        Bytes(BANK_SIZE + 256),
        Bytes(33 * BANK_SIZE),
        bank('M'),
        Bytes{0x13, 0, 0, 3} + Bytes(BANK_SIZE - 4),
        read_file("/usr/share/spectrum-roms/opense.rom"),
        cpr(chunk("cb01", bank(1))),
        chunk("RIFF", Bytes() + as_bytes("WAVE") + chunk("cb00", bank(1))),
    };
    for (const Bytes& file : files) EXPECT_EQ(load(file), 1) << &file - files;
    EXPECT_EQ(bios_load(folder.path("missing.ini").c_str()), 1);
    // The whole ROM memory is compared, so a file that is refused halfway through must not leave a
    // single byte behind.
    EXPECT_TRUE(mem_rom == before);
    EXPECT_EQ(type_id, TYPE_664);
    EXPECT_TRUE(bios_path.empty());
}

TEST_F(Firmware, TheUsersChoiceStaysUntilTheModelChanges) {
    Bytes own = cpc_firmware(TYPE_6128);
    own.back() = 7;
    ASSERT_EQ(load(own), 0);
    EXPECT_EQ(bios_reload(), 0);
    EXPECT_EQ(upper_rom(0), 7);
    // Another model makes the reload take that model's file from the folder, whose last byte is 0,
    // while bios_path goes on naming the user's file.
    type_id = TYPE_464;
    EXPECT_EQ(bios_reload(), 0);
    EXPECT_EQ(upper_rom(0), 0);
    EXPECT_EQ(bios_path.view(), folder.path("image.rom"));
}

TEST_F(Firmware, ADescriptionFillsTheRomBoard) {
    folder.write("a.rom", bank(0xA1));
    folder.write("b b.rom", amsdos_header() + bank(0xB2));
    // Keys match in either case, spaces around names are ignored, and a tab ends a name, though a
    // space inside it does not. Only ROMs 7 and 255 remain: high05 stands before TYPE, numbers 100
    // and -1 are out of range, 08 has no file, 09 no name, and the line of high0A is overlong.
    ASSERT_EQ(describe("high05 = a.rom\n\xEF\xBB\xBF TYPE=1\r\n\thigh07 =  b b.rom\tcomment\nHighFF=a.rom\n"
                       "high100=a.rom\nhigh-1=a.rom\nhigh08=missing.rom\nhigh09=\ncrtc=9\nbank=8\nfddc=0\nx\n"
                       "high0A=a.rom" +
                       std::string(700, ' ')),
              0);
    EXPECT_THAT((std::array{type_id, crtc_type, ram_depth, disc_disabled}), ElementsAre(TYPE_664, 1, 6, 1));
    EXPECT_EQ(z80_peek(0xC002), TYPE_664);
    EXPECT_EQ(upper_rom(7), 0xB2);
    EXPECT_EQ(upper_rom(255), 0xA1);
    EXPECT_EQ(std::ranges::count(mmu_xtr, true), 2);

    // A new description starts with an empty board, so ROM 255 is gone; fddc=1 means that the
    // drives are not disabled.
    ASSERT_EQ(describe("crtc=7\nfddc=1\nlowest=a.rom"), 0);
    EXPECT_THAT((std::array{crtc_type, disc_disabled, z80_peek(0), upper_rom(255)}),
                ElementsAre(4, 0, 0xA1, 0));
}

TEST_F(Firmware, ADescriptionNeedsSomethingToStartFrom) {
    folder.write("a.rom", bank(0xA1));
    folder.write("b.rom", bank(0xB2));
    ASSERT_EQ(describe("bank=2\nhigh05=a.rom"), 0);
    EXPECT_EQ(z80_peek(0xC002), TYPE_6128) << "the model's firmware should have been loaded";

    folder.run("rm cpc464.rom");
    // Without cpc464.rom this description fails, and what its other lines ask for must not show:
    // ROM 5 is still a.rom and ROM 6 still empty.
    EXPECT_EQ(describe("type=0\nbank=0\ncrtc=2\nfddc=0\nhigh05=b.rom\nhigh06=b.rom"), 1);
    EXPECT_THAT((std::array{type_id, ram_depth, crtc_type, disc_disabled, upper_rom(5), upper_rom(6)}),
                ElementsAre(TYPE_6128, 2, 1, 0, 0xA1, 0))
        << "the running machine should have been left alone";
    // Here lowest supplies the firmware itself, so the missing cpc464.rom does not matter, and
    // type=0 still decides the model.
    EXPECT_EQ(describe("type=0\nlowest=cpc664.rom"), 0);
    EXPECT_EQ(type_id, TYPE_464);
    EXPECT_EQ(bios_reload(), 0);
}

TEST_F(Firmware, TheDiscRomMustHaveItsSize) {
    // A good ROM is loaded before each bad one, which shows that a refused file empties the disc
    // ROM instead of leaving the old one.
    for (const int size : {BANK_SIZE, BANK_SIZE + 1, BANK_SIZE, BANK_SIZE - 1}) {
        folder.write("disc.rom", Bytes(size, 1));
        EXPECT_EQ(amsdos_load("disc.rom"), size != BANK_SIZE);
        EXPECT_THAT(rom_page(ROM_PAGE_DISC), Each(size == BANK_SIZE));
    }
}

TEST_F(Firmware, ACardIsToldFromACartridge) {
    power_on(TYPE_6128);
    Bytes card = bank(0xDD);
    mputmmmm(card, 16379, 0xFDFDFD77);
    const std::string path = folder.write("card.rom", card);
    ASSERT_EQ(any_load(path.c_str(), true), 0);
    EXPECT_EQ(z80_peek(0), 0xDD);
    EXPECT_EQ(type_id, TYPE_6128);

    // A path that can be opened but not remembered: the old card is out by then.
    std::string long_path = folder.path();
    while (long_path.size() < 700) long_path += "./";
    EXPECT_EQ(dandanator_load((long_path + "card.rom").c_str()), 1);
    EXPECT_EQ(z80_peek(0), 0x01);

    ASSERT_EQ(dandanator_load(path.c_str()), 0);
    // These four bytes at 0x2C outweigh the mark near the end of the bank: the same image is now a
    // cartridge, which removes the card and selects the Plus.
    mputmmmm(card, 0x2C, 0xED49D9FB);
    ASSERT_EQ(any_load(folder.write("other.rom", card).c_str(), true), 0);
    EXPECT_EQ(mem_dandanator, nullptr);
    EXPECT_EQ(type_id, TYPE_PLUS);
}

TEST_F(Firmware, AResetLeavesWhatCartridgesExpect) {
    // Neither 0x00 nor 0xFF, so the values below must come from the reset.
    mem_ram.fill(1);
    all_reset();
    EXPECT_THAT(ByteView(mem_ram).last(32).first(16), Each(0x00));
    EXPECT_THAT(ByteView(mem_ram).last(16), Each(0xFF));
    EXPECT_THAT((std::array<int, 3>{z80_sp, z80_imd, psg_table[PSG_MIXER]}), ElementsAre(0xC000, 1, 0x3F));
}

TEST_F(Firmware, TheBoostClearsMemoryAsBasicWould) {
    // The fast way needs all of these at once: the boost turned on, the LDIR at the address that
    // belongs to the model, and RAM configuration 0. The last three cases each break one of them.
    const struct {
        u8 model;
        u16 address;
        bool boost, quick;
        u8 ram_configuration = 0;
    } cases[] = {{TYPE_464, 0xC14D, true, true},
                 {TYPE_6128, 0xC154, true, true},
                 {TYPE_6128, 0xC14D, true, false},
                 {TYPE_6128, 0xC154, false, false},
                 {TYPE_6128, 0xC154, true, false, 1}};
    for (const auto [model, address, boost, quick, ram_configuration] : cases) {
        power_on(model);
        z80_send(0x7F00, 0xC0 | ram_configuration);
        power_boost = boost;
        // The NOP goes to address - 1 and the LDIR to address itself, so the LDIR is reached by
        // running into it.
        mputmmmm(rom_page(ROM_PAGE_BASIC), address - 0xC001, 0x00EDB000); // NOP; LDIR
        z80_pc = address - 1;
        z80_hl = 0x4000, z80_de = 0x4001, z80_bc = 0x100F;
        const u32 begun = main_t;
        while (z80_pc != address + 2) z80_main(0);
        EXPECT_EQ(main_t - begun < 20, quick);
        // Fast or slow, the registers end as LDIR leaves them: 0x4000 + 0x100F = 0x500F in HL, one
        // more in DE, and BC at 0. The byte at 0x5010 is the first that must stay untouched.
        EXPECT_THAT((std::array{z80_hl, z80_de, z80_bc}), ElementsAre(0x500F, 0x5010, 0));
        EXPECT_THAT(ByteView(mem_ram).subspan(0x4000, 0x1010), Each(0));
        EXPECT_EQ(mem_ram[0x5010], 0xFF);
    }
}

} // namespace
