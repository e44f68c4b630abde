/*
 * Records sound chip frames through ym3_create, ym3_write or ym3_append, and ym3_close, then reads
 * the files back. While a recording runs, the frames gather in a working file named after the
 * target plus "$". Closing turns them into "YM3!" followed by one run of bytes per register, and
 * removes the working file if that succeeds.
 */
#include "devices/ym3/ym3.h"

#include <gtest/gtest.h>

#include "devices/psg/psg.h"
#include "framework/helpers/write_back.h"
#include "tests/support/files.h"

namespace {

using std::filesystem::exists;

class Ym3 : public testing::Test {
protected:
    TempFolder folder;
    const std::string path = folder.path("tune.ym");
};

TEST_F(Ym3, TheFileHoldsEachRegistersRunRescaledTo2MHz) {
    constexpr int FRAMES = 1000;
    psg_reset();
    psg_table = {0xFF, 0x0F, 142, 0, 0, 0, 7, 0x38, 0, 9, 16, 0x00, 0x90};
    ASSERT_EQ(ym3_create(path.c_str()), 0);
    EXPECT_EQ(ym3_create(folder.path("other.ym").c_str()), 1);
    for (int frame = 0; frame < FRAMES; ++frame) {
        psg_table_sendto(PSG_VOLUME_A, frame % 15);
        if (frame == 600) psg_table_sendto(PSG_SHAPE, 10);
        ym3_write();
    }
    EXPECT_EQ(ym3_close(), 0);
    EXPECT_EQ(ym3_close(), 1);
    EXPECT_FALSE(exists(path + "$"));
    EXPECT_STREQ(write_back_message(), nullptr);

    const Bytes file = read_file(path);
    ASSERT_EQ(file.size(), 4 + 14 * FRAMES);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "YM3!");
    for (int frame = 0; frame < FRAMES; ++frame) {
        Ym3Frame recorded;
        // Register 13 of frame 600 is at 4 + 13 * 1000 + 600 = 13604.
        for (int index = 0; index < 14; ++index) recorded[index] = file[4 + index * FRAMES + frame];
        const u8 shape = frame == 0 ? 0 : frame == 600 ? 10 : 0xFF;
        // Tone periods double: 0x0FFF becomes 0x1FFE and 142 becomes 284, or 0x011C. The envelope
        // period 0x9000 would double to 0x12000, past 16 bits, so 0xFFFF is expected. A shape of
        // 0xFF marks a frame that wrote none.
        const Ym3Frame expected{0xFE, 0x1F, 0x1C, 1, 0, 0, 7, 0x38, u8(frame % 15), 9, 16, 0xFF, 0xFF, shape};
        ASSERT_EQ(recorded, expected) << frame;
    }
}

TEST_F(Ym3, AFailedStartLeavesNothingBehind) {
    std::filesystem::create_directory(path);
    EXPECT_EQ(ym3_create(path.c_str()), 1);
    EXPECT_FALSE(ym3_file.is_open());
    EXPECT_FALSE(exists(path + "$"));
}

TEST_F(Ym3, TheFramesSurviveAFullDisc) {
    ASSERT_EQ(ym3_create(path.c_str()), 0);
    for (int frame = 0; frame < 10; ++frame) ym3_append({});
    {
        // Ten frames of 14 bytes fill the 140 bytes exactly, and the finished file would need four
        // more.
        const FullDisc full(140);
        ym3_close();
    }
    EXPECT_FALSE(ym3_file.is_open());
    EXPECT_EQ(read_file(path + "$").size(), 140);
    EXPECT_STREQ(write_back_message(), "Cannot save recording!");
}

TEST_F(Ym3, ADiscThatFillsUpIsReportedOnceAndTheFramesBeforeAreSaved) {
    ASSERT_EQ(ym3_create(path.c_str()), 0);
    int messages = 0;
    {
        // Room for 100 whole frames and five bytes of the next, which must not reach the finished
        // file.
        const FullDisc full(14 * 100 + 5);
        for (int frame = 0; frame < 20000; ++frame) {
            ym3_append({1, 2});
            messages += write_back_message() != nullptr;
        }
    }
    EXPECT_EQ(messages, 1);
    ym3_close();
    EXPECT_EQ(read_text(path), "YM3!" + std::string(100, 1) + std::string(100, 2) + std::string(1200, 0));
    EXPECT_FALSE(exists(path + "$"));
}

} // namespace
