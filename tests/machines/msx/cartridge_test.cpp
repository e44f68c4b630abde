/*
 * Puts made-up images into the cartridge slot and finds out, by reading and writing as the Z80
 * would, which 8 KB bank shows at which address. Images carry their own bank numbers, so a mapper
 * is tested by comparing eight numbers before and after writes to its registers. The same means
 * serve for the sound chips and the SRAM, whose file is written when a cartridge leaves the slot.
 * The last test runs the whole emulator instead, across a swap and a restart.
 */
#include "machines/msx/cartridge.h"

#include <filesystem>

#include "framework/helpers/byte_order.h"
#include "framework/helpers/write_back.h"
#include "tests/machines/msx/msx.h"
#include "tests/support/program.h"

namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

// Every 8 KB of a test image has its number at this offset. The slot is then described by eight of them.
constexpr int MARK = 0x700, BANK = 8 * KB, NONE = 0xFFFF;
using Windows = std::array<int, 8>;

struct Text {
    int offset;
    std::string_view text;
};
// The two bytes after "AB" are the start address, low byte first: 0x4010.
constexpr Text HEADER{0, "AB\x10\x40"};

// Bank 9, for example, has the number 9 at 0x12700. A number takes two bytes because the largest
// image, of 8192 KB, has 1024 banks. The texts are laid over this afterwards and must fit into the
// image, as nothing checks their offsets.
Bytes image_of(int kilobytes, const std::vector<Text>& texts = {HEADER}) {
    Bytes image(kilobytes * KB);
    for (int bank = 0; bank < kilobytes * KB / BANK; ++bank) mputii(image, bank * BANK + MARK, bank);
    for (const auto& [offset, text] : texts) std::ranges::copy(text, image.begin() + offset);
    return image;
}

class Cartridge : public Msx {
protected:
    // Shows it in all four pages.
    void insert(const Bytes& image, u8 mapper = CART_GENERIC_8K, const char* name = "game.rom") {
        // Set before the insertion, which starts from this choice and may replace it by what a tag
        // or the list says. Inserting also takes the previous cartridge out, and the SRAM tests
        // count on that.
        cart_id = mapper;
        ASSERT_EQ(cart_insert(folder.write(name, image).c_str()), 0);
        all_reset();
        for (int page = 0; page < SLOT_PAGES; ++page) select(page, slots_1st);
    }

    // Entry 2 is what the Z80 sees at 0x4000, read from 0x4700 and 0x4701. An empty window gives
    // 0xFF twice, which is NONE.
    static Windows windows() {
        Windows banks;
        for (int i = 0; i < 8; ++i)
            banks[i] = read(u16(i * BANK + MARK)) | read(u16(i * BANK + MARK + 1)) << 8;
        return banks;
    }

    // Writes the complement, 0xBD over 0x42, so that the old value cannot pass for the new one.
    // The changed byte stays, and at a mapper's register the write may switch a bank.
    static bool is_writable(u16 address) {
        const u8 other = u8(~read(address));
        write(address, other);
        return read(address) == other;
    }

    int patch(std::string_view ips) { return cart_hotfix(folder.write("fix.ips", ips).c_str()); }
};

// ---- Images

TEST_F(Cartridge, TheHeaderAndTheSizeDecideWhereAnImageShows) {
    // With a start address in the header, 8 and 16 KB repeat from 0x4000 upwards. The BASIC one
    // has a zero start address and 0x8010 at offset 8, so it shows at 0x8000 alone. A header at
    // 0x4000 of the file moves the whole image down to address 0.
    const std::tuple<Bytes, Windows> cases[] = {
        {image_of(8), {NONE, NONE, 0, NONE, 0, NONE, 0, NONE}},
        {image_of(16), {NONE, NONE, 0, 1, 0, 1, 0, 1}},
        {image_of(16, {{0, "AB"}, {8, "\x10\x80"}}), {NONE, NONE, NONE, NONE, 0, 1, NONE, NONE}}, // BASIC
        {image_of(32), {NONE, NONE, 0, 1, 2, 3, 0, 1}},
        {image_of(48), {NONE, NONE, 0, 1, 2, 3, 4, 5}},
        {image_of(48, {{0x4000, HEADER.text}}), {0, 1, 2, 3, 4, 5, NONE, NONE}},
        {image_of(64, {{0x4000, "AB\0\0\x04\x40"sv}}), {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& [image, expected] : cases) {
        insert(image);
        // The generic mapper would take this as a bank number, but images this small must stay as
        // they are.
        write(0x6000, 3);
        EXPECT_EQ(windows(), expected) << image.size();
    }
    cart_remove();
    EXPECT_THAT(windows(), testing::Each(NONE));
}

TEST_F(Cartridge, ARefusedImageLeavesTheOldOneIn) {
    insert(image_of(128));
    const Windows before = windows();
    // In order: an empty file, no header at all, a start address inside the header itself, and a
    // start address of 0xC000 that a good second header does not make up for.
    const Bytes refused[] = {
        {},
        image_of(32, {}),
        image_of(32, {{0, "AB\x03\x40"}}),
        image_of(64, {{0, "AB\x00\xC0"sv}, {0x4000, HEADER.text}}), // the first header counts
    };
    for (const Bytes& image : refused) EXPECT_EQ(cart_insert(folder.write("bad.rom", image).c_str()), 1);
    // The header is good here, so that the size alone is to blame: 31 bytes, and one byte more
    // than 64 MB.
    for (const int size : {31, 64 * KB * KB + 1}) {
        std::filesystem::resize_file(folder.write("bad.rom", HEADER.text), size);
        EXPECT_EQ(cart_insert(folder.path("bad.rom").c_str()), 1);
    }
    EXPECT_EQ(windows(), before);
    EXPECT_EQ(cart_path.view(), folder.path("game.rom"));
}

TEST_F(Cartridge, TheListNamesTheMapperOfAnImageWithoutATag) {
    const auto listed = [this](int kilobytes, std::vector<Text> texts = {HEADER}) {
        folder.write("listed.rom", image_of(kilobytes, texts));
        return folder.run("sha1sum listed.rom").substr(0, 40);
    };
    const std::vector<Text> unknown_tag{HEADER, {0x10, "ROM_WHAT"}};
    // The first line for an image counts, so 72 KB gets 5 and not 6. Characters ahead of the
    // digest do no harm, and a tab does as well as a space, but with two spaces or without a
    // number the mapper stays 1. The image with the unknown tag is listed too, and still gets 1,
    // since a tag of any kind keeps the list out.
    folder.write("dravik.sha", "\xEF\xBB\xBF" + listed(72) + " 5 a title\r\n" + listed(72) + " 6\n" + //
                                   "12" + listed(80) + "\t3\n" + listed(88) + "  4\n" +               //
                                   listed(96, unknown_tag) + " 4\n" + listed(104));
    cart_setup();
    for (const auto& [kilobytes, mapper] : {std::pair{72, 5}, {80, 3}, {88, 1}, {104, 1}}) {
        insert(image_of(kilobytes), 1);
        EXPECT_EQ(cart_id, mapper) << kilobytes;
    }
    insert(image_of(96, unknown_tag), 1);
    EXPECT_EQ(cart_id, 1);
}

// Blank lines count, and so do the pieces of a line too long for the reader.
TEST_F(Cartridge, TheListIsReadUpToItsLine2048) {
    const auto listed = [this](int kilobytes) {
        folder.write("listed.rom", image_of(kilobytes));
        return folder.run("sha1sum listed.rom").substr(0, 40);
    };
    const std::string before = std::string(2045, '\n') + std::string(700, ' ') + "\n";
    folder.write("dravik.sha", before + listed(72) + " 5\n" + listed(80) + " 3\n");
    cart_setup();
    insert(image_of(72), 1);
    EXPECT_EQ(cart_id, 5);
    insert(image_of(80), 1);
    EXPECT_EQ(cart_id, 1);
}

TEST_F(Cartridge, APatchAppliesUpToItsFirstBadRecord) {
    EXPECT_EQ(patch("PATCHEOF"), 1);
    insert(image_of(32));
    // The first record puts 2 bytes, "hi", at 0x100. The second has length 0, which means a run: 3
    // times '!' at 0x102.
    EXPECT_EQ(patch("PATCH\0\x01\0\0\x02hi\0\x01\x02\0\0\0\x03!EOF"sv), 0);
    EXPECT_TRUE(cart_holds(0x100, "hi!!!\0"sv));
    EXPECT_EQ(read(0x4101), 'i');

    // In order: no end mark, 3 bytes where 5 are promised, data and then a run that lie beyond the
    // image, and a run without its byte. The good record ahead of them has a new letter each time,
    // so that one left from the round before cannot pass.
    for (const std::string_view end : {""sv, "\0\x02\0\0\x05two"sv, "\0\xFF\xFF\0\x02hiEOF"sv,
                                       "\0\xFF\xFF\0\0\0\x02!EOF"sv, "\0\x02\0\0\0\0\x02"sv}) {
        const char letter = char(read(0x4100) + 1);
        EXPECT_EQ(patch(std::string("PATCH\0\x01\0\0\x01"sv) + letter + std::string(end)), 1);
        EXPECT_EQ(read(0x4100), letter);
    }
    EXPECT_EQ(patch("PETCHEOF"), 1);
}

// ---- Mappers

struct MapperCase {
    const char* name;
    // The cases with 0 have a tag at 0x10 that names the mapper instead.
    u8 chosen; // by the user
    int kilobytes;
    std::vector<Text> texts;
    Windows at_reset;
    std::vector<std::pair<u16, u8>> writes; // those that should do nothing come last
    Windows afterwards;
};

// Banks 4 and 5 are at 0xC000, where these mappers have no register, so they stay through the
// writes.
constexpr Windows IN_ORDER{NONE, NONE, 0, 1, 2, 3, 4, 5}, FIRST_TWICE{NONE, NONE, 0, 1, 0, 1, 4, 5};

// clang-format off
const MapperCase MAPPER_CASES[] = {
    {"generic 8K", CART_GENERIC_8K, 128, {HEADER}, IN_ORDER,
     {{0x4000, 9}, {0x7FFF, 8}, {0x8800, 7}, {0xBFFF, 16 + 6}, {0x3FFF, 1}, {0xC000, 1}},
     {NONE, NONE, 9, 8, 7, 6, 4, 5}},
    {"generic 16K, not a power of two", CART_GENERIC_16K, 96, {HEADER}, IN_ORDER,
     {{0x7FFF, 5}, {0x8000, 6}},
     {NONE, NONE, 10, 11, NONE, NONE, 4, 5}},
    {"Konami SCC", 0, 128, {HEADER, {0x10, "ROM_KON5"}}, IN_ORDER,
     {{0x5000, 9}, {0x77FF, 8}, {0x9000, 7}, {0xB7FF, 6}, {0x4000, 1}, {0x5800, 1}, {0x8FFF, 1}, {0xBFFE, 1}},
     {NONE, NONE, 9, 8, 7, 6, 4, 5}},
    {"Konami", 0, 128, {HEADER, {0x10, "ROM_KON4"}}, IN_ORDER,
     {{0x6000, 9}, {0x9FFF, 8}, {0xB000, 16 + 7}, {0x5000, 1}},
     {NONE, NONE, 0, 9, 8, 7, 4, 5}},
    {"Konami with SRAM", CART_KONAMI_SRAM, 128, {HEADER}, IN_ORDER,
     {{0x6FFF, 9}, {0x8000, 8}, {0xA000, 7}, {0x7000, 1}, {0x9000, 1}, {0xB000, 1}},
     {NONE, NONE, 0, 9, 8, 7, 4, 5}},
    {"ASCII 8K", 0, 2048, {HEADER, {0x10, "ROM_ASC8"}}, IN_ORDER,
     {{0x67FF, 255}, {0x6800, 8}, {0x7000, 7}, {0x7FFF, 6}, {0x5FFF, 1}, {0x8000, 1}},
     {NONE, NONE, 255, 8, 7, 6, 4, 5}},
    {"ASCII 8K with SRAM", CART_ASCII_8K_SRAM, 256, {HEADER}, IN_ORDER,
     {{0x6000, 31}, {0x7800, 16}},
     {NONE, NONE, 31, 1, 2, 16, 4, 5}},
    {"ASCII 16K", 0, 512, {HEADER, {0x10, "ROM_AS16"}}, FIRST_TWICE,
     {{0x67FF, 17}, {0x7000, 3}, {0x6800, 1}, {0x7FFF, 1}, {0xB000, 1}},
     {NONE, NONE, 34, 35, 6, 7, 4, 5}},
    {"ASCII 16K that starts at bank 15", CART_ASCII_16K, 512, {{496 * KB, HEADER.text}, {0x2804C, "BYDO"}},
     {NONE, NONE, 30, 31, 0, 1, 4, 5},
     {{0x7000, 3}},
     {NONE, NONE, 30, 31, 6, 7, 4, 5}},
    {"ASCII 16K with SRAM", CART_ASCII_16K_SRAM, 256, {HEADER}, FIRST_TWICE,
     {{0x6000, 15}, {0x77FF, 3}},
     {NONE, NONE, 30, 31, 6, 7, 4, 5}},
    {"NEO 8K", 0, 4096, {HEADER, {0x10, "ROM_NEO8"}}, {0, 0, 0, 0, 0, 0, NONE, NONE},
     {{0x5000, 9}, {0x1800, 8}, {0xA001, 1}, {0x6000, 7}, {0xE800, 6}, {0x7000, 5}, {0x7FFE, 4}, {0x7FFF, 1},
      {0x4000, 1}, {0x4FFF, 1}},
     {9, 8, 0x107, 6, 5, 0x104, NONE, NONE}},
    {"NEO 16K", 0, 8192, {HEADER, {0x10, "ROM_NE16"}}, {0, 1, 0, 1, 0, 1, NONE, NONE},
     {{0x1000, 2}, {0x67FE, 3}, {0xB000, 4}, {0x7001, 1}, {0x4000, 1}, {0x5800, 1}},
     {4, 5, 6, 7, 0x208, 0x209, NONE, NONE}},
    {"ASCII 16-X", 0, 8192, {HEADER, {0x10, "ASCII16X"}}, FIRST_TWICE,
     {{0xA100, 2}, {0x7800, 3}, {0x5000, 1}, {0x9000, 1}},
     {NONE, NONE, 0x204, 0x205, 6, 7, 4, 5}},
    {"a register at 0x0000", CART_MISCELLANEOUS, 128, {HEADER, {0x1FA74, "ME1P"}},
     {NONE, NONE, NONE, NONE, 0, 1, 4, 5},
     {{0x0000, 3}, {0x0001, 1}},
     {NONE, NONE, NONE, NONE, 6, 7, 4, 5}},
    {"a register at 0x4045", CART_MISCELLANEOUS, 64, {HEADER, {0x5350, "dBeS"}}, FIRST_TWICE,
     {{0x4045, 3}, {0x4044, 1}},
     {NONE, NONE, 0, 1, 6, 7, 4, 5}},
    {"banks of 32K", CART_MISCELLANEOUS, 128, {HEADER, {0x4E4, "8L|x"}}, IN_ORDER,
     {{0x6000, 3}, {0x7000, 2}, {0x6001, 1}, {0x7800, 1}},
     {NONE, NONE, 12, 13, 10, 11, 4, 5}},
    {"miscellaneous without a mark", CART_MISCELLANEOUS, 128, {HEADER}, IN_ORDER, {{0x6000, 3}}, IN_ORDER},
};
// clang-format on

TEST_F(Cartridge, EachMapperShowsTheRightBanks) {
    for (const MapperCase& mapper : MAPPER_CASES) {
        SCOPED_TRACE(mapper.name);
        insert(image_of(mapper.kilobytes, mapper.texts), mapper.chosen);
        EXPECT_EQ(windows(), mapper.at_reset);
        // Bank numbers wrap in the generic 8K case: 16 + 6 is bank 6 of 16. Mappers of 16 KB show
        // two banks for a number, so 5 gives 10 and 11, while 6 is past the end of 96 KB and gives
        // NONE. The NEO mappers take the high byte at odd addresses: 1 at 0xA001 and then 7 at
        // 0x6000 make 0x107. ASCII 16-X takes high bits from the address: 2 at 0xA100 is 0x102,
        // and so 0x204 and 0x205.
        for (const auto& [address, value] : mapper.writes) write(address, value);
        EXPECT_EQ(windows(), mapper.afterwards);

        // No mapper gets in the way of another slot's RAM.
        for (int page = 0; page < SLOT_PAGES; ++page) select(page, slots_ram);
        for (int address = 0; address < 64 * KB; address += 0x800) EXPECT_TRUE(is_writable(u16(address)));
        for (int page = 0; page < SLOT_PAGES; ++page) select(page, slots_1st);
        EXPECT_EQ(windows(), mapper.afterwards);
    }
}

TEST_F(Cartridge, TheRegisterAtZeroListensInAnySlot) {
    insert(image_of(128, {HEADER, {0x1FA74, "ME1P"}}), CART_MISCELLANEOUS);
    // The numbers go from 2 to 5, one for each slot. Window 4 is at 0x8000, in a page that still
    // shows the cartridge.
    for (u8 bank = 1; const msx_slot_id slot : {slots_bios, slots_dsk, slots_mus, slots_ram}) {
        select(0, slot);
        write(0, ++bank);
        EXPECT_EQ(windows()[4], 2 * bank);
    }
    // Page 0 was last given to the RAM, which must have got the byte as well as the register.
    EXPECT_EQ(read(0), 5);
}

TEST_F(Cartridge, TheSccAnswersOnlyBehindItsBankNumber) {
    insert(image_of(128), CART_KONAMI_SCC);
    EXPECT_FALSE(is_writable(0x9800));
    write(0x9000, 0xBF);
    write(0x9F60, 0x12);
    // What went to 0x9F60 comes back at 0x9860, as the registers repeat every 256 bytes, and also
    // at 0x98A0, since two channels share a wave. 0x9861 was not written, and 0x9760 is still the
    // image.
    EXPECT_THAT((Bytes{read(0x9860), read(0x9880), read(0x98A0), read(0x9861), read(0x9760)}),
                ElementsAre(0x12, 0x12, 0x12, 0x7F, 0));

    // This cartridge has no mode register, and so no SCC+.
    write(0xB000, 0x80);
    write(0xBFFE, 0x20);
    EXPECT_FALSE(is_writable(0xB800));
}

TEST_F(Cartridge, TheSccPlusHasRamAndAWindowOfItsOwn) {
    insert(image_of(64, {HEADER, {0x14, "+ dummy"}}), CART_KONAMI_SCC);
    const auto writable = [] {
        return Bytes{is_writable(0x4000), is_writable(0x6000), is_writable(0x8000), is_writable(0xA000)};
    };
    EXPECT_THAT(writable(), ElementsAre(0, 0, 0, 0));
    write(0xBFFE, 0x05);
    EXPECT_THAT(writable(), ElementsAre(1, 0, 1, 0));
    // Bits 0 and 2 of the mode made the first and third windows RAM. Bit 4, sent to the other
    // address of the same register, makes the first three so and leaves 0xA000 alone.
    write(0xBFFF, 0x10);
    EXPECT_THAT(writable(), ElementsAre(1, 1, 1, 0));

    write(0x7000, 0x42); // no longer a register
    // The last window is no RAM, so its register still works: 0x89 wraps to bank 1 of 8, the one
    // that shows at 0x6000, and the 0x42 appears there too. Bit 7 is needed for the sound window
    // further down.
    write(0xB000, 0x89);
    EXPECT_EQ(read(0xB000), 0x42);
    EXPECT_EQ(cart_bank[1], 1);

    write(0xBFFE, 0x20);
    write(0x9000, 0x3F);
    EXPECT_FALSE(is_writable(0x9800));
    write(0xB860, 0x12);
    write(0xB8B3, 0x34);
    // Unlike in the plain SCC, the fifth wave at 0xB880 is separate from the fourth, and so it
    // keeps its 0x7F. The registers from 0xB8A0 repeat after 16 bytes.
    EXPECT_THAT((Bytes{read(0xB860), read(0xB880), read(0xB8A3), read(0xB8B3)}),
                ElementsAre(0x12, 0x7F, 0x34, 0x34));
}

TEST_F(Cartridge, ADacPlaysTheWaveThatIsWrittenToIt) {
    insert(image_of(32, {HEADER, {0x7F64, "741 "}}));
    // loop: CPL; LD (0x4000),A; LD B,254; DJNZ $; JR loop. That is 3591 T-states.
    start(Bytes{0xAF, 0x2F, 0x32, 0x00, 0x40, 0x06, 0xFE, 0x10, 0xFE, 0x18, 0xF6});
    const Sound sound = listen(20);
    // A turns from 0xFF to 0x00 and back, so a period takes two loops: 3568200 / 7182 is about 497
    // Hz.
    EXPECT_NEAR(sound_pitch(sound.left), 3568200.0 / (2 * 3591), 2);
    EXPECT_NEAR(sound_swing(sound.left), 5461 + 5418, 2);
}

// ---- SRAM

TEST_F(Cartridge, SramShowsWhereItsMapperPutsItAndGoesToItsFile) {
    struct Case {
        u8 mapper;
        int kilobytes;
        u8 bank;
        // The same bank shows writable through the first register and read-only through the
        // second.
        u16 writable_register, writable, readable_register, readable;
        // For 0x82 in 1024 KB, bit 7 asks for SRAM and the 2 for its third 8 KB, hence 0x4123.
        // With the mark "rdry" there are only 8 KB, and the same bank wraps to 0x0123.
        std::size_t offset, file_size;
        std::string_view mark{};
    };
    const Case cases[] = {
        {CART_KONAMI_SRAM, 128, 0x10, 0xA000, 0xB123, 0x6000, 0x7123, 0x0123, 8 * KB},
        {CART_KONAMI_SRAM, 128, 0x30, 0xA000, 0xB123, 0x8000, 0x9123, 0x1123, 8 * KB},
        {CART_ASCII_8K_SRAM, 256, 0x23, 0x7000, 0x9123, 0x6000, 0x5123, 0x1123, 8 * KB},
        {CART_ASCII_8K_SRAM, 512, 0x40, 0x7800, 0xA123, 0x6000, 0x4123, 0x0123, 8 * KB},
        {CART_ASCII_8K_SRAM, 1024, 0x82, 0x7800, 0xA123, 0x6000, 0x4123, 0x4123, 32 * KB},
        {CART_ASCII_8K_SRAM, 1024, 0x82, 0x7800, 0xA123, 0x6000, 0x4123, 0x0123, 8 * KB, "rdry"},
        {CART_ASCII_16K_SRAM, 128, 0x10, 0x7000, 0xA123, 0x6000, 0x4123, 0x0123, 8 * KB},
    };
    for (const Case& sram : cases) {
        SCOPED_TRACE(&sram - cases);
        const Bytes image = image_of(sram.kilobytes, {HEADER, {0x14, sram.mark}});
        insert(image, sram.mapper);
        write(sram.readable_register, sram.bank);
        EXPECT_FALSE(is_writable(sram.readable));
        insert(image, sram.mapper);
        // The second insertion took the first cartridge out, and no file means that the attempt to
        // write changed nothing.
        EXPECT_FALSE(std::filesystem::exists(folder.path("game.srm")));

        write(sram.writable_register, sram.bank);
        write(sram.writable, 0x42);
        // Saves the SRAM and loads it again from the file, in which untouched bytes are 0xFF.
        insert(image, sram.mapper);
        Bytes expected(sram.file_size, 0xFF);
        expected[sram.offset] = 0x42;
        EXPECT_EQ(read_file(folder.path("game.srm")), expected);

        write(sram.readable_register, sram.bank);
        EXPECT_EQ(read(sram.readable), 0x42);
        // The cases share one file name, and the next one expects to find no file.
        std::filesystem::remove(folder.path("game.srm"));
    }
    EXPECT_EQ(write_back_message(), nullptr);
}

TEST_F(Cartridge, SramThatCannotBeSavedIsReportedAndCostsNoOlderFile) {
    const Bytes saved = random_bytes(8 * KB);
    folder.write("game.srm", saved);
    insert(image_of(128), CART_ASCII_16K_SRAM);
    // Showing the SRAM where it is writable is enough for a save at the removal, even if no byte
    // is written.
    write(0x7000, 0x10);
    {
        const FullDisc full(100);
        cart_remove();
    }
    EXPECT_STREQ(write_back_message(), "Cannot save cartridge!");
    EXPECT_EQ(read_file(folder.path("game.srm")), saved);

    folder.run("zip -q game.zip game.rom game.srm");
    ASSERT_EQ(cart_insert(folder.path("game.zip///game.rom").c_str()), 0);
    write(0x7000, 0x10);
    // The SRAM is read from inside the archive, but saving it there fails.
    EXPECT_EQ(read(0x8123), saved[0x123]);
    cart_remove();
    EXPECT_STREQ(write_back_message(), "Cannot save cartridge!");
}

TEST(CartridgeProgram, AListedCartridgeKeepsItsSramAcrossASwapAndARestart) {
    constexpr int START_UP = 330;
    Program dravik("dravik");
    dravik.folder.write("msx2p.rom", msx_free_firmware(TYPE_MSX2_PLUS));
    Bytes counter = read_file(program_path("msx/start_counter.rom"));
    counter.resize(128 * KB);
    const std::string path = dravik.folder.write("counter.rom", counter);
    const std::string other = dravik.folder.write("other.rom", image_of(128, {HEADER, {0x10, "ROM_KON4"}}));
    dravik.folder.write("dravik.sha", dravik.folder.run("sha1sum counter.rom").substr(0, 40) + " 7\n");

    const Script swapping = Script().wait(START_UP).drop(other).wait(5).drop(path).wait(START_UP);
    EXPECT_EQ(dravik.run({path}, swapping).exit_code, 0);
    // SRAM starts as 0xFF, so the count goes to 0 at the first start and to 1 when the cartridge
    // comes back after the swap. The next run then makes it 2.
    EXPECT_EQ(read_file(dravik.folder.path("counter.srm")).at(0), 1);
    EXPECT_EQ(dravik.run({path}, Script().wait(START_UP)).exit_code, 0);
    EXPECT_EQ(read_file(dravik.folder.path("counter.srm")).at(0), 2);
}

} // namespace
