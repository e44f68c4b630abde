#include "devices/wd1793/wd1793.h"

#include <gtest/gtest.h>

#include "framework/helpers/write_back.h"
#include "tests/support/files.h"

namespace {

constexpr u8 SEEK = 0x10, STEP = 0x30, STEP_IN = 0x50, STEP_OUT = 0x70;
constexpr u8 READ_SECTOR = 0x80, WRITE_SECTOR = 0xA0, READ_ADDRESS = 0xC0, WRITE_TRACK = 0xF0;

class Wd1793 : public testing::Test {
protected:
    Wd1793() {
        diskette_reset();
        diskette_motor = true;
        diskette_insert(0, image, 40, 2, path.c_str(), true);
    }

    static u8 run(u8 command, u8 track, u8 sector = 1) {
        diskette_send_data(track);
        diskette_send_command(SEEK);
        diskette_send_sector(sector);
        diskette_send_command(command);
        return diskette_recv_status();
    }

    static Bytes receive() {
        Bytes bytes;
        while (diskette_recv_requests() == 0x40) bytes.push_back(diskette_recv_data());
        return bytes;
    }

    void send_block() const {
        for (const u8 byte : block) diskette_send_data(byte);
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
    std::fill_n(&image[10 * DISKETTE_TRACK_SIZE], 2 * DISKETTE_TRACK_SIZE, block[192]);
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

TEST_F(Wd1793, ChangingTheDriveDuringAWriteStaysInsideItsImage) {
    diskette_insert(1, {}, 1, 1, path.c_str(), true);
    run(WRITE_TRACK, 39);
    diskette_drive = 1;
    send_block();
    EXPECT_EQ(diskette_size[1], DISKETTE_TRACK_SIZE);
}

} // namespace
