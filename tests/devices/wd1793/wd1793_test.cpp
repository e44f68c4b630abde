#include "devices/wd1793/wd1793.h"

#include <gtest/gtest.h>

#include "framework/helpers/write_back.h"
#include "tests/support/files.h"

namespace {

constexpr u8 SEEK = 0x10, STEP = 0x30, STEP_IN = 0x50, STEP_OUT = 0x70;
constexpr u8 READ_SECTOR = 0x80, WRITE_SECTOR = 0xA0, READ_ADDRESS = 0xC0, WRITE_TRACK = 0xF0;
constexpr u8 DATA_LINE = 0x40;

// The time that one byte of a double-density disc takes to pass the head.
int byte_time() {
    return TICKS_PER_SECOND / 31250;
}

// What a formatting program sends first: a gap, the first id and the start of its sector's data field.
Bytes track_start(u8 track, u8 side, u8 filler) {
    Bytes bytes(DISKETTE_SECTOR_SIZE, filler);
    const Bytes id_field = {0x4E, 0x4E, 0, 0, 0xF5, 0xF5, 0xF5, 0xFE, track, side, 1, 1, 0xF7, 0x4E, 0xFB};
    std::ranges::copy(id_field, bytes.begin());
    return bytes;
}

class Wd1793 : public testing::Test {
protected:
    Wd1793() {
        diskette_reset();
        diskette_motor = true;
        diskette_insert(0, image, 40, 2, path.c_str(), true);
    }

    static u8 seek(u8 track) {
        diskette_send_data(track);
        diskette_send_command(SEEK);
        return diskette_recv_status();
    }

    static u8 run(u8 command, u8 track, u8 sector = 1) {
        seek(track);
        diskette_send_sector(sector);
        diskette_send_command(command);
        return diskette_recv_status();
    }

    static Bytes receive() {
        Bytes bytes;
        while (diskette_recv_requests() == DATA_LINE) bytes.push_back(diskette_recv_data());
        return bytes;
    }

    static void send(ByteView bytes) {
        for (const u8 byte : bytes) diskette_send_data(byte);
    }

    void send_block() const { send(block); }

    // Lets time pass in small steps for as long as the controller asks for data. Returns that time.
    static int wait_for_end() {
        constexpr int STEP = 4, LIMIT = 100000;
        int time = 0;
        for (; diskette_recv_requests() == DATA_LINE && time < LIMIT; time += STEP) diskette_main(STEP);
        return time;
    }

    Bytes sector_of(const Bytes& disc, int track, int side, int sector) const {
        const auto start =
            disc.begin() + ((track * 2 + side) * DISKETTE_SECTORS + sector - 1) * DISKETTE_SECTOR_SIZE;
        return {start, start + DISKETTE_SECTOR_SIZE};
    }

    TempFolder folder;
    Bytes image = random_bytes(82 * DISKETTE_TRACK_SIZE); // a cylinder longer than its geometry
    const std::string path = folder.write("image", image);
    const Bytes block = random_bytes(DISKETTE_SECTOR_SIZE, 2);
};

TEST_F(Wd1793, WritesLandInPlaceAndTheFileKeepsItsLength) {
    diskette_side = 1;
    EXPECT_EQ(run(WRITE_SECTOR, 39, 3), DISKETTE_DATA_REQUEST);
    diskette_send_track(7); // ignored during a transfer, like any command
    diskette_send_command(SEEK);
    send_block();
    EXPECT_EQ(diskette_recv_status(), 0);
    diskette_send_command(READ_SECTOR);
    EXPECT_EQ(receive(), block);
    run(WRITE_TRACK, 5, 0);
    send_block();
    diskette_eject(0);

    std::ranges::copy(block, &image[79 * DISKETTE_TRACK_SIZE + 2 * DISKETTE_SECTOR_SIZE]);
    std::fill_n(&image[11 * DISKETTE_TRACK_SIZE], DISKETTE_TRACK_SIZE, block[192]);
    EXPECT_EQ(read_file(path), image);
    EXPECT_EQ(write_back_message(), nullptr);
}

TEST_F(Wd1793, AShortOneSidedImageGrowsOnceItIsWritten) {
    const Bytes first_track = random_bytes(DISKETTE_TRACK_SIZE);
    const std::string short_path = folder.write("short", first_track);
    diskette_insert(0, first_track, 40, 1, short_path.c_str(), true);
    diskette_side = 1;
    run(WRITE_SECTOR, 1);
    send_block();
    diskette_eject(0);
    Bytes expected = first_track;
    expected.insert(expected.end(), block.begin(), block.end());
    expected.resize(40 * DISKETTE_TRACK_SIZE);
    EXPECT_EQ(read_file(short_path), expected);
}

TEST_F(Wd1793, AFailedWriteBackIsReported) {
    run(WRITE_SECTOR, 39);
    send_block();
    const FullDisc full(KB);
    diskette_eject(0);
    EXPECT_STREQ(write_back_message(), "Cannot save disc!");
}

TEST_F(Wd1793, RefusalsGiveTheirStatus) {
    EXPECT_EQ(run(READ_SECTOR, 40), DISKETTE_NOT_FOUND);
    EXPECT_EQ(run(READ_SECTOR, 0, 0), DISKETTE_NOT_FOUND);
    EXPECT_EQ(run(READ_SECTOR, 0, DISKETTE_SECTORS + 1), DISKETTE_NOT_FOUND);
    EXPECT_EQ(run(READ_SECTOR | 0x10, 0), DISKETTE_NOT_FOUND);
    diskette_drive = 1;
    EXPECT_EQ(run(READ_SECTOR, 0), DISKETTE_NOT_READY);
    diskette_insert(1, image, 40, 2, path.c_str(), false);
    EXPECT_EQ(run(WRITE_SECTOR, 0), DISKETTE_PROTECTED);
    disc_filemode = DISC_FILEMODE_LENIENT;
    EXPECT_EQ(run(WRITE_SECTOR, 0), DISKETTE_DATA_REQUEST);
    send_block();
    run(READ_SECTOR, 0);
    EXPECT_EQ(receive(), Bytes(&image[0], &image[DISKETTE_SECTOR_SIZE]));
}

TEST_F(Wd1793, TheHeadStepsAndTheSectorsComeRound) {
    const std::array<u8, 2> steps[] = {{STEP_IN, 1}, {STEP, 2}, {STEP, 3}, {STEP_OUT, 2},
                                       {0x20, 1},    {STEP, 0}, {STEP, 0}};
    for (const auto [command, track] : steps) {
        diskette_send_command(command);
        EXPECT_EQ(diskette_track, track);
        EXPECT_EQ(diskette_recv_status(), track ? 0 : DISKETTE_TRACK_0);
    }
    EXPECT_EQ(run(SEEK, 120), DISKETTE_NOT_FOUND);
    EXPECT_EQ(diskette_track, 99);
    diskette_send_command(0x08);
    EXPECT_EQ(diskette_recv_status(), DISKETTE_DATA_REQUEST);
    EXPECT_EQ(diskette_recv_status(), DISKETTE_TRACK_0);
    run(READ_ADDRESS, 6, DISKETTE_SECTORS);
    EXPECT_EQ(receive(), (Bytes{6, 0, 1, 0, 0, 0}));
}

// The head goes by the steps that the chip gives, as far as the drive's end stop, and the track register
// by what it counts. Stepping out ends where the drive tells that the head is at track 0.
TEST_F(Wd1793, TheHeadStopsAtTheDrivesEndAndTrack0TellsWhereItIs) {
    for (const int tracks : {40, 80}) {
        const bool short_drive = tracks == 40;
        diskette_insert(0, image, tracks, 2, path.c_str(), true);
        diskette_send_command(0x08);
        for (const u8 target : {32, 1, 0, 50}) seek(target);
        EXPECT_EQ(diskette_cursor[0], short_drive ? 41 : 50);
        EXPECT_EQ(seek(2), short_drive ? DISKETTE_TRACK_0 : 0) << tracks;
        EXPECT_EQ(diskette_track, short_drive ? 0 : 2) << tracks;
        EXPECT_EQ(seek(99), DISKETTE_NOT_FOUND);
        EXPECT_EQ(diskette_cursor[0], short_drive ? 41 : 83);
    }
    diskette_send_command(0x08);
    diskette_send_track(3);
    diskette_send_command(STEP_OUT);
    EXPECT_EQ(diskette_track, 0);
    EXPECT_EQ(diskette_recv_status(), DISKETTE_TRACK_0);
    diskette_send_command(STEP_IN);
    EXPECT_EQ(diskette_cursor[0], 1);

    diskette_cursor[0] = 60;
    diskette_insert(0, image, 40, 1, path.c_str(), true);
    EXPECT_EQ(diskette_cursor[0], 41); // a drive for discs of 40 tracks is one whose head stops there

    // Empty, it stays such a drive, unless each disc finds a drive of its own kind.
    diskette_eject(0);
    diskette_send_command(0x08);
    seek(60);
    EXPECT_EQ(diskette_cursor[0], DISKETTE_DRIVE_FITS_EACH_DISC ? 60 : 41);
}

// The sectors are those of the cylinder under the head, found by the track number in their ids.
TEST_F(Wd1793, SectorCommandsFindTheIdsUnderTheHeadAndReadAddressAnyOfThem) {
    seek(3);
    diskette_send_track(5);
    diskette_send_sector(1);
    for (const u8 command : {READ_SECTOR, WRITE_SECTOR}) {
        diskette_send_command(command);
        EXPECT_EQ(diskette_recv_status(), DISKETTE_NOT_FOUND) << int(command);
    }
    for (const u8 sector : {0, 17, 255}) {
        diskette_send_sector(sector);
        diskette_send_command(READ_ADDRESS);
        EXPECT_EQ(diskette_recv_status(), DISKETTE_DATA_REQUEST) << int(sector);
        const Bytes id = receive();
        ASSERT_EQ(id.size(), 6u);
        EXPECT_EQ(id[0], 3);
        EXPECT_EQ(diskette_sector, id[2]);
        EXPECT_TRUE(id[2] >= 1 && id[2] <= DISKETTE_SECTORS) << int(sector);
    }

    diskette_send_command(WRITE_TRACK); // with the track register at 5
    send(track_start(5, 0, 0xCC));
    diskette_send_sector(1);
    diskette_send_command(READ_SECTOR);
    EXPECT_EQ(receive(), Bytes(DISKETTE_SECTOR_SIZE, 0xCC));
    diskette_send_track(3);
    diskette_send_command(READ_SECTOR);
    EXPECT_EQ(diskette_recv_status(), DISKETTE_NOT_FOUND);
    diskette_eject(0);
    Bytes expected = image;
    std::fill_n(&expected[6 * DISKETTE_TRACK_SIZE], DISKETTE_TRACK_SIZE, 0xCC);
    EXPECT_TRUE(read_file(path) == expected);
}

// A firmware waits for an index pulse to see that a disc turns.
TEST_F(Wd1793, AnEmptyDriveGivesNoIndexPulse) {
    for (const int drive : {1, 0}) {
        diskette_drive = u8(drive);
        diskette_send_command(0x08);
        EXPECT_EQ(diskette_recv_status(), drive ? DISKETTE_TRACK_0 : DISKETTE_DATA_REQUEST) << drive;
        EXPECT_EQ(diskette_recv_status(), DISKETTE_TRACK_0) << drive;
    }
}

// Before the first byte of a sector, the controller waits as long as the gap behind its id lasts.
TEST_F(Wd1793, AWriteThatGetsNoDataEndsAsLostAndLeavesTheDiscAlone) {
    const struct {
        u8 command;
        int byte_times;
    } cases[] = {{WRITE_TRACK, 3}, {WRITE_SECTOR, 22}};
    for (const auto [command, byte_times] : cases) {
        run(command, 2, 5);
        const int waited = wait_for_end();
        EXPECT_GE(waited, byte_times * byte_time()) << int(command);
        EXPECT_LE(waited, (byte_times + 1) * byte_time()) << int(command);
        EXPECT_EQ(diskette_recv_status(), DISKETTE_LOST_DATA);
    }
    run(READ_SECTOR, 2, 5);
    EXPECT_EQ(receive(), sector_of(image, 2, 0, 5));
    EXPECT_GT(diskette_size[0], 0);

    diskette_insert(0, image, 40, 2, path.c_str(), false);
    EXPECT_EQ(run(WRITE_TRACK, 2), DISKETTE_PROTECTED);
    EXPECT_EQ(diskette_recv_requests(), 0x80);
}

// Time passes in spans, and all of one that has a byte in it may have come after that byte.
TEST_F(Wd1793, AWriteAtTheDiscsPaceEndsWellAndOneThatStopsIsFilledWithZeros) {
    run(WRITE_SECTOR, 39, 3);
    diskette_main(1);
    diskette_main(20 * byte_time()); // most of the gap behind the id
    for (int index = 0; index < DISKETTE_SECTOR_SIZE; ++index) {
        diskette_send_data(block[index]);
        if (index % 16 == 15) diskette_main(16 * byte_time());
    }
    EXPECT_EQ(diskette_recv_status(), 0);

    run(WRITE_SECTOR, 39, 4);
    send(ByteView(block).first(100));
    diskette_main(1);
    diskette_main(2 * byte_time());
    EXPECT_EQ(diskette_recv_requests(), DATA_LINE);
    wait_for_end();
    EXPECT_EQ(diskette_recv_status(), DISKETTE_LOST_DATA);

    run(READ_SECTOR, 39, 3);
    EXPECT_EQ(receive(), block);
    Bytes stopped = block;
    std::fill(stopped.begin() + 100, stopped.end(), 0);
    run(READ_SECTOR, 39, 4);
    EXPECT_EQ(receive(), stopped);
}

// A program finds out whether the drive has a second side by formatting both and reading an id from one.
TEST_F(Wd1793, FormattingWritesTheSelectedSideAndItsIdsTellTheTrackNumberGiven) {
    for (const int sides : {2, 1}) {
        diskette_insert(0, image, 40, sides, path.c_str(), true);
        diskette_side = 1;
        run(WRITE_TRACK, 3);
        send(track_start(1, 1, 0xAA));
        diskette_side = 0;
        run(WRITE_TRACK, 3);
        send(track_start(0, 0, 0xBB));
        diskette_side = 1;
        run(READ_ADDRESS, 3);
        EXPECT_EQ(receive(), (Bytes{u8(sides - 1), 1, 2, 0, 0, 0})) << sides;
        run(READ_ADDRESS, 4);
        EXPECT_EQ(receive()[0], 4); // not formatted
        diskette_eject(0);

        Bytes expected = image;
        std::fill_n(&expected[3 * sides * DISKETTE_TRACK_SIZE], DISKETTE_TRACK_SIZE, 0xBB);
        if (sides == 2) std::fill_n(&expected[7 * DISKETTE_TRACK_SIZE], DISKETTE_TRACK_SIZE, 0xAA);
        EXPECT_TRUE(read_file(path) == expected) << sides;
        folder.write("image", image);
    }
    diskette_insert(0, read_file(path), 40, 2, path.c_str(), true);
    diskette_side = 0;
    run(READ_ADDRESS, 3);
    EXPECT_EQ(receive()[0], 3); // what was formatted went with the disc that is out
}

TEST_F(Wd1793, ChangingTheDriveDuringAWriteStaysInsideItsImage) {
    diskette_insert(1, {}, 1, 1, path.c_str(), true);
    run(WRITE_TRACK, 39);
    diskette_drive = 1;
    send_block();
    EXPECT_EQ(diskette_size[1], DISKETTE_TRACK_SIZE);
}

} // namespace
