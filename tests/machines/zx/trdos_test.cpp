#include "machines/common/commands.h"
#include "machines/zx/menu.h"
#include "machines/zx/trdos.h"

#include <numeric>

#include "devices/wd1793/wd1793.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/byte_reader.h"
#include "tests/machines/zx/spectrum.h"
#include "tests/support/program.h"

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

constexpr int NOMINAL_SIZE = 655360, LARGEST_SIZE = 704512;
constexpr int WRITTEN_SECTOR = ((2 * 2 + 1) * 16 + 2) * 256; // by the test firmware

// What the firmware that writes as TR-DOS does leaves in memory, and the time that each of its polls takes.
constexpr u16 POLLS = 0x0000, STATUSES = 0x0002, ADDRESS = 0x0008, SECTOR_READ = 0x0100; // in bank 2
constexpr u16 STOP = 0x8080;
constexpr int POLL_TICKS = 33;

// That firmware's changes to a disc: the bytes 0 to 255 in a sector, and cylinder 0 formatted, its side 1
// with other sectors than its side 0, where the disc has two.
Bytes written_as_trdos_does(Bytes image, int sides) {
    const int sector = ((2 * sides + sides - 1) * 16 + 2) * 256; // on side 1 of cylinder 2, if it has one
    std::iota(&image[sector], &image[sector + 256], 0);
    std::fill_n(image.begin(), 4096, 0xE5);
    if (sides == 2) std::fill_n(image.begin() + 4096, 4096, 0xAA);
    return image;
}

Bytes trd_image(std::size_t size, u8 disc_type = 0x16) {
    Bytes image = random_bytes(size);
    image[0x31] = 'x';
    image[0x8E3] = disc_type;
    image[0x8E7] = 0x10;
    return image;
}

// Files of 3 and 5 sectors, and the checksum.
std::string scl_image() {
    return "SINCLAIR\2"s + "game    B\1\2\3\4\3" + "picture C\5\6\7\x08\5" + std::string(3 * 256, 'g') +
           std::string(5 * 256, 'p') + "sum!";
}

// What the firmware that starts and measures drive A leaves in bank 2: whether the index pulse came, the
// id that it read, and the statuses after its SEEK 1, SEEK 0, SEEK 50 and 2, and its write to track 20.
constexpr u16 MEASURED_INDEX = 0x0000, MEASURED_ADDRESS = 0x0008, MEASURED_SEEKS = 0x0010;

// What the firmware that reads a cylinder where TR-DOS looks for a track leaves in bank 2: an id and the
// reads' statuses for each side, its write's status, and each side's sectors.
constexpr u16 TRACK_IDS = 0x0000, TRACK_READS = 0x0010, TRACK_WRITTEN = 0x0012, TRACK_SECTORS = 0x2000;

class Trdos : public Spectrum {
protected:
    int open(ByteView image, const char* name = "disc.trd") {
        return trdos_open(folder.write(name, image).c_str(), 0, true);
    }

    // Runs one of the firmwares that drive the controller as TR-DOS does, with `sector` left in the
    // sector register from before and the bytes that the firmware is `given` behind it, until it stops.
    // It is called straight, so that it also runs with drive A empty.
    void run_as_trdos(const char* firmware, u8 sector, std::initializer_list<u8> given = {}) {
        constexpr int SECTOR_BEFORE = 0x3FF0;
        Bytes rom = read_file(program_path(firmware));
        rom[SECTOR_BEFORE] = sector;
        std::ranges::copy(given, &rom[SECTOR_BEFORE + 1]);
        folder.write("trdos.rom", rom);
        ASSERT_EQ(trdos_load("trdos.rom"), 0);
        ula_v2 = 0x10; // the 48K BASIC, from which TR-DOS pages in
        start(Bytes{0xC3, 0x03, 0x3D}, 0x9000);
        run_until([] { return z80_pc == STOP; }, 100);
    }

    // Starts and measures drive A as TR-DOS does, then writes to sector 5 on side 0 of track 20. Gives the
    // status after SEEK 50 and SEEK 2, which shows TRACK 0 in a 40-track drive, and the write's.
    using Measured = std::pair<u8, u8>;
    Measured measure(u8 sector) {
        run_as_trdos("zx/trdos_drive.rom", sector);
        const ByteView seeks = ram_bank(2).subspan(MEASURED_SEEKS);
        return {seeks[2], seeks[3]};
    }

    // Checks what the firmware that reads a cylinder found: the ids and the bytes of the track on both sides
    // of a two-sided image.
    static void expect_track(const Bytes& image, int track, const std::string& which) {
        const ByteView results = ram_bank(2);
        for (const int side : {0, 1}) {
            const ByteView id = results.subspan(TRACK_IDS + 8 * side, 2);
            EXPECT_THAT(Bytes(id.begin(), id.end()), ElementsAre(track, side)) << which;
            EXPECT_EQ(results[TRACK_READS + side], 0) << which;
            EXPECT_TRUE(std::ranges::equal(results.subspan(TRACK_SECTORS + side * 4096, 4096),
                                           ByteView(image).subspan((track * 2 + side) * 4096, 4096)))
                << which << " side " << side;
        }
    }
};

TEST_F(Trdos, TakesTheGeometryFromTheDiscType) {
    const struct {
        u8 type;
        int tracks, sides;
    } cases[] = {{0x16, 80, 2}, {0x17, 40, 2}, {0x18, 80, 1}, {0x19, 40, 1}};
    for (const auto [type, tracks, sides] : cases) {
        ASSERT_EQ(open(trd_image(4096, type)), 0);
        EXPECT_EQ(diskette_tracks[0], tracks);
        EXPECT_EQ(diskette_sides[0], sides);
        EXPECT_EQ(diskette_size[0], tracks * sides * 4096);
        EXPECT_EQ(diskette_mem[0].back(), 0);
    }
}

TEST_F(Trdos, RefusesOtherFilesAndEmptiesTheDrive) {
    const auto changed = [](int offset, u8 value) {
        Bytes image = trd_image(4096);
        image[offset] = value;
        return image;
    };
    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    for (const Bytes& file :
         {Bytes(), trd_image(4095), trd_image(LARGEST_SIZE + 1), changed(0x8E7, 0), changed(0x31, 1),
          changed(0x31, 2), bytes("SINCLAIR"), bytes(scl_image().substr(0, 36)),
          bytes("SINCLAIR\x81" + std::string(8192, 'x')), bytes("SINCLAIR\0"s + std::string(700417, 'x'))}) {
        ASSERT_EQ(open(trd_image(LARGEST_SIZE)), 0);
        EXPECT_EQ(open(file), 1) << file.size();
        EXPECT_FALSE(diskette_present(0));
    }
}

TEST_F(Trdos, CreatesABlankDiscAndTellsWhenItCannot) {
    const std::string path = folder.path("new.trd");
    ASSERT_EQ(trdos_create(path.c_str()), 0);
    Bytes expected(NOMINAL_SIZE);
    std::ranges::copy("\0\1\x16\0\xF0\x09\x10\0\0         \0\0SINCLAIR"s, &expected[0x8E1]);
    EXPECT_EQ(read_file(path), expected);

    const FullDisc full(4096);
    EXPECT_NE(trdos_create(path.c_str()), 0);
    EXPECT_EQ(read_file(path), expected);
}

TEST_F(Trdos, AChangedImageMovesToTheOtherDriveWithItsChanges) {
    ASSERT_EQ(open(trd_image(4096)), 0);
    diskette_mem[0][0] = 0x42;
    diskette_size[0] *= -1;
    ASSERT_EQ(trdos_open(folder.path("./disc.trd").c_str(), 1, true), 0);
    EXPECT_FALSE(diskette_present(0));
    EXPECT_EQ(diskette_mem[1][0], 0x42);
}

TEST_F(Trdos, LoadsOnlyFirmwareOfTheRightSize) {
    for (const int size : {16384, 16383, 16384, 16385}) {
        folder.write("trdos.rom", Bytes(size, 0xF3));
        EXPECT_EQ(trdos_load("trdos.rom"), size != 16384);
        EXPECT_EQ(trdos_rom[0], size == 16384 ? 0xF3 : 0);
    }
    EXPECT_EQ(trdos_load("missing.rom"), 1);
}

TEST_F(Trdos, PagesInFromThe48KBasicOnly) {
    const struct {
        u8 model, port_7ffd, disabled;
        bool paged;
    } cases[] = {{TYPE_48K, 0x30, 0, true},   {TYPE_128K, 0x10, 0, true},  {TYPE_128K, 0x00, 0, false},
                 {TYPE_128K, 0x10, 1, false}, {TYPE_128K, 0x10, 2, false}, {TYPE_PLUS3, 0x10, 0, false}};
    for (const auto [model, port_7ffd, disabled, paged] : cases) {
        power_on(model);
        ula_v2 = port_7ffd;
        disc_disabled = disabled;
        start(Bytes{0xC3, 0x2F, 0x3D});
        z80_main(0);
        EXPECT_EQ(trdos_mapped, paged) << int(model) << " " << int(port_7ffd) << " " << int(disabled);
    }
}

TEST_F(Trdos, FirmwareReadsTheCatalogueOfAnScl) {
    folder.write("trdos.rom", read_file(program_path("zx/trdos.rom")));
    ASSERT_EQ(trdos_load("trdos.rom"), 0);
    power_on(TYPE_128K);
    disc_filemode = 0;
    ASSERT_EQ(any_load(folder.write("two.scl", scl_image()).c_str(), true), 0);
    run_until([] { return z80_pc == 0x8101; }, 200);

    EXPECT_FALSE(trdos_mapped);
    EXPECT_EQ(as_text(ram_bank(2).first(33)), "game    B\1\2\3\4\3\0\1picture C\5\6\7\x08\5\3\1\0"s);
    EXPECT_EQ(z80_peek(0x8100), DISKETTE_PROTECTED);

    const ByteView disc = diskette_mem[0];
    EXPECT_THAT(disc.subspan(0x8E1, 7), ElementsAre(8, 1, 0x16, 2, 2536 & 0xFF, 2536 >> 8, 0x10));
    EXPECT_EQ(as_text(disc.subspan(4096 + 3 * 256 - 1, 2)), "gp");
}

// Before each of its commands TR-DOS gives a WRITE TRACK and no data, and waits for its end. Its FORMAT
// tells a second side by the track number that it finds in an id after formatting both.
TEST_F(Trdos, FirmwareGoesOnAfterAWriteWithoutDataAndFindsTheSides) {
    folder.write("trdos.rom", read_file(program_path("zx/trdos_writes.rom")));
    ASSERT_EQ(trdos_load("trdos.rom"), 0);
    const struct {
        u8 model, disc_type;
        int sides;
        bool writable;
    } cases[] = {{TYPE_128K, 0x16, 2, true},
                 {TYPE_128K, 0x18, 1, true},
                 {TYPE_128K, 0x16, 2, false},
                 {TYPE_48K, 0x16, 2, true}};
    for (const auto [model, disc_type, sides, writable] : cases) {
        power_on(model);
        disc_filemode = writable ? 0 : DISC_FILEMODE_READ_ONLY;
        Bytes image = trd_image(sides * NOMINAL_SIZE / 2, disc_type);
        std::ranges::copy("boot    "s, image.begin()); // a disc begins with a name, a card with code
        const std::string path = folder.write("disc.trd", image);
        ASSERT_EQ(any_load(path.c_str(), true), 0);
        run_until([] { return z80_pc == STOP; }, 200);

        const ByteView results = ram_bank(2);
        const int waited = mgetii(results, POLLS) * POLL_TICKS, three_bytes = 3 * TICKS_PER_SECOND / 31250;
        if (writable) {
            EXPECT_GE(waited, three_bytes);
            EXPECT_LE(waited, three_bytes + 2 * POLL_TICKS);
        } else {
            EXPECT_EQ(waited, POLL_TICKS);
        }
        const u8 write_status = writable ? 0 : DISKETTE_PROTECTED;
        EXPECT_THAT(results.subspan(STATUSES, 5),
                    ElementsAre(writable ? DISKETTE_LOST_DATA : DISKETTE_PROTECTED, 0, write_status,
                                write_status, write_status));
        EXPECT_THAT(results.subspan(ADDRESS, 6), ElementsAre(writable ? sides - 1 : 0, 1, 4, 0, 0, 0));
        EXPECT_TRUE(
            std::ranges::equal(results.subspan(SECTOR_READ, 256), ByteView(image).subspan(0x800, 256)));

        trdos_close(0);
        EXPECT_TRUE(read_file(path) == (writable ? written_as_trdos_does(image, sides) : image))
            << int(model) << " " << sides;
    }
}

// TR-DOS reads an id at start-up, whatever the sector register holds. To measure the drive it seeks to 50
// and back to 2: a 40-track drive's head has stopped at its end on the way in, and so comes back to track 0.
TEST_F(Trdos, FirmwareStartsAndMeasuresTheDriveAndWritesWhereTheHeadIs) {
    const struct {
        u8 disc_type;
        int tracks, sides;
    } discs[] = {{0x19, 40, 1}, {0x17, 40, 2}, {0x18, 80, 1}, {0x16, 80, 2}};
    for (const auto [disc_type, tracks, sides] : discs) {
        for (const u8 sector : {0, 17, 255}) {
            power_on(TYPE_128K);
            Bytes image = trd_image(tracks * sides * 4096, disc_type);
            ASSERT_EQ(open(image), 0);
            run_as_trdos("zx/trdos_drive.rom", sector);
            const ByteView results = ram_bank(2);
            const std::string which =
                std::to_string(tracks) + "x" + std::to_string(sides) + " " + std::to_string(sector);
            EXPECT_EQ(results[MEASURED_INDEX], 1) << which;
            EXPECT_THAT(results.subspan(MEASURED_ADDRESS, 2), ElementsAre(2, 0)) << which;
            EXPECT_THAT(results[MEASURED_ADDRESS + 2], testing::AllOf(testing::Ge(1), testing::Le(16)))
                << which;
            EXPECT_THAT(results.subspan(MEASURED_SEEKS, 4),
                        ElementsAre(0, DISKETTE_TRACK_0, tracks == 40 ? DISKETTE_TRACK_0 : 0, 0))
                << which;

            trdos_close(0);
            const int written = (20 * sides * 16 + 4) * 256; // sector 5 on side 0 of cylinder 20
            std::iota(&image[written], &image[written + 256], 0);
            EXPECT_TRUE(read_file(folder.path("disc.trd")) == image) << which;
        }
    }
}

// TR-DOS measures a drive once, and reaches track t of a 40-track disc in an 80-track drive by seeking 2t
// and then telling the chip t. The disc's track lies under both 2t and 2t + 1.
TEST_F(Trdos, AnEightyTrackDriveReadsAFortyTrackDiscPutInAfterAnother) {
    for (const u8 sector : {0, 17, 255}) {
        power_on(TYPE_128K);
        ASSERT_EQ(open(trd_image(NOMINAL_SIZE), "long.trd"), 0);
        EXPECT_EQ(measure(sector).first, 0) << int(sector);
        const Bytes image = trd_image(40 * 2 * 4096, 0x17);
        ASSERT_EQ(open(image, "short.trd"), 0);
        for (const int track : {1, 20, 39}) {
            for (const int position : {2 * track, 2 * track + 1}) {
                run_as_trdos("zx/trdos_track.rom", sector, {u8(position), u8(track), 0});
                expect_track(image, track, std::to_string(position) + " " + std::to_string(sector));
            }
        }
        trdos_close(0); // so that the next reset finds the drive empty
    }
}

// A drive that is empty at a reset takes its kind from the next disc, whatever it held before; and a
// 40-track drive still reaches all the tracks of an 80-track disc.
TEST_F(Trdos, AFortyTrackDriveReadsAndWritesAnEightyTrackDiscPutInAfterAnother) {
    constexpr int CYLINDER = 60;
    for (const u8 sector : {0, 17, 255}) {
        power_on(TYPE_128K);
        ASSERT_EQ(open(trd_image(NOMINAL_SIZE), "first.trd"), 0);
        EXPECT_EQ(measure(sector).first, 0) << int(sector);
        trdos_close(0);
        all_reset();
        ASSERT_EQ(open(trd_image(40 * 2 * 4096, 0x17), "short.trd"), 0);
        EXPECT_EQ(measure(sector), Measured(DISKETTE_TRACK_0, 0)) << int(sector);

        Bytes image = trd_image(NOMINAL_SIZE);
        ASSERT_EQ(open(image, "long.trd"), 0);
        run_as_trdos("zx/trdos_track.rom", sector, {CYLINDER, CYLINDER, 1});
        expect_track(image, CYLINDER, std::to_string(sector));
        EXPECT_EQ(ram_bank(2)[TRACK_WRITTEN], 0);
        trdos_close(0);
        const int written = (CYLINDER * 2 * 16 + 4) * 256; // sector 5 on side 0
        std::iota(&image[written], &image[written + 256], 0);
        EXPECT_TRUE(read_file(folder.path("long.trd")) == image) << int(sector);
    }
}

// After a reset the disc in the drive decides its kind anew: the 40-track disc that an 80-track drive held
// is then in a 40-track drive, which reaches its track 20 at head position 20.
TEST_F(Trdos, AResetLetsTheDiscInTheDriveDecideItsKind) {
    for (const u8 sector : {0, 17, 255}) {
        power_on(TYPE_128K);
        ASSERT_EQ(open(trd_image(NOMINAL_SIZE), "long.trd"), 0);
        EXPECT_EQ(measure(sector).first, 0) << int(sector);
        Bytes image = trd_image(40 * 4096, 0x19);
        ASSERT_EQ(open(image, "short.trd"), 0);
        // Still an 80-track drive, whose head at 20 is over the disc's track 10.
        EXPECT_EQ(measure(sector), Measured(0, DISKETTE_NOT_FOUND)) << int(sector);
        all_reset();
        EXPECT_EQ(measure(sector), Measured(DISKETTE_TRACK_0, 0)) << int(sector);
        trdos_close(0);
        const int written = (20 * 16 + 4) * 256; // sector 5 of track 20
        std::iota(&image[written], &image[written + 256], 0);
        EXPECT_TRUE(read_file(folder.path("short.trd")) == image) << int(sector);
    }
}

// TR-DOS waits for the index pulse after loading the head, and without one says that there is no disc.
TEST_F(Trdos, FirmwareSeesNoIndexPulseWithoutADisc) {
    power_on(TYPE_128K);
    run_as_trdos("zx/trdos_drive.rom", 0);
    EXPECT_EQ(ram_bank(2)[0], 0);
}

// TR-DOS's FORMAT formats both sides of cylinder 0 and reads an id on side 1, whatever the sector register
// holds, to find out how many sides to format.
TEST_F(Trdos, FirmwareFormatsTheSidesThatItFindsInTheStandardLayout) {
    constexpr u16 SIDES = 0x0000, ADDRESS = 0x0008, WRITTEN = 0x0010;
    for (const auto& [disc_type, sides] : {std::pair{0x16, 2}, {0x18, 1}}) {
        for (const u8 sector : {0, 17, 255}) {
            power_on(TYPE_128K);
            ASSERT_EQ(open(trd_image(80 * sides * 4096, u8(disc_type))), 0);
            run_as_trdos("zx/trdos_format.rom", sector);
            const ByteView results = ram_bank(2);
            const std::string which = std::to_string(sides) + " " + std::to_string(sector);
            EXPECT_EQ(results[SIDES], sides) << which;
            EXPECT_THAT(results.subspan(ADDRESS, 2), ElementsAre(sides - 1, 1)) << which;
            EXPECT_EQ(results[WRITTEN], 0) << which;

            trdos_close(0);
            Bytes expected(80 * sides * 4096);
            for (int track = 0; track < 80 * sides; ++track)
                std::fill_n(&expected[track * 4096], 4096, u8(track));
            const int written = (37 * 16 + 6) * 256; // sector 7 of logical track 37
            std::iota(&expected[written], &expected[written + 256], 0);
            EXPECT_TRUE(read_file(folder.path("disc.trd")) == expected) << which;
        }
    }
}

// A short image grows to its nominal size, and a long one keeps what lies beyond that.
TEST(TrdosProgram, WritesBackTheOneSectorThatChanged) {
    Program quarne("quarne");
    quarne.folder.write("spec128k.rom", spectrum_firmware(TYPE_128K));
    quarne.install(program_path("zx/trdos.rom"), "trdos.rom");
    quarne.configure("unit 0\n");
    for (const int size : {4096, NOMINAL_SIZE, LARGEST_SIZE}) {
        Bytes image = trd_image(size);
        const std::string path = quarne.folder.write("disc.trd", image);
        EXPECT_EQ(quarne.run({"disc.trd"}, Script().wait(130)).exit_code, 0);

        image.resize(std::max(size, NOMINAL_SIZE));
        std::iota(&image[WRITTEN_SECTOR], &image[WRITTEN_SECTOR + 256], 0);
        EXPECT_TRUE(read_file(path) == image) << size;
    }
}

TEST(TrdosProgram, ADiscBootedAsTrdosWritesIsSavedWithAllItsChanges) {
    Program quarne("quarne");
    quarne.folder.write("spec128k.rom", spectrum_firmware(TYPE_128K));
    quarne.install(program_path("zx/trdos_writes.rom"), "trdos.rom");
    quarne.configure("unit 0\n");
    const Bytes image = trd_image(NOMINAL_SIZE);
    const std::string path = quarne.folder.write("disc.trd", image);
    EXPECT_EQ(quarne.run({"disc.trd"}, Script().wait(130)).exit_code, 0);
    EXPECT_TRUE(read_file(path) == written_as_trdos_does(image, 2));
}

TEST(TrdosProgram, ADiscCreatedOverTheChangedOneInTheDriveIsBlank) {
    Program quarne("quarne");
    quarne.folder.write("spec128k.rom", spectrum_firmware(TYPE_128K));
    quarne.install(program_path("zx/trdos.rom"), "trdos.rom");
    quarne.configure("unit 0\n");
    const std::string path = quarne.folder.write("b.trd", trd_image(NOMINAL_SIZE));
    quarne.folder.write("a.trd", trd_image(NOMINAL_SIZE));
    ASSERT_EQ(trdos_create(quarne.folder.path("blank").c_str()), 0);

    // Drive B takes the other disc, so that the changed one is no longer the last opened.
    Script script;
    script.wait(130).press(SDL_SCANCODE_F7, KMOD_SHIFT).press(SDL_SCANCODE_UP).type("\n");
    script.choose(session_menudata(), MENU_CREATE_DISC).press(SDL_SCANCODE_DOWN).type("\n");
    script.press(SDL_SCANCODE_HOME).type("\n");
    quarne.run({"b.trd"}, script);
    EXPECT_TRUE(read_file(path) == read_file(quarne.folder.path("blank")));
}

} // namespace
