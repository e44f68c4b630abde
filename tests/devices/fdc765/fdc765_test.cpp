/*
 * Drives the floppy controller through its command, data and result phases and compares bytes and
 * status with disc images made for each purpose. The images are assembled byte by byte or made by
 * external disc tools, and the fixture opens them in drive 0 from a temporary folder. Commands go
 * through `run`, whose polling also lets the disc turn, so the order of commands decides which
 * sector passes next. `transfer` takes its cylinder from the drive's present track, so a seek has
 * to be finished before the transfer is built. Drive contents, tracks and file mode are globals
 * that outlast a single command.
 */
#include "devices/fdc765/fdc765.h"

#include <random>

#include <gmock/gmock.h>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/write_back.h"
#include "framework/session/session.h"
#include "parameters.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"

// Longer than the 25 characters that fit a new image's header, so that the test of blank discs can
// see it cut short.
const char* const session_caption = "a caption that is too long for any disc image";

namespace {

constexpr u8 READ_TRACK = 0x42, WRITE = 0x45, READ = 0x46, WRITE_DELETED = 0x49, READ_DELETED = 0x4C;
constexpr u8 SENSE_DRIVE = 4, RECALIBRATE = 7, SENSE_INTERRUPT = 8, READ_ID = 0x4A, FORMAT = 0x4D, SEEK = 15,
             SKIP = 0x20, MFM = 0x40;

// The first three result bytes. 0x40 marks an abnormal end, yet 0x80 in the second byte only says
// that the last sector asked for was passed, which is how a successful transfer ends here.
const Bytes GOOD_END{0x40, 0x80, 0}, NOT_WRITEABLE{0x40, 0x02, 0}, FORMATTED{0, 0, 0};

struct Outcome {
    Bytes data, result;

    // Needs at least three result bytes; commands such as SENSE_INTERRUPT return fewer.
    Bytes status() const { return {result.begin(), result.begin() + 3}; }
};

// Gives a command as a program does, polling the main status register.
Outcome run(const Bytes& command, const Bytes& data = {}) {
    // The upper four status bits choose the step: 0xB0 wants a byte, 0xF0 offers data, 0xD0 offers
    // a result byte and 0x80 is ready for a new command. Other values just poll again. An empty
    // `command` therefore finishes whatever is already under way and collects its outcome.
    Outcome outcome;
    std::size_t sent = 0;
    for (const u8 byte : command) disc_data_send(byte);
    for (u8 status; (status = disc_data_info() & 0xF0) != 0x80;) {
        // `at` throws if the controller asks for more than the test supplied, so a transfer that
        // runs on too far cannot pass unnoticed.
        if (status == 0xB0) disc_data_send(data.at(sent++));
        if (status == 0xF0) outcome.data.push_back(disc_data_recv());
        if (status == 0xD0) outcome.result.push_back(disc_data_recv());
    }
    return outcome;
}

Bytes transfer(u8 command, u8 first, u8 last, u8 size_code = 2) {
    // `disc_track[0]` is read when the bytes are built, not when they are sent. After a seek to 3,
    // `transfer(READ, 0xC1, 0xC9)` gives 46 00 03 00 C1 02 C9 2A FF in hexadecimal.
    return {command, 0, disc_track[0], 0, first, size_code, last, 0x2A, 0xFF};
}

Outcome format(u8 cylinder, u8 sectors, u8 size_code = 2) {
    run({SEEK, 0, cylinder});
    Bytes ids;
    // Four ID bytes for each sector, numbered from 0xC1; no sectors means no data phase bytes.
    // `size_code` goes only into these IDs, while the command itself keeps size 2, so the two can
    // be made to disagree.
    for (u8 i = 0; i < sectors; ++i) ids.insert(ids.end(), {cylinder, 0, u8(0xC1 + i), size_code});
    return run({FORMAT, 0, 2, sectors, 0x52, 0xAA}, ids);
}

struct Sector {
    u8 size_code = 2;
    // Bytes held in the image, independent of the nominal 128 << size_code, which is 512 for code
    // 2. Tests set them apart to get short, long and multiple copies.
    int stored = 512;
    u8 st1 = 0, st2 = 0;
};

class Fdc765 : public testing::Test {
protected:
    void insert(bool canwrite = true) {
        // A failed ASSERT leaves only this helper: the motor is not switched on and the calling
        // test carries on.
        ASSERT_EQ(disc_open(path.c_str(), 0, canwrite), 0);
        disc_motor_set(true);
    }

    // An extended image of one track, whose sectors are numbered from 1 and store `data` between them.
    void insert_track(const std::vector<Sector>& sectors) {
        // 256 bytes of disc header and 256 of track header. The sector entries start 24 bytes into
        // the latter, so 29 of them fill it (24 + 29 * 8 = 256) and a thirtieth needs another 256.
        Bytes image(sectors.size() < 30 ? 512 : 768);
        std::ranges::copy(as_bytes("EXTENDED"), image.begin());
        image[0x30] = image[0x31] = 1;
        image[0x100] = 'T';
        image[0x115] = u8(sectors.size());
        image[0x116] = 10;
        int total = 0, record = 0;
        for (const auto [size_code, stored, st1, st2] : sectors) {
            // Six bytes from the record number on; the cylinder and head before them stay 0. The
            // stored length takes two bytes, low one first.
            const std::array entry{u8(record + 1), size_code, st1, st2, u8(stored), u8(stored >> 8)};
            std::ranges::copy(entry, &image[0x11A + 8 * record++]);
            total += stored;
        }
        // The stored lengths may add up to at most the 32 KB of `data`.
        image.insert(image.end(), data.begin(), data.begin() + total);
        // The track's length in units of 256, rounded up, without the disc header. One sector of
        // 512 makes an image of 1024 bytes, and 1023 / 256 = 3 units cover its header and data.
        image[0x34] = u8((image.size() - 1) / 256);
        folder.write("disc.dsk", image);
        insert();
    }

    // Changes bytes of the inserted image and inserts it again.
    void patch(std::size_t offset, const Bytes& bytes) {
        Bytes image = read_file(path);
        std::ranges::copy(bytes, &image.at(offset));
        folder.write("disc.dsk", image);
        insert();
    }

    // A standard image in the CPC's data format, with `data` as a file on it.
    void insert_standard() {
        folder.write("file", data);
        folder.run("dskform -type dsk -format cpcdata disc.dsk 2>&1");
        folder.run("cpmcp -f cpcdata -T dsk disc.dsk file 0:file");
        insert();
    }

    Bytes all_sectors() const {
        // Converts the image to bare sector data, 9 * 512 = 4608 bytes for each track, so that a
        // track's offset is its number times 4608.
        folder.run("dsktrans -format cpcdata -otype raw disc.dsk raw 2>&1");
        return read_file(folder.path("raw"));
    }

    // Must stay ahead of `path`, which is initialised from it.
    TempFolder folder;
    const std::string path = folder.path("disc.dsk");
    const Bytes data = random_bytes(32 * KB);
    const Bytes block = random_bytes(512, 2);
};

TEST_F(Fdc765, ReadsAFileThatOtherToolsWrote) {
    insert_standard();
    Bytes sectors;
    // Eight cylinders of 4608 bytes hold 36 KB, enough for the 2 KB of directory and the 32 KB
    // file.
    for (u8 cylinder = 0; cylinder < 8; ++cylinder) {
        run({SEEK, 0, cylinder});
        const Outcome track = run(transfer(READ, 0xC1, 0xC9));
        EXPECT_EQ(track.result, (Bytes{0x40, 0x80, 0, cylinder, 0, 0xC9, 2}));
        sectors.insert(sectors.end(), track.data.begin(), track.data.end());
    }
    EXPECT_EQ(part(sectors, 2 * KB, data.size()), data); // after the directory
}

TEST_F(Fdc765, AnImageInAnArchiveIsReadOnly) {
    insert_track({{}});
    folder.run("zip -q discs.zip disc.dsk");
    // The part after the three slashes names the image inside the archive. Write access is asked
    // for, and opening succeeds, but the write below is still refused.
    ASSERT_EQ(disc_open(folder.path("discs.zip").append("///disc.dsk").c_str(), 0, true), 0);
    EXPECT_EQ(run(transfer(WRITE, 1, 1), block).status(), NOT_WRITEABLE);
    EXPECT_EQ(run(transfer(READ, 1, 1)).data, part(data, 0, 512));
}

TEST_F(Fdc765, FormattingAStandardImageKeepsEveryOtherTrack) {
    insert_standard();
    Bytes expected = all_sectors();
    // The track shrinks, grows and is emptied before it ends with its usual nine sectors, so
    // tracks behind it have to keep their contents through each change of length.
    for (const u8 sectors : {1, 30, 0, 10, 9}) EXPECT_EQ(format(3, sectors).status(), FORMATTED);
    EXPECT_EQ(run(transfer(WRITE, 0xC2, 0xC2), block).status(), GOOD_END);
    run({SEEK, 0, 1});
    EXPECT_EQ(run(transfer(READ, 0xC1, 0xC9)).data, part(expected, 4608, 4608));

    std::fill_n(&expected[3 * 4608], 4608, 0xAA);
    std::ranges::copy(block, &expected[3 * 4608 + 512]);
    EXPECT_EQ(all_sectors(), expected);
    // 256 + 40 * (256 + 4608): after the last format the file has the size of a plain 40 track
    // image again.
    EXPECT_EQ(read_file(path).size(), 194816);
}

TEST_F(Fdc765, ABlankDiscTakesFilesAndFurtherTracks) {
    ASSERT_EQ(disc_create(path.c_str()), 0);
    // 20 bytes of signature, 25 of caption, a line end and 0x1A fill exactly 0x30 bytes. The
    // caption has to be cut there because the track count (0x28 = 40) and side count follow.
    EXPECT_EQ(read_text(path).substr(0, 0x32),
              "EXTENDED Disk-File\r\na caption that is too lon\r\n\x1A\x28\x01");
    folder.write("file", data);
    folder.run("cpmcp -f cpcdata -T edsk disc.dsk file 0:file");
    insert();
    // Cylinder 40 is one past the last, so the file grows by a track of 256 + 4608 = 4864 bytes.
    EXPECT_EQ(format(40, 9).status(), FORMATTED);
    EXPECT_EQ(run(transfer(READ, 0xC9, 0xC9)).data, Bytes(512, 0xAA));
    EXPECT_EQ(read_file(path).size(), 194816 + 4864);
    folder.run("cpmcp -f cpcdata -T edsk disc.dsk 0:file copy");
    EXPECT_EQ(read_file(folder.path("copy")), data);
    EXPECT_EQ(format(84, 9).status(), NOT_WRITEABLE);
    for (const u8 size_code : {6, 200}) {
        // The format is accepted although its ID claims a size of 8192 bytes or an impossible
        // code, but afterwards no ID can be found on the track.
        EXPECT_EQ(format(39, 1, size_code).status(), FORMATTED);
        EXPECT_EQ(run({READ_ID, 0}).status(), (Bytes{0x40, 0x01, 0}));
    }
}

TEST_F(Fdc765, AnotherDriveWithTheSameFileFollowsAFormatAndLetsGoOfANewDisc) {
    insert_standard();
    ASSERT_EQ(disc_open(path.c_str(), 1, true), 0);
    ASSERT_EQ(format(2, 10).status(), FORMATTED);
    // The tenth sector makes track 2 longer and moves track 3, so the second drive's index has to
    // move with it or it would read from the wrong place.
    EXPECT_EQ(disc_index_table[1].track_offset(3), disc_index_table[0].track_offset(3));
    ASSERT_EQ(disc_create(path.c_str()), 0);
    EXPECT_EQ(disc[1], nullptr);
}

TEST_F(Fdc765, RefusedAndFailedWritesChangeNothing) {
    insert_standard();
    const Bytes image = read_file(path);
    {
        // Room for 100 more bytes, while a tenth sector needs 512.
        const FullDisc full(image.size() + 100);
        EXPECT_EQ(format(2, 10).status(), NOT_WRITEABLE);
        EXPECT_STREQ(write_back_message(), "Cannot save disc!");
    }
    {
        const FullDisc full(KB);
        // `block` holds one sector but two are asked for: the command has to stop at the first, or
        // `run` would run out of data and throw.
        EXPECT_EQ(run(transfer(WRITE, 0xC1, 0xC2), block).status(), NOT_WRITEABLE);
        EXPECT_EQ(disc_create(folder.path("new.dsk").c_str()), 1);
    }
    insert(false);
    EXPECT_EQ(run(transfer(WRITE, 0xC1, 0xC2), block).status(), NOT_WRITEABLE);
    EXPECT_EQ(format(2, 9).status(), NOT_WRITEABLE);
    disc_filemode = DISC_FILEMODE_LENIENT;
    // In this mode the program is told that its write succeeded, while the file stays as it was.
    EXPECT_EQ(run(transfer(WRITE, 0xC1, 0xC1), block).status(), GOOD_END);
    EXPECT_EQ(read_file(path), image);

    // Standard images that an extended header could not describe: odd tracks, and too many.
    for (const Bytes& geometry : {Bytes{40, 1, 0x80, 0x13}, Bytes{103, 2, 0, 0x13}}) {
        Bytes odd = image;
        std::ranges::copy(geometry, &odd[0x30]);
        folder.write("disc.dsk", odd);
        insert();
        EXPECT_EQ(format(2, 9).status(), NOT_WRITEABLE);
        EXPECT_EQ(read_file(path), odd);
    }
}

TEST_F(Fdc765, TheSidesOfADiscCanBeSwapped) {
    folder.run("dskform -type dsk -format pcw720 disc.dsk 2>&1");
    insert();
    run({SEEK, 0, 41});
    EXPECT_EQ(run({READ_ID, 4}).result, (Bytes{4, 0, 0, 41, 1, 2, 2})); // the seek took a sector's time
    // The command still selects head 1 and the first result byte still says 4, but the head in the
    // ID found changes from 1 to 0.
    disc_flip[0] = true;
    EXPECT_EQ(run({READ_ID, 4}).result, (Bytes{4, 0, 0, 41, 0, 3, 2}));
}

TEST_F(Fdc765, AWeakSectorGivesItsCopiesInTurnAndStopsTheRead) {
    // 1536 bytes stored for a size of 512 make three copies. The 0x20 in both status bytes marks a
    // data error, which ends the read before sector 2.
    insert_track({{2, 1536, 0x20, 0x20}, {}});
    for (const int copy : {1, 2, 0, 1}) {
        const Outcome read = run(transfer(READ, 1, 2));
        EXPECT_EQ(read.data, part(data, copy * 512, 512));
        EXPECT_EQ(read.status(), (Bytes{0x40, 0x20, 0x20}));
    }
}

TEST_F(Fdc765, SectorsStoredShortAreFilledUpAndNeverOverwriteTheNext) {
    // The sectors' data start at offsets 0, 256, 768, 2816, 8960 and 9216 of `data`; the last of
    // them stores nothing.
    insert_track({{2, 256}, {}, {6, 2048}, {6, 6144}, {4, 256}, {2, 0}});
    run(transfer(READ, 2, 2)); // its last byte is the next filler
    Bytes filled = part(data, 768, 2048);
    // Sector 3 stores 2048 of its 128 << 6 = 8192 bytes, and the rest repeats the last byte
    // transferred before it, `data[767]`.
    filled.resize(8192, data[767]);
    EXPECT_EQ(run(transfer(READ, 3, 3, 6)).data, filled);
    EXPECT_EQ(run(transfer(READ, 4, 4, 6)).data.size(), 6144);
    EXPECT_EQ(part(run(transfer(READ, 5, 5, 4)).data, 256, 32), Bytes(32, 2)); // the second sector's number
    EXPECT_EQ(run(transfer(READ, 5, 5, 4)).data.size(), 288);
    EXPECT_EQ(run(transfer(READ, 6, 6)).data.size(), 0);
    // All 512 bytes are accepted but only the 256 stored ones are kept. Sector 2 begins right
    // behind them, and the last read checks that it is intact.
    EXPECT_EQ(run(transfer(WRITE, 1, 1), block).status(), GOOD_END);
    EXPECT_EQ(run(transfer(READ, 1, 1)).data, part(block, 0, 256));
    EXPECT_EQ(run(transfer(READ, 2, 2)).data, part(data, 256, 512));
}

TEST_F(Fdc765, ASectorTooLongForItsStandardTrackLeavesTheNextTrackAlone) {
    insert_standard();
    // Rewrites the first track's header to a single sector 0xC1 with size code 6, both for the
    // track and in its ID.
    patch(0x114, {6, 1, 0x52, 0xE5, 0, 0, 0xC1, 6});
    Bytes expected = read_file(path);
    EXPECT_EQ(run(transfer(WRITE, 0xC1, 0xC1, 6), data).status(), GOOD_END);
    // The command takes 8192 bytes, but the track has room for 4608, which begin after the two
    // headers of 256 bytes.
    std::copy_n(data.begin(), 4608, &expected[512]);
    EXPECT_EQ(read_file(path), expected);
}

TEST_F(Fdc765, TheDiscTurnsAsProtectionsExpect) {
    constexpr int FIRST_ID = 0x118, ENTRY = 8, RECORD = 2;
    const auto next_id = [] { return run({READ_ID, 0}).result.at(5); };
    insert_track({{}, {}, {}, {}});
    run({RECALIBRATE, 0});
    // The recalibration lets one sector pass, so the first ID is 2 and not 1; after that each
    // command finds the next one, and 4 is followed by 1.
    for (const int record : {2, 3, 4, 1, 2}) EXPECT_EQ(next_id(), record);
    run(transfer(READ, 9, 9)); // a whole turn in vain
    EXPECT_EQ(next_id(), 3);
    run(transfer(READ, 0xFF, 0xFF, 0)); // as far as the index hole
    EXPECT_EQ(next_id(), 1);
    EXPECT_EQ(run({READ_ID & ~MFM, 0}).status(), (Bytes{0x40, 0x01, 0}));

    for (const u8 byte : {READ_ID, u8(0)}) disc_data_send(byte);
    int polls = 0;
    while (disc_data_info() == 0x51) ++polls; // the recalibration has not been asked about
    EXPECT_EQ(polls, 2 * 512);
    // Collects the result of the READ_ID sent by hand above, so that the controller is ready for
    // the next command.
    run({});

    // Gives the second sector the ID of another cylinder and head; the track read still delivers
    // its data, which start at 512.
    patch(FIRST_ID + ENTRY, {1, 4});
    EXPECT_EQ(part(run(transfer(READ_TRACK, 9, 1)).data, 0, 512), part(data, 512, 512));

    for (const auto [position, record] : {std::array{0, 0x41}, {1, 0xC1}, {2, 0xC6}})
        patch(FIRST_ID + position * ENTRY + RECORD, {u8(record)});
    run({RECALIBRATE, 0});
    // With these record numbers the third position comes first after a recalibration, where it was
    // the second before.
    EXPECT_EQ(next_id(), 0xC6);
}

TEST_F(Fdc765, DeletedDataStopOrAreSkipped) {
    insert_track(std::vector<Sector>(30)); // enough for the long header
    run(transfer(WRITE_DELETED, 30, 30), block);
    run(transfer(WRITE_DELETED, 2, 2), block);
    // Inserting again makes the deleted marks come from the file and not from memory.
    insert();
    EXPECT_EQ(run(transfer(READ, 1, 1)).data, part(data, 0, 512));
    // Sector 2 is the deleted one: the read ends there without an error, but with 0x40 in the
    // third byte. With SKIP it is left out, and only sector 3, at offset 1024, is delivered.
    EXPECT_EQ(run(transfer(READ, 1, 4)).result, (Bytes{0, 0, 0x40, 0, 0, 2, 2}));
    EXPECT_EQ(run(transfer(READ | SKIP, 2, 3)).data, part(data, 1024, 512));
    const Outcome deleted = run(transfer(READ_DELETED, 30, 30));
    EXPECT_EQ(deleted.data, block);
    EXPECT_EQ(deleted.status(), GOOD_END);
    EXPECT_EQ(run(transfer(READ, 31, 31)).status(), (Bytes{0x40, 0x04, 0}));
}

TEST_F(Fdc765, ReadTrackDeliversGapsAndComesRound) {
    insert_track({{2, 600}, {8, 32768 - 600}, {2, 0}});
    // The first sector stores 88 bytes more than its size of 512, and the track read delivers
    // those as well.
    EXPECT_EQ(run(transfer(READ_TRACK, 9, 3)).data, data);

    insert_track({{8, 32768}});
    // Two sectors are asked for on a track that has one, so it passes twice, each time with its
    // gap.
    EXPECT_EQ(run(transfer(READ_TRACK, 9, 2)).data.size(), 2 * (32768 + 10 + 374 + 24));

    insert_track({{}, {}});
    Bytes expected = part(data, 0, 512);
    // Behind the 512 data bytes come 12 + 12 + 32 = 56 bytes of gap.
    for (const auto [count, byte] : {std::array{12, 0x4E}, {12, 0}, {32, 0x4E}})
        expected.insert(expected.end(), count, u8(byte));
    EXPECT_EQ(run(transfer(READ_TRACK, 9, 1)).data, expected);
}

TEST_F(Fdc765, BytesThatAreNotMovedInTimeAreLost) {
    // Sends a command but moves none of its data, and measures how long the transfer lasts, with
    // 19968 units to a frame. The limit of five frames, 99840, lies well above the 65664 expected
    // first and ends the wait for a transfer that never gives up.
    const auto abandon = [](const Bytes& command) {
        for (const u8 byte : command) disc_data_send(byte);
        int ticks = 0;
        for (; disc_transferring() && ticks < 5 * TICKS_PER_FRAME; ticks += 4) disc_main(4);
        return 19968.0 * ticks / TICKS_PER_FRAME;
    };
    insert_track({{}, {}});
    const Bytes image = read_file(path);
    EXPECT_NEAR(abandon(transfer(READ, 1, 2)), 256 + 511 * 128, 4);
    EXPECT_EQ(run({}).status(), (Bytes{0x40, 0x10, 0}));
    EXPECT_NEAR(abandon(transfer(READ, 1, 1)), 3 * 256 + 511 * 128, 4); // the other sector passes first
    run({});
    abandon(transfer(WRITE, 1, 1));
    EXPECT_EQ(run({}).status(), (Bytes{0x40, 0x04, 0}));
    EXPECT_EQ(read_file(path), image);
    abandon({READ, 0, 0, 0, 2, 2, 2, 2, 2}); // the one form that waits for ever
    // The abandoned read has lost nothing: once polled, it delivers the whole sector.
    EXPECT_EQ(run({}).data, part(data, 512, 512));
}

TEST_F(Fdc765, EachEventAndDriveReportsItsOwnStatus) {
    insert_track({{}});
    // The steps depend on each other. Seeks set a bit for their drive in the main status, 0x82 for
    // drive 1 and 0x83 for both, and SENSE_INTERRUPT clears them one at a time, drive 0 first,
    // until nothing is left and it answers 0x80.
    const struct {
        Bytes command, result;
        u8 main_status = 0x80;
    } steps[] = {
        {{SENSE_INTERRUPT}, {0xC0, 0}},
        {{SENSE_INTERRUPT}, {0xC9, 0}},
        {{SENSE_DRIVE, 0}, {0x70}}, // the disc has just been changed
        {{SENSE_DRIVE, 0}, {0x30}},
        {{SEEK, 1, 7}, {}, 0x82},
        {{SEEK, 0, 5}, {}, 0x83},
        {{SENSE_INTERRUPT}, {0x20, 5}, 0x82},
        {{SENSE_INTERRUPT}, {0x21, 7}},
        {{SENSE_INTERRUPT}, {0x80}},
        {{READ, 0, 5, 0, 1, 2, 1, 0, 0}, {0x40, 0x01, 0, 5, 0, 1, 2}},
        {{READ, 1, 7, 0, 1, 2, 1, 0, 0}, {0x49, 0, 0, 7, 0, 1, 2}},
        {{3, 0xA1, 3}, {}},
        {{0x0E}, {0x80}},
        {{17, 5, 0, 0, 1, 2, 1, 0, 0}, {0x85}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(run(step.command, {0}).result, step.result) << &step - steps;
        EXPECT_EQ(disc_data_info(), step.main_status) << &step - steps;
    }
}

TEST_F(Fdc765, ABadHeaderIsRefusedAndEmptiesTheDrive) {
    insert_track({{}});
    const Bytes good = read_file(path);
    // In turn: a damaged signature, too many tracks, no side and three sides.
    for (const auto [offset, value] : {std::array{7, 0}, {0x30, 110}, {0x31, 0}, {0x31, 3}}) {
        Bytes bad = good;
        bad[offset] = u8(value);
        EXPECT_EQ(disc_open(folder.write("bad.dsk", bad).c_str(), 0, true), 1) << offset;
    }
    EXPECT_EQ(disc_open(folder.write("bad.dsk", part(good, 0, 255)).c_str(), 0, true), 1);
    // The good disc was in the drive until then; a refused image does not leave it there.
    EXPECT_EQ(disc[0], nullptr);
}

TEST_F(Fdc765, LyingImagesAndWildCommandsAlwaysEnd) {
    // The generator keeps its default seed, so a failing image comes up again at the same `seed`.
    std::minstd_rand random;
    const auto below = [&](unsigned limit) { return u8(random() % limit); };
    for (u32 seed = 0; seed < 150; ++seed) {
        Bytes image = random_bytes(256 + random() % 20000, seed);
        std::ranges::copy(as_bytes(seed % 2 ? "EXTENDED" : "MV - CPC"), image.begin());
        // A signature and a nearly plausible geometry get the image past the header checks, so
        // that the random bytes behind them are taken for track headers.
        std::ranges::copy(std::array{below(110), u8(1 + below(2)), below(2), below(4)}, &image[0x30]);
        folder.write("disc.dsk", image);
        insert();
        for (int step = 0; step < 40; ++step) {
            if (below(4) == 0) run({SEEK, 0, below(step % 2 ? 2 : 112)});
            // IDs come from the current track's table, since random ones would hardly ever match a
            // sector.
            const SectorId id = disc_track_table[0].entries[below(61)].id;
            for (const u8 byte :
                 {below(256), below(8), id.cylinder, id.head, id.record, id.size_code, below(4)})
                disc_data_send(byte);
            if (below(8) == 0) insert();
            // Sends and receives in every turn whatever the controller wants, which also supplies
            // parameters still due. After 9000 turns time is added as well, for commands that end
            // only when it passes.
            for (int turn = 0; disc_phase != DISC_PHASE_IDLE; ++turn) {
                ASSERT_LT(turn, 100000) << seed;
                disc_data_send(below(3));
                disc_data_recv();
                if (turn > 9000) disc_main(TICKS_PER_FRAME);
            }
        }
    }
}

} // namespace
