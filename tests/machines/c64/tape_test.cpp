// The cassette deck: its formats, its recorder, its catalogue and its keys.
#include "machines/c64/tape.h"

#include "framework/config/settings.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/write_back.h"
#include "tests/machines/c64/commodore.h"
#include "tests/machines/c64/media.h"

namespace {

using testing::ElementsAre;

constexpr u32 RATE = 9800; // a sample lasts 100 cycles

// The note chunk has an odd size of 3, so RIFF adds a padding byte; a reader that forgets it
// misses the data chunk. The samples begin at byte 56.
Bytes wav_file(u8 channels, u8 bits, const Bytes& samples) {
    const u8 frame = channels * bits / 8;
    const Bytes body = joined({as_bytes("WAVEfmt "), long_word(16), Bytes{1, 0, channels, 0}, long_word(RATE),
                               long_word(RATE * frame), Bytes{frame, 0, bits, 0}, as_bytes("note"),
                               long_word(3), Bytes(4), as_bytes("data"), long_word(samples.size()), samples});
    return tagged("RIFF", body);
}

Bytes csw_file(bool starts_high, const Bytes& runs) {
    return joined({as_bytes("Compressed Square Wave\x1A\x01\x01"),
                   Bytes{RATE & 0xFF, RATE >> 8, 1, starts_high, 0, 0, 0}, runs});
}

class Deck : public Commodore {
protected:
    int insert(const Bytes& file) { return tape_open(folder.write("tape", file).c_str()); }

    // The cycles at which the pulses of a file begin.
    std::vector<int> edges(const Bytes& file) {
        EXPECT_EQ(insert(file), 0);
        std::vector<int> times;
        // The tape becomes null inside tape_main() when it ends, and that last call is not counted
        // as a pulse. The limit stops a tape that would go on for ever.
        for (int time = 1; tape && time < 200000; ++time)
            if (tape_main(1) && tape) times.push_back(time);
        EXPECT_FALSE(tape) << "it should have ended";
        return times;
    }

    static std::vector<std::string> catalog() {
        std::vector<std::string> lines;
        EXPECT_GE(tape_catalog(session_scratch), 0);
        // The catalogue is a row of zero-terminated strings, closed by an empty one.
        for (const char* line = session_scratch.data(); *line; line += lines.back().size() + 1)
            lines.emplace_back(line);
        return lines;
    }
};

TEST_F(Deck, TapPulsesHaveTheirLengths) {
    // A byte counts units of 8 cycles, so 10 ends at 80. After a zero, three bytes give the cycles
    // themselves: 0x0186A0 is 100000. A length of zero adds no pulse, and one that is cut short
    // ends the tape.
    EXPECT_THAT(edges(tap_file(1, Bytes{10, 0, 0xA0, 0x86, 0x01, 0, 0, 0, 0, 255, 1, 0, 5})),
                ElementsAre(1, 80, 100080, 102120));
    // In version 0 each zero adds 256 * 8 = 2048 cycles to the byte that follows: 2 * 2048 + 3 *
    // 8.
    EXPECT_THAT(edges(tap_file(0, Bytes{10, 0, 0, 3, 1, 0})), ElementsAre(1, 80, 80 + 4096 + 24));
}

TEST_F(Deck, SampledTapesGiveOneOfTheirTwoEdges) {
    const Bytes eight_bits = wav_file(1, 8, {128, 200, 200, 50, 129, 128, 0});
    const Bytes stereo = wav_file(2, 16, {9, 0x90, 9, 0x10, 9, 0x10, 9, 0x90, 9, 0x90, 9, 0x10});
    const Bytes runs = {2, 0, 0x2C, 1, 0, 0, 3, 1};
    // Only falls count: to 50 at 300 and, since 128 is still low, from 129 to 128 at 500. With
    // tape_polarity set, the rises at 100 and 400 count instead.
    EXPECT_THAT(edges(eight_bits), ElementsAre(300, 500));
    // The second channel falls at 100; the first one falls at 200 and is not heard.
    EXPECT_THAT(edges(stereo), ElementsAre(100));
    // The runs last 2, 300 and 3 samples, the 300 being a zero and four bytes. A tape that starts
    // low falls after 200 + 30000 cycles, and one that starts high at 200 and 30500.
    EXPECT_THAT(edges(csw_file(false, runs)), ElementsAre(1, 30200));
    EXPECT_THAT(edges(csw_file(true, runs)), ElementsAre(200, 30500));

    tape_polarity = true;
    EXPECT_THAT(edges(eight_bits), ElementsAre(100, 400));
    EXPECT_THAT(edges(csw_file(false, runs)), ElementsAre(200, 30500));
}

TEST_F(Deck, DamagedWavsAreRefusedOrMeasured) {
    const Bytes sound = wav_file(1, 8, Bytes(100));
    const auto with = [&](int offset, u32 value) {
        Bytes file = sound;
        mputiiii(file, offset, value);
        return file;
    };
    constexpr int RIFF_SIZE = 4, SAMPLE_RATE = 24, BYTE_RATE = 28, DATA_NAME = 48, DATA_SIZE = 52;
    for (const Bytes& file : {with(SAMPLE_RATE, 0), with(SAMPLE_RATE, -1u), with(BYTE_RATE, RATE - 1),
                              with(DATA_NAME, 0x41414141), with(DATA_SIZE, 0)}) {
        EXPECT_EQ(insert(file), 1);
        EXPECT_FALSE(tape);
    }
    // The size in the RIFF header has no influence: 96% of the 100 sample bytes, counted from byte
    // 56, is 152 each time.
    for (const u32 size : {0u, -8u, 0x7FFFFFFFu, 5000u}) {
        ASSERT_EQ(insert(with(RIFF_SIZE, size)), 0);
        EXPECT_EQ(catalog().back(), "0000000152 -- 96%");
    }
}

TEST_F(Deck, TheCatalogueJumpsToWholeFramesAndWorksTheKeys) {
    ASSERT_EQ(insert(wav_file(2, 24, Bytes(1002))), 0);
    ASSERT_EQ(catalog().size(), 25u);
    // 4% of 1002 bytes is 40, rounded down to 36 because a frame has 6 bytes, and 56 + 36 = 92.
    EXPECT_EQ(catalog()[1], "0000000092 -- 04%");
    tape_select(92);
    EXPECT_EQ(tape_catalog(session_scratch), 1);

    tape_toggle_play();
    std::string sense;
    for (int frame = 0; frame < 120; ++frame) {
        run_frames(1);
        const char level = peek(1) & MMU_PORT_TAPE_SENSE ? '^' : '_';
        // Only changes are noted, so the order of the levels matters and not how long they last.
        // Low means that a key is down.
        if (!sense.ends_with(level)) sense += level;
    }
    EXPECT_EQ(sense, "_^_^_^_");
}

TEST_F(Deck, TenSecondsAreRecordedAndPlayedWithoutLosingAPulse) {
    const std::string path = folder.path("pulses.tap");
    ASSERT_EQ(tape_create(path.c_str()), 0);
    tape_toggle_play();
    start("tape_writer");
    run_frames(520);
    ASSERT_EQ(mem_ram[0x12], 1);
    tape_close();

    constexpr int HEADER = 20, EDGES = 10001;
    const Bytes file = read_file(path);
    ASSERT_EQ(file.size(), std::size_t{HEADER + EDGES});
    EXPECT_TRUE(file == tap_file(1, ByteView(file).subspan(HEADER)));
    int total = 0;
    // Byte 0 is the wait before the first edge. One pulse may be 36 cycles off, but the total only
    // 100, so the rounding must not add up.
    for (int pulse = 1; pulse < EDGES; ++pulse) {
        ASSERT_NEAR(file[HEADER + pulse] * 8, pulse & 1 ? 650 : 1380, 36) << pulse;
        total += file[HEADER + pulse] * 8;
    }
    EXPECT_NEAR(total, 10000000 * 64 / 63, 100) << "the deck counts 64 cycles in a line of 63";

    ASSERT_EQ(tape_open(path.c_str()), 0);
    start("tape_counter");
    run_frames(2);
    EXPECT_EQ(session_fast, SESSION_FAST_MACHINE);
    run_frames(520);
    EXPECT_EQ(mgetii(mem_ram, 0x10), EDGES + 1) << "the tape's start is heard too";
    EXPECT_FALSE(tape || tape_enabled || session_fast);
}

TEST_F(Deck, LongPausesTakeFourBytes) {
    ASSERT_EQ(tape_create(folder.path("pauses.tap").c_str()), 0);
    // A slot is 16 cycles. 127 slots are 254 units of 8; 128 are 256, too many for a byte, so
    // their 2048 cycles take the long form; 2000000 are 32000000 cycles, cut to 0xFFFFFF.
    for (const int slots : {127, 128, 2000000}) {
        for (int slot = 1; slot <= slots; ++slot) {
            // The line rises in the last slot only, which makes one edge per pause.
            mmu_cfg[1] = slot == slots ? MMU_PORT_TAPE_WRITE : 0;
            m6510_62500hz_savetape();
        }
    }
    tape_close();
    EXPECT_EQ(read_file(folder.path("pauses.tap")), tap_file(1, Bytes{254, 0, 0, 8, 0, 0, 0xFF, 0xFF, 0xFF}));
}

TEST_F(Deck, AFullDiscIsReportedOnceAndLeavesWhatFitted) {
    constexpr int HEADER = 20, PULSES = 5000;
    for (const int room : {0, 3000, HEADER + PULSES - 1, HEADER + PULSES}) {
        const FullDisc full(room);
        ASSERT_EQ(tape_create(folder.path("cut.tap").c_str()), 0);
        for (int slot = 0; slot < 2 * PULSES; ++slot) {
            mmu_cfg[1] = slot & 1 ? MMU_PORT_TAPE_WRITE : 0;
            m6510_62500hz_savetape();
        }
        tape_close();
        // One byte too few is already a failure. Asking for the message also clears it, as the
        // next check shows.
        EXPECT_STREQ(write_back_message(), room < HEADER + PULSES ? "Cannot save tape!" : nullptr) << room;
        EXPECT_FALSE(write_back_message());
        // The length in the header has to match the pulses that fitted. A pulse is two slots, or
        // 32 cycles, hence the 4. Without room there is not even a header.
        EXPECT_TRUE(read_file(folder.path("cut.tap")) ==
                    (room ? tap_file(1, Bytes(room - HEADER, 4)) : Bytes()))
            << room;
    }
}

TEST_F(Deck, AutoRewindKeepsTheTapeAndMusicHoldsTheSpeedUp) {
    tape_rewind = tape_fastload = true;
    // 100 pulses of 2000 cycles last about ten frames, so the fifteen frames below go past the
    // end.
    ASSERT_EQ(insert(tap_file(1, Bytes(100, 250))), 0);
    tape_toggle_play();
    start("tape_counter");
    // Holds the speed-up for five frames: still off after four, on after the next.
    tape_song = 5;
    run_frames(4);
    EXPECT_FALSE(session_fast);
    run_frames(1);
    EXPECT_TRUE(session_fast);
    run_frames(10);
    EXPECT_TRUE(tape && !tape_enabled);
    EXPECT_LT(tape_filetell, 32);

    ASSERT_EQ(insert(tap_file(1, {})), 0);
    tape_toggle_play();
    run_frames(2);
    EXPECT_FALSE(tape) << "there is nothing to rewind to";
}

} // namespace
