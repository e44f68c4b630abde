/*
 * Drives the recorder of screenshots, waves and films through its global state and reads the files
 * back, partly with outside tools such as sox and pngcheck. make_frame() fills the picture and the
 * sound, a session function writes them, and session_parmtr then holds the path of the file just
 * created. view() computes the picture that the file should contain. The later tests let the disc
 * fill up or the folder be missing, and look at the message and at what remains of the file.
 */
#include "framework/record/record.h"

#include <cstring>

#include <gmock/gmock.h>
#include <zlib.h>

#include "framework/audio/audio_output.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/write_back.h"
#include "framework/record/xrf.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "tests/support/files.h"
#include "tests/support/film.h"

namespace {

using std::filesystem::exists;
using Picture = std::vector<Pixel>;

constexpr int W = VIDEO_VIEW_W, H = VIDEO_VIEW_H;

// Noise between runs of many lengths, in the picture and in the sound.
void make_frame(u32 seed) {
    // The noise must be at least as long as audio_frame, which is copied from it below. In row y a
    // value lasts for 1 + y % 50 pixels: single pixels in row 0, runs of 50 in row 49.
    const Bytes noise = random_bytes(4 * KB, seed);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            video_view[y * VIDEO_FRAME_W + x] = mgetiiii(noise, x / (1 + y % 50) + y) & 0xFFFFFF;
    std::memcpy(audio_frame.data(), noise.data(), sizeof audio_frame);
    // Fifty equal samples whose left and right differ, so a run of samples is not a run of equal
    // bytes.
    std::fill_n(&audio_frame[100], 50, StereoSample{0, -1});
}

// The view at every `step`-th pixel, with row_of(y) as its row y.
template <typename RowOf>
Picture view(int step, RowOf row_of) {
    Picture picture;
    for (int y = 0; y < H; y += step)
        for (int x = 0; x < W; x += step) picture.push_back(video_view[row_of(y) * VIDEO_FRAME_W + x]);
    return picture;
}

// `row_prefix` is the number of bytes before the pixels of each row: 0 for plain RGB, 1 for the
// filter byte of PNG rows.
Picture from_rgb(ByteView bytes, std::size_t width, std::size_t row_prefix) {
    Picture picture;
    for (ByteReader reader(bytes); !reader.at_end();) {
        // This also holds before the first pixel, so the first row loses its prefix too.
        if (picture.size() % width == 0) reader.skip(row_prefix);
        picture.push_back(reader.be24());
    }
    return picture;
}

class Record : public testing::Test {
protected:
    // Only the path is set anew for each test. The other settings are globals that the fixture
    // does not put back, so a test has to set those that it depends on.
    void SetUp() override { session_path.assign(folder.path()); }

    TempFolder folder;
};

TEST_F(Record, NumbersSkipExistingFilesAndNeverGoBack) {
    folder.write("00000002.bmp", "kept");
    for (int shot = 0; shot < 3; ++shot) ASSERT_EQ(session_savebitmap(), 0);
    // The three shots became 1, 3 and 4, because 2 was taken. With 1 and 4 gone the next shot is 4
    // again: the search starts from the last number and does not return to 1.
    folder.run("rm 00000001.bmp 00000004.bmp");
    ASSERT_EQ(session_savebitmap(), 0);
    EXPECT_EQ(folder.run("echo *"), "00000002.bmp 00000003.bmp 00000004.bmp\n");
    EXPECT_EQ(read_text(folder.path("00000002.bmp")), "kept");

    folder.write("4294967295.ym", "");
    // The highest number is taken and there is none after it, so the result is 0. Starting from 0
    // gives 0 again, and the numbers do not begin anew at 1.
    EXPECT_EQ(session_savenext("%s%08u.ym", 0xFFFFFFFF), 0u);
    EXPECT_EQ(session_savenext("%s%08u.ym", 0), 0u);
}

TEST_F(Record, FailsInABadFolderAndRecovers) {
    // The second folder is the root, written with 635 slashes; a name such as 00000001.wav brings
    // the path to 647 characters.
    for (const std::string& path : {folder.path("missing/"), std::string(635, '/')}) {
        session_path.assign(path);
        EXPECT_EQ(session_createwave(), 1);
        EXPECT_EQ(session_createfilm(), 1);
        EXPECT_EQ(session_savebitmap(), 1);
    }
    // The failed attempts must leave nothing open, so there is nothing to close.
    EXPECT_EQ(session_closewave(), 1);
    EXPECT_EQ(session_closefilm(), 1);
    session_path.assign(folder.path());
    EXPECT_EQ(session_createwave(), 0);
    // A wave is already running, and a second one is refused.
    EXPECT_EQ(session_createwave(), 1);
}

TEST_F(Record, ScreenshotsHoldTheView) {
    make_frame(1);
    for (const int step : {1, 2}) {
        // At half size the file holds every second pixel of every second row.
        session_filmscale = step == 2;
        const Picture expected = view(step, std::identity());
        const std::size_t width = W / step;

        session_scrn_flag = false;
        ASSERT_EQ(session_savebitmap(), 0);
        const std::string rgb =
            folder.run("convert " + std::string(session_parmtr.view()) + " -depth 8 rgb:-");
        EXPECT_TRUE(from_rgb(as_bytes(rgb), width, 0) == expected);

        session_scrn_flag = true;
        ASSERT_EQ(session_savebitmap(), 0);
        EXPECT_THAT(
            folder.run("pngcheck " + std::string(session_parmtr.view())),
            testing::HasSubstr(std::to_string(width) + "x" + std::to_string(H / step) + ", 24-bit RGB"));
        // A PNG starts with 8 bytes of signature and 25 of header chunk, so the length of the next
        // chunk is at 33 and its data at 41. Taking the pixels straight from the unpacked rows
        // works only while the rows are stored without a filter and in one data chunk.
        const Bytes png = read_file(session_parmtr.c_str());
        Bytes rows((3 * width + 1) * H / step);
        uLongf size = rows.size();
        ASSERT_EQ(uncompress(rows.data(), &size, &png[41], mgetmmmm(png, 33)), Z_OK);
        EXPECT_TRUE(from_rgb(rows, width, 1) == expected);
    }
}

TEST_F(Record, PngTakesAPictureThatDoesNotCompress) {
    // Random bytes come out of the compressor slightly longer than they went in, and the writer's
    // buffer has to allow for that.
    std::memcpy(video_storage, random_bytes(sizeof video_storage).data(), sizeof video_storage);
    session_scrn_flag = true;
    ASSERT_EQ(session_savebitmap(), 0);
    folder.run("pngcheck 00000001.png");
}

TEST_F(Record, WavesAreReadBackBySox) {
    for (const bool shallow : {false, true}) {
        session_wavedepth = shallow;
        ASSERT_EQ(session_createwave(), 0);
        const std::string path(session_parmtr.view());
        audio_frame.fill({0x1234, -0x0100});
        for (int frame = 0; frame < 50; ++frame) session_writewave();
        ASSERT_EQ(session_closewave(), 0);

        // The size in the header is 36 more than the sound: 50 frames of 882 stereo samples make
        // 176400 bytes, or 88200 with one byte per sample.
        EXPECT_EQ(mgetiiii(read_file(path), 4), shallow ? 88236u : 176436u);
        EXPECT_EQ(folder.run("sox --i -D " + path), "1.000000\n");
        const std::string raw = folder.run("sox " + path + " -t raw -e signed -b 16 -L -");
        ASSERT_EQ(raw.size(), 176400u);
        // The last pair, with the left sample in the low half. At the shallow depth 0x1234 keeps
        // only its upper byte.
        EXPECT_EQ(mgetiiii(as_bytes(raw), 176396), shallow ? 0xFF001200 : 0xFF001234);
    }
}

TEST(Xrf, StreamsAreExactAndStayWithinTheirBound) {
    const auto encode = [](const Bytes& source, int step = 1) {
        Bytes stream(xrf_bound(source.size()));
        stream.resize(xrf_encode(stream, source, source.size(), step));
        return stream;
    };
    EXPECT_EQ(encode({}), (Bytes{0x00, 0x00}));
    EXPECT_EQ(encode({5, 5, 5}), (Bytes{0x20, 0x05, 0x00, 0x00}));
    EXPECT_EQ(encode({0, 0}, -1), (Bytes{0x10, 0x00})); // 0x80 is the first run's byte already
    EXPECT_EQ(encode({7}), (Bytes{0x80, 0x07, 0x00}));

    // Short runs between a few literals are the worst case.
    for (std::size_t literals = 0; literals < 20; ++literals) {
        // One pair of equal bytes, then `literals` single ones, over and over. For 2 this gives 0
        // 0 1 2 3 3 4 5 and so on.
        Bytes source;
        for (std::size_t i = 0; source.size() < 2000; ++i)
            source.resize(source.size() + (i % (literals + 1) ? 1 : 2), u8(i));
        const Bytes stream = encode(source);
        ByteReader reader(stream);
        EXPECT_EQ(xrf_decode(reader), source);
        // The decoder is not told a length, so it has to stop by itself exactly where the stream
        // ends.
        EXPECT_TRUE(reader.at_end());
    }
}

TEST_F(Record, FilmsGiveBackThePicturesAndTheSoundOfTheWave) {
    const struct {
        bool half_size, half_rate, shallow;
        u8 scanline;
    } cases[] = {
        {false, false, false, 0}, {false, true, true, 1}, {true, true, false, 0}, {true, false, true, 2}};
    for (const auto& c : cases) {
        session_filmscale = c.half_size;
        session_filmtimer = c.half_rate;
        session_wavedepth = c.shallow;
        video_scanline = c.scanline;
        ASSERT_EQ(session_createwave(), 0);
        // Copied now, because creating the film overwrites session_parmtr.
        const std::string wave_path(session_parmtr.view());
        ASSERT_EQ(session_createfilm(), 0);

        std::vector<Picture> expected;
        int frame = 0;
        // Seed 2 comes three times, so the film also has to store pictures that do not change. At
        // half rate it keeps frames 2, 4 and 6, with the seeds 2, 2 and 4.
        for (const u32 seed : {1, 2, 2, 2, 3, 4}) {
            make_frame(seed);
            // Taken before video_pos_y moves on below. With scanline 2 the position is already 1
            // when frame 1 is written, yet the film has to show the even rows, those of field 0.
            const int field = video_pos_y & 1;
            if (++frame % 2 == 0 || !c.half_rate)
                expected.push_back(view(1 + c.half_size, [&](int y) {
                    return c.half_size ? y + field : c.scanline == 0 ? y & ~1 : y;
                }));
            video_pos_y = c.scanline == 2 ? frame : 0;
            session_writewave();
            session_writefilm();
        }
        if (c.half_rate) session_writefilm(); // half a film frame is dropped
        session_closewave();
        ASSERT_EQ(session_closefilm(), 0);

        const Film film = read_film(session_parmtr.c_str());
        EXPECT_EQ(film.rate, c.half_rate ? 25 : 50);
        EXPECT_EQ(film.trailing_bytes, 0u);
        EXPECT_TRUE(film.pictures == expected);
        const Bytes wave = read_file(wave_path);
        // The wave has a header of 44 bytes, and the rest must equal the film's sound. The extra
        // film frame at half rate never went into the wave, so its sound has to be dropped with
        // its picture.
        EXPECT_TRUE(film.sound == Bytes(wave.begin() + 44, wave.end()));
    }
}

TEST_F(Record, FilmsLeaveOutWhatIsNotHeardOrDrawn) {
    session_filmtimer = false;
    audio_mixmode = 0;
    make_frame(1);
    for (const u8 disabled : {0, 1}) {
        audio_disabled = disabled;
        ASSERT_EQ(session_createfilm(), 0);
        video_framecount = 1;
        session_writefilm();
        session_closefilm();
        const Film film = read_film(session_parmtr.c_str());
        // The view is full of noise, but with video_framecount at 1 the film must show only zero
        // pixels.
        EXPECT_TRUE(film.pictures.at(0) == Picture(W * H));
        ASSERT_EQ(film.sound.size(), disabled ? 0u : 882u * 2);
        // Mono sound has 2 bytes per sample, so sample 1 is at offset 2. Without sound there is
        // nothing to read, hence the test for `disabled` first.
        EXPECT_TRUE(disabled || i16(mgetii(film.sound, 2)) == audio_frame[1].left);
    }
}

TEST_F(Record, ADoubleInterlacedFilmWaitsForItsFirstWholePicture) {
    session_filmtimer = false;
    video_interlaced = true;
    ASSERT_EQ(session_createfilm(), 0);
    for (const bool first_field : {true, false, true}) {
        video_interlaces = first_field;
        session_writefilm();
    }
    session_closefilm();
    // Three calls give two pictures, so one field has gone by without being recorded.
    EXPECT_EQ(read_film(session_parmtr.c_str()).pictures.size(), 2u);
    EXPECT_STREQ(write_back_message(), nullptr);
}

TEST_F(Record, ScreenshotOnAFullDiscFailsAndLeavesNoFile) {
    make_frame(1);
    const FullDisc full(1000);
    for (const bool png : {false, true}) {
        session_scrn_flag = png;
        EXPECT_EQ(session_savebitmap(), 1);
        EXPECT_FALSE(exists(folder.path(png ? "00000001.png" : "00000001.bmp")));
        EXPECT_STREQ(write_back_message(), "Cannot save screenshot!");
    }
}

TEST_F(Record, AFileThatCannotBeCreatedIsReported) {
    session_path.assign(folder.path("missing/"));
    for (const auto create : {session_savebitmap, session_createwave, session_createfilm}) {
        EXPECT_EQ(create(), 1);
        EXPECT_NE(write_back_message(), nullptr);
    }
}

TEST_F(Record, FilmOnAFullDiscClosesAfterItsWholeChunks) {
    session_filmtimer = false;
    ASSERT_EQ(session_createfilm(), 0);
    for (const u32 seed : {1, 2}) {
        make_frame(seed);
        session_writefilm();
    }
    // The third frame has 100 bytes of room and fits only in part. The recorder must then close
    // the film itself, with the two earlier pictures still readable.
    const FullDisc full(file_size(session_filmfile.get()) + 100);
    make_frame(3);
    session_writefilm();
    EXPECT_FALSE(session_filmfile);
    EXPECT_TRUE(session_dirty);
    EXPECT_STREQ(write_back_message(), "Cannot save recording!");
    EXPECT_EQ(read_film(folder.path("00000001.xrf")).pictures.size(), 2u);
}

TEST_F(Record, WaveOnAFullDiscCountsWholePairsAndGoesOnInStep) {
    ASSERT_EQ(session_createwave(), 0);
    audio_frame.fill({0x0102, 0x0304});
    {
        // Room for the header and 103 bytes of sound, which is 25 whole pairs of 4 bytes and 3
        // bytes over. Those 3 must not stay, or all later samples would be out of step.
        const FullDisc full(44 + 103);
        session_writewave();
        EXPECT_STREQ(write_back_message(), "Cannot save recording!");
        session_writewave();
    }
    session_writewave();
    session_closewave();
    EXPECT_STREQ(write_back_message(), nullptr) << "once is enough";
    const Bytes wave = read_file(folder.path("00000001.wav"));
    // The 100 bytes from the full disc and one whole frame of 3528 make 3628. The second write
    // found no room and adds nothing.
    EXPECT_EQ(mgetiiii(wave, 40), 100u + 882 * 4);
    EXPECT_EQ(wave.size(), 44u + 100 + 882 * 4);
    // The first pair after the gap, with left and right still in their places.
    EXPECT_EQ(mgetiiii(wave, 44 + 100), 0x03040102u);
}

} // namespace
