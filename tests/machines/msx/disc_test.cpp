/*
 * Drives the floppy controller of the emulated MSX from three sides. The first tests write its
 * memory-mapped registers themselves, others let a small Z80 firmware do so and then compare RAM
 * and the image file, and the last starts the finished program as a process of its own. The
 * fixture shows the disc slot in pages 1 and 2, without which none of the register addresses would
 * answer. Images are mostly random bytes, so that a sector taken from the wrong place cannot pass
 * for the right one.
 */
#include "machines/msx/disc.h"

#include "framework/helpers/byte_reader.h"
#include "machines/msx/optional_roms.h"
#include "tests/machines/msx/msx.h"
#include "tests/support/program.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int SECTOR = 512, TRACK = 9 * SECTOR;

// Where the disc programs stop, what the one that writes as TR-DOS does leaves in RAM, and the time that
// each of its polls takes.
constexpr u16 STOP = 0x0030;
constexpr u16 POLLS = 0xC000, STATUSES = 0xC002, ADDRESS = 0xC008, SECTOR_READ = 0xC100;
constexpr int POLL_TICKS = 39;

class Disc : public Msx {
protected:
    Disc() {
        select(1, slots_dsk);
        select(2, slots_dsk);
    }

    // Opens the image as protected, always under the name a.dsk, so a second call overwrites the
    // file of the first. The result is 0 for success.
    int open(ByteView image, int drive = 0) {
        return disc_open(folder.write("a.dsk", image).c_str(), drive, false);
    }

    // Through the four registers at `base`, after a seek to the track. Empty when the controller finds no
    // such sector.
    static Bytes read_sector(u16 base, u8 track, u8 sector) {
        // The seek takes its target from the data register, so the track goes there before the
        // command 0x10. The sector register is set before the read command 0x80 for the same
        // reason.
        write(base + 3, track);
        write(base, 0x10);
        write(base + 2, sector);
        EXPECT_THAT((Bytes{read(base + 1), read(base + 2)}), ElementsAre(track, sector));
        write(base, 0x80);
        Bytes data;
        // The comparison is exact: an additional status bit ends the loop as surely as the end of
        // the data does. An absent sector therefore gives no data at all, and the check after the
        // loop still has to find the command finished.
        while (read(base) == DISKETTE_DATA_REQUEST) {
            // Both layouts show the progress of the same command in their own way: 0x40 and 0x00
            // while a byte waits, 0x80 and 0x80 when the command is over.
            EXPECT_THAT((Bytes{read(0x7FFF), read(0x7FBC)}), ElementsAre(0x40, 0x00));
            data.push_back(read(base + 3));
        }
        EXPECT_THAT((Bytes{read(0x7FFF), read(0x7FBC)}), ElementsAre(0x80, 0x80));
        return data;
    }

    // The offset counts bytes and not sectors. The end is a pointer sum because indexing at offset
    // + SECTOR would leave the image when the last sector is asked for.
    static Bytes sector_at(const Bytes& image, int offset) {
        return {&image[offset], &image[offset] + SECTOR};
    }

    static Bytes memory(u16 address, int length) {
        Bytes bytes;
        while (length-- > 0) bytes.push_back(read(address++));
        return bytes;
    }
};

TEST_F(Disc, TheSizeOfAnImageIsItsGeometry) {
    write(0x7FFD, 0x80);
    for (const auto& [tracks, sides] : {std::pair<u8, u8>{40, 1}, {80, 1}, {80, 2}}) {
        const Bytes image = random_bytes(tracks * sides * TRACK);
        ASSERT_EQ(open(image), 0);
        write(0x7FFC, sides - 1);
        // Sector 9 of the last track on the last side ends the image, so a wrong guess at tracks
        // or sides shows here. With 80 tracks and 2 sides it starts at 737280 - 512 = 736768.
        EXPECT_EQ(read_sector(0x7FF8, tracks - 1, 9), sector_at(image, int(image.size()) - SECTOR));
        EXPECT_EQ(read_sector(0x7FF8, tracks, 1), Bytes());
    }

    // This one has a valid size and is refused for its first bytes alone, while the other two miss
    // a valid size by one byte.
    Bytes other_format(160 * TRACK);
    std::ranges::copy(std::string_view("EXTENDED"), other_format.begin());
    for (const Bytes& image : {Bytes(80 * TRACK - 1), Bytes(160 * TRACK + 1), other_format}) {
        EXPECT_EQ(open(image), 1);
        // The drive still held the last disc of the loop above, so a refused image also costs the
        // drive its former disc.
        EXPECT_FALSE(diskette_present(0));
    }
}

TEST_F(Disc, BothLayoutsOfTheRegistersAnswerInBothPages) {
    const Bytes image = random_bytes(160 * TRACK);
    ASSERT_EQ(open(image, 1), 0);
    write(0xBFBC, 0x0E);
    // The status has to be read before the first seek, while the head is still on track 0. What
    // was written through one layout is read back through the other.
    EXPECT_THAT((Bytes{read(0x7FB8), read(0x7FFC), read(0xBFFD)}), ElementsAre(DISKETTE_TRACK_0, 1, 0xC5));
    // 0x0E chose side 1 of drive 1. Seven tracks lie before track 3 of side 1 (2 * 3 + 1), and
    // sector 2 is one sector further on: 7 * 4608 + 512 = 32768.
    for (const u16 base : {0x7FB8, 0x7FF8, 0xBFB8, 0xBFF8})
        EXPECT_EQ(read_sector(base, 3, 2), sector_at(image, 7 * TRACK + SECTOR)) << base;

    write(0x7FBC, 0x0B);
    EXPECT_EQ(read(0x7FFD), 0x46);
    write(0x7FFD, 0x01);
    EXPECT_EQ(read_sector(0x7FF8, 3, 2), Bytes());
}

TEST_F(Disc, TheRomShowsUnlessTheDrivesAreOffOrTheFirmwareIsTheFreeOne) {
    folder.write("msxdisk.rom", Bytes(32 * KB, 0x42));
    ioctl_setup();
    // The file fills 32 KB, yet only page 1 shows it: 0x8000 reads as open bus.
    EXPECT_THAT((Bytes{read(0x4000), read(0x7FFE), read(0x8000)}), ElementsAre(0x42, 0x42, 0xFF));

    disc_disabled = DISC_DISABLED_AUTORUN;
    // The slots keep showing what they did until mmu_update applies the changed setting.
    mmu_update();
    EXPECT_THAT((Bytes{read(0x4000), read(0x7FF8)}), ElementsAre(0xFF, 0xFF));

    power_on(msx_free_firmware(TYPE_MSX2));
    select(1, slots_dsk);
    EXPECT_THAT((Bytes{read(0x4000), read(0x7FF8)}), ElementsAre(0xFF, 0xFF));
}

TEST_F(Disc, TheOtherOptionalRomsHaveTheirSecondChoices) {
    EXPECT_EQ(as_text(opll_rom).substr(0x18, 8), "APRLOPLL");
    // The word at offset 2 of a cartridge header is the address of its start routine, counted from
    // 0x4000. The byte there is RET, so the built-in ROM hands control straight back.
    EXPECT_EQ(opll_rom.at(mgetii(opll_rom, 2) - 0x4000), 0xC9);

    folder.write("msxmusic.rom", Bytes(16 * KB, 3));
    folder.write("msxjis1.rom", Bytes(128 * KB, 1));
    ioctl_setup();
    // The smaller kanji file fills the first 128 KB and leaves the rest at 0xFF.
    EXPECT_THAT((Bytes{opll_rom[0], kanji_rom[0], kanji_rom.back()}), ElementsAre(3, 1, 0xFF));
    folder.write("msxjis2.rom", Bytes(256 * KB, 2));
    ioctl_setup();
    // msxjis1.rom is still in the folder, so this also shows that the larger file wins.
    EXPECT_THAT(kanji_rom, testing::Each(2));
}

TEST_F(Disc, ANewImageIsAnEmptyDosDisc) {
    const std::string path = folder.path("new.dsk");
    ASSERT_EQ(disc_create(path.c_str()), 0);
    const Bytes image = read_file(path);
    EXPECT_EQ(image.size(), 160 * TRACK);
    // These two bytes are the Z80 instructions RET NC and RET, so the boot code returns to its
    // caller at once.
    EXPECT_EQ(as_text(image).substr(0x1E, 2), "\xD0\xC9");
    // The first 14 sectors are taken by the file system: 737280 - 14 * 512 = 730112. That is why
    // the first file written begins at sector 14 below.
    EXPECT_THAT(folder.run("mdir -i new.dsk ::"), HasSubstr("730 112 bytes free"));
    folder.write("note.txt", "hello");
    folder.run("mcopy -i new.dsk note.txt ::");
    EXPECT_EQ(as_text(read_file(path)).substr(14 * SECTOR, 5), "hello");

    const FullDisc full(100 * KB);
    EXPECT_EQ(disc_create(path.c_str()), 1);
}

// The controller that serves TR-DOS on the Spectrum, driven the same way through the registers here.
TEST_F(Disc, AFirmwareGoesOnAfterAWriteWithoutDataAndFindsTheSides) {
    const struct {
        int sides;
        bool writable;
    } cases[] = {{2, true}, {1, true}, {2, false}};
    for (const auto [sides, writable] : cases) {
        power_on(msx_own_firmware(TYPE_MSX, 50, "disc_writes.bin"));
        const Bytes image = random_bytes(80 * sides * TRACK);
        const std::string path = folder.write("a.dsk", image);
        ASSERT_EQ(disc_open(path.c_str(), 0, writable), 0);
        run_until([] { return z80_pc == STOP; }, 100);

        // The controller hears of the time at the end of each scanline.
        constexpr int LINE_TICKS = 228;
        // The program leaves a 16-bit count, low byte first. At 39 ticks a poll the time can only
        // be a multiple of 39.
        const int waited = (read(POLLS) | read(POLLS + 1) << 8) * POLL_TICKS;
        // The disc passes 31250 bytes a second. At 50 Hz that makes 3 * 3568200 / 31250 = 342
        // ticks, so between 9 and 21 polls are accepted.
        const int three_bytes = 3 * TICKS_PER_SECOND / 31250;
        if (writable) {
            EXPECT_GE(waited, three_bytes);
            EXPECT_LE(waited, three_bytes + 2 * LINE_TICKS + POLL_TICKS);
        } else {
            // A protected disc refuses the command at once, so the first poll already finds it
            // over.
            EXPECT_EQ(waited, POLL_TICKS);
        }
        const u8 write_status = writable ? 0 : DISKETTE_PROTECTED;
        EXPECT_THAT(memory(STATUSES, 5), ElementsAre(writable ? DISKETTE_LOST_DATA : DISKETTE_PROTECTED, 0,
                                                     write_status, write_status, write_status));
        // The first byte is 1 only for a writable disc of two sides. The protected disc has two
        // sides as well and still gives 0.
        EXPECT_THAT(memory(ADDRESS, 6), ElementsAre(writable ? sides - 1 : 0, 1, 4, 0, 0, 0));
        EXPECT_EQ(memory(SECTOR_READ, SECTOR), sector_at(image, 8 * SECTOR));

        // The comparison reads the file and not the drive, so the disc is closed first.
        disc_close(0);
        Bytes expected = image;
        if (writable) {
            // With two sides this is 5 * 4608 + 1024 = 24064, with one side 2 * 4608 + 1024 =
            // 10240. A protected disc skips the whole block and must equal the untouched image.
            const int written =
                (2 * sides + sides - 1) * TRACK + 2 * SECTOR; // on side 1 of cylinder 2, if any
            for (int index = 0; index < SECTOR; ++index) expected[written + index] = u8(index);
            std::fill_n(expected.begin(), TRACK, 0xE5);
            if (sides == 2)
                std::fill_n(expected.begin() + TRACK, TRACK, 0xAA); // side 1, from the first pass alone
        }
        EXPECT_TRUE(read_file(path) == expected) << sides;
    }
}

TEST_F(Disc, AFirmwareFormatsBothSidesIntoADiscThatMtoolsReads) {
    power_on(msx_own_firmware(TYPE_MSX, 50, "disc_format.bin"));
    // The file starts as random bytes, so a track that the formatting passes over would show.
    const std::string path = folder.write("new.dsk", random_bytes(160 * TRACK));
    ASSERT_EQ(disc_open(path.c_str(), 0, true), 0);
    run_until([] { return z80_pc == STOP; }, 200);
    disc_close(0);

    const Bytes disc = read_file(path);
    // On a 720 KB disc the root directory starts at sector 7. Entries that begin with 0xE5 count
    // as deleted, which is why mtools still sees an empty disc.
    EXPECT_TRUE(std::all_of(disc.begin() + 7 * SECTOR, disc.end(), [](u8 byte) { return byte == 0xE5; }));
    EXPECT_THAT(folder.run("mdir -i new.dsk ::"), HasSubstr("730 112 bytes free"));
}

// The disc firmware measures no drive and steps once a track whatever the disc: each disc finds a drive
// of its own kind.
TEST_F(Disc, ASmallDiscPutInAfterALargeOneReadsItsOwnTracks) {
    // The code is put at 0xC000, so the stop lies three bytes into it.
    constexpr u16 ROUTINE_STOP = 0xC003, BUFFER = 0xD000;
    ASSERT_EQ(open(random_bytes(160 * TRACK)), 0);
    const Bytes image = random_bytes(40 * TRACK);
    // It needs a name of its own, since open would write over a.dsk while that is still in the
    // drive.
    ASSERT_EQ(disc_open(folder.write("small.dsk", image).c_str(), 0, false), 0);
    start("disc_track.bin");
    run_until([] { return z80_pc == ROUTINE_STOP; }, 10);
    EXPECT_EQ(memory(BUFFER, SECTOR), sector_at(image, 20 * TRACK));
    // One sector and no more was transferred: RAM at 0xD200 holds 0 from power-on.
    EXPECT_EQ(read(BUFFER + SECTOR), 0);
}

TEST(DiscProgram, AFirmwareWritesOneSectorAndNothingElseChanges) {
    Program dravik("dravik");
    dravik.folder.write("msx.rom", msx_own_firmware(TYPE_MSX, 50, "disc_firmware.bin"));
    std::string letters(32 * KB, 'a');
    dravik.folder.write("letters.txt", letters);
    dravik.folder.run("mformat -C -f 720 -i work.dsk :: && mcopy -i work.dsk letters.txt ::");
    const std::string path = dravik.folder.path("work.dsk");
    Bytes expected = read_file(path);

    // Discs are protected until the user says otherwise.
    EXPECT_EQ(dravik.run({"-m0", path}, Script().wait(5)).exit_code, 0);
    // The first run uses the default configuration, in which nothing may reach the file although
    // the firmware tries to write.
    EXPECT_TRUE(read_file(path) == expected);

    dravik.configure("unit 0\n");
    EXPECT_EQ(dravik.run({"-m0", path}, Script().wait(5)).exit_code, 0);
    // The written sector starts at 24064 and the file at 7168, so it covers bytes 16896 to 17407
    // of the 32768 letters. This needs the file to lie in one piece from sector 14, as the first
    // one on a fresh disc does.
    constexpr int WRITTEN = 5 * TRACK + 2 * SECTOR, FILE_START = 14 * SECTOR;
    std::fill_n(&expected[WRITTEN], SECTOR, 'A');
    EXPECT_TRUE(read_file(path) == expected);
    letters.replace(WRITTEN - FILE_START, SECTOR, SECTOR, 'A');
    EXPECT_TRUE(dravik.folder.run("mtype -i work.dsk ::letters.txt") == letters);
}

} // namespace
