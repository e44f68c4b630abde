// D64 images and the coding of their sectors, against known figures and cc1541.
#include "machines/c64/d64.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "framework/helpers/write_back.h"
#include "tests/support/files.h"
#include "tests/support/samples.h"

namespace {

using testing::ElementsAreArray;

// The image is 683 sectors of 256 bytes. The BAM on track 18 follows 17 tracks of 21 sectors, and
// 357 * 256 is 0x16500.
constexpr std::size_t IMAGE_SIZE = 174848, BAM = 0x16500;

class D64 : public testing::Test {
protected:
    // The disc functions take their position from these globals, and a save is refused unless the
    // motor runs.
    static void move_to(int track, int sector) {
        disc_motor[0] = true;
        disc_track[0] = u8(track);
        disc_sector[0] = u8(sector);
    }

    // Must be declared before path, whose initializer uses it.
    TempFolder folder;
    const std::string path = folder.path("disc.d64");
};

TEST(Gcr, CodesWholeGroupsAndRefusesTheRest) {
    const Bytes plain = from_hex("00000000 07000000"), coded = from_hex("5294A5294A 55D4A5294A");
    Bytes encoded(10), decoded(8);
    EXPECT_EQ(disc_byte2gcr(encoded, plain), 0);
    EXPECT_EQ(encoded, coded);
    EXPECT_EQ(disc_gcr2byte(decoded, coded), 0);
    EXPECT_EQ(decoded, plain);

    // A group is 4 plain or 5 coded bytes, so lengths of 5 and 6 leave a remainder. The last input
    // ends in five zero bits, which are no code.
    EXPECT_NE(disc_byte2gcr(encoded, ByteView(plain).first(5)), 0);
    EXPECT_NE(disc_gcr2byte(decoded, ByteView(coded).first(6)), 0);
    EXPECT_NE(disc_gcr2byte(decoded, from_hex("5294A52940")), 0);
}

TEST_F(D64, DataBlocksAreTheOnesThatCc1541Records) {
    folder.write("file", random_bytes(600));
    folder.run("cc1541 -q -r 25 -w file -g disc.g64 disc.d64");
    const Bytes recorded = read_file(folder.path("disc.g64"));
    ASSERT_EQ(disc_open(path.c_str(), 0, false), 0);
    move_to(25, 0);
    ASSERT_EQ(disc_load_sector(0), 0);
    // Four zero bytes are coded as 52 94 A5 29 4A, so a sector of zeros would have a 0x94 in
    // nearly every group of five.
    EXPECT_LT(std::ranges::count(disc_gcr_buffer, 0x94), 20) << "an empty sector proves little";
    EXPECT_FALSE(std::ranges::search(recorded, disc_gcr_buffer).empty());
}

TEST_F(D64, NewDiscIsEmptyValidAndUsable) {
    ASSERT_EQ(disc_create(path.c_str()), 0);
    const Bytes image = read_file(path);
    folder.run("cc1541 -q -n untitled theirs.d64");
    Bytes expected = read_file(folder.path("theirs.d64"));
    expected[BAM + 3] = 0;
    std::ranges::copy(from_hex("3020 A0 3241 A0A0A0A0"), expected.begin() + BAM + 0xA2);
    EXPECT_EQ(image, expected);

    ASSERT_EQ(disc_open(path.c_str(), 0, false), 0);
    move_to(18, 0);
    ASSERT_EQ(disc_head_sector(0), 0);
    // Decoded this is 08, the checksum 02, sector 0, track 0x12, the ID 30 20 and two bytes of 0F.
    // The checksum is 0x12 ^ 0x30 ^ 0x20.
    EXPECT_THAT(ByteView(disc_gcr_buffer).first(10), ElementsAreArray(from_hex("5255252972 9AA4A55555")));

    folder.write("file", random_bytes(1000));
    // 1000 bytes need 4 blocks of 254, which leaves 660 of 664.
    EXPECT_THAT(folder.run("cc1541 -V -w file disc.d64"), testing::HasSubstr("660 blocks free"));
}

TEST_F(D64, OnlyFilesOfTheRightSizeOpen) {
    // The last size has one more byte for each of the 683 sectors, and is refused too.
    for (const std::size_t size : {IMAGE_SIZE, IMAGE_SIZE - 1, IMAGE_SIZE + 1, IMAGE_SIZE + 683}) {
        folder.write("disc.d64", Bytes(size));
        EXPECT_EQ(disc_open(path.c_str(), 0, true), size != IMAGE_SIZE) << size;
        EXPECT_EQ(disc_loaded(0), size == IMAGE_SIZE) << size;
    }
}

TEST_F(D64, ImageInAnArchiveOpensProtected) {
    disc_create(path.c_str());
    folder.run("zip -q discs.zip disc.d64");
    ASSERT_EQ(disc_open(folder.path("discs.zip///disc.d64").c_str(), 0, true), 0);
    move_to(1, 0);
    EXPECT_EQ(disc_load_sector(0), 0);
    EXPECT_EQ(disc_save_sector(0), -1);
}

TEST_F(D64, SaverTakesOnlySoundBlocksForSectorsThatExist) {
    folder.write("disc.d64", random_bytes(IMAGE_SIZE));
    ASSERT_EQ(disc_open(path.c_str(), 0, true), 0);
    move_to(1, 0);
    ASSERT_EQ(disc_load_sector(0), 0);
    const auto first = disc_gcr_buffer;
    move_to(18, 18);
    ASSERT_EQ(disc_load_sector(0), 0);
    const auto block = disc_gcr_buffer;

    // Track 18 ends with sector 18, and the tracks run from 1 to 35.
    for (const auto& [track, sector] : {std::pair{18, 19}, {0, 0}, {36, 0}}) {
        move_to(track, sector);
        EXPECT_EQ(disc_save_sector(0), -1) << track;
    }
    move_to(1, 0);
    disc_motor[0] = false;
    EXPECT_EQ(disc_save_sector(0), -1);
    disc_motor[0] = true;
    disc_gcr_buffer.back() = 0;
    EXPECT_EQ(disc_save_sector(0), -1) << "no code";
    disc_gcr_buffer = block;
    // Replaces the data block with a header, which is valid code but starts with 08 instead of 07.
    disc_head_sector(0);
    EXPECT_EQ(disc_save_sector(0), -1) << "a header's mark";
    // The sign of disc_canwrite turns negative once a save has changed the image, so a refused
    // save must leave it positive.
    EXPECT_GT(disc_canwrite[0], 0);
    disc_load_sector(0);
    EXPECT_EQ(disc_gcr_buffer, first) << "a refused block changes nothing";

    disc_gcr_buffer = block;
    EXPECT_EQ(disc_save_sector(0), 0);
    EXPECT_LT(disc_canwrite[0], 0);
}

TEST_F(D64, AChangedImageLeavesItsSlotBeforeItIsOpenedOrCreatedAgain) {
    // The link reaches the same file by another path, so comparing the names would not find it in
    // slot 0.
    folder.run("ln -s disc.d64 link.d64");
    const std::string link = folder.path("link.d64");
    for (const bool create : {false, true}) {
        const Bytes image = random_bytes(IMAGE_SIZE);
        folder.write("disc.d64", image);
        disc_open(path.c_str(), 0, true);
        move_to(1, 0);
        disc_load_sector(0);
        move_to(1, 1);
        disc_save_sector(0);
        ASSERT_EQ(create ? disc_create(link.c_str()) : disc_open(link.c_str(), 1, true), 0);
        EXPECT_FALSE(disc_loaded(0));
        // The save copied sector 0 over sector 1, so this byte shows that the change was written
        // before the file was opened again. After a create it must be the new disc's zero, which a
        // late write would spoil.
        EXPECT_EQ(read_file(path)[DISC_SECTOR_SIZE], create ? 0 : image[0]);
    }
}

TEST_F(D64, FailedWritesAreReported) {
    disc_create(path.c_str());
    disc_open(path.c_str(), 0, true);
    // This is the last sector of the image.
    move_to(35, 16);
    disc_load_sector(0);
    disc_save_sector(0);

    const FullDisc full(1000);
    EXPECT_EQ(disc_create(folder.path("new.d64").c_str()), 1);
    // The save changed only the image in memory. The file is written here, and the failure must
    // not cut it short.
    disc_closeall();
    EXPECT_STREQ(write_back_message(), "Cannot save disc!");
    EXPECT_EQ(read_file(path).size(), IMAGE_SIZE);
}

} // namespace
