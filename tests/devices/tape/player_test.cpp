/*
 * Plays images of each supported format and checks the signal, the tape events and the handling of
 * damaged files. One payload is packed in many ways and must decode to the same bytes, while
 * smaller images pin down single blocks by their pulse lengths. Further tests record a tape and
 * play it back, fill the disc, and drive the buffered reader directly. The player's state is
 * global, so each test opens its own tape before it looks at that state.
 */
#include "devices/tape/fasttape.h"
#include "devices/tape/player.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/write_back.h"
#include "tests/devices/tape/images.h"

namespace {

using testing::ElementsAre;
using testing::Pointwise;

// The first byte is the flag. At 0x80 or more it gives a normal block the short pilot of 3222
// pulses.
const Image PAYLOAD = "\xFF" + Image(as_text(random_bytes(40)));
// Its start is the edge that closes the last pulse under test; without it, play() could not list
// that pulse.
const Image CLOSING_EDGE = tzx_tone(100, 1);

Pulses payload_pulses() {
    // 300 pilot pulses are enough for decode_blocks, which wants more than 256. The 3500 at the
    // end closes the last bit.
    Pulses pulses = Pulses(300, 2168) + Pulses{667, 735};
    for (const u8 byte : PAYLOAD)
        for (int bit = 7; bit >= 0; --bit) pulses = pulses + Pulses(2, byte >> bit & 1 ? 1710 : 855);
    return pulses + Pulses{3500};
}

// The payload's signal at 44100 Hz, from the frames of a low and of a high level.
Image payload_samples(const Image& low, const Image& high) {
    Image samples;
    bool level = false;
    for (const int length : payload_pulses()) {
        // A sample at 44100 Hz lasts about 79 T-states, and adding 40 rounds to the nearest: 855
        // gives 11 samples and 1710 gives 22.
        for (int i = 0; i < (length + 40) / 79; ++i) samples += level ? high : low;
        level = !level;
    }
    return samples;
}

Image payload_runs() {
    Image runs;
    // The longest run is 44 samples, so each fits in one byte, and none is 0, which would announce
    // a 32-bit length instead.
    for (const int length : payload_pulses()) runs += char((length + 40) / 79);
    return runs;
}

Image payload_general() {
    const Image counts = le32(2) + bytes({2, 2}) + le32(PAYLOAD.size() * 8) + bytes({2, 2});
    // Symbols have two pulses here, so the pilot's single pulse is filled up with a 0, which makes
    // no pulse. The runs then ask for symbol 0 300 times and symbol 1 once.
    const Image tones = '\0' + words({2168, 0}) + '\0' + words({667, 735});
    const Image runs = '\0' + words({300}) + '\1' + words({1});
    const Image bits = '\0' + words({855, 855}) + '\0' + words({1710, 1710});
    // The spare bytes belong to the block's length but to no symbol, so the player has to find the
    // block's end by that length.
    return tzx(tzx_sized(0x19, words({10}) + counts + tones + runs + bits + PAYLOAD + "spare"));
}

// The pilot is a loop in a subroutine, called twice.
Image payload_steered() {
    const Image data = "\x14" + words({855, 1710}) + '\x08' + words({10}) + le24(PAYLOAD.size()) + PAYLOAD;
    // Counted from 0, the jump leads to block 5, the call, and -4 from there is block 1, the start
    // of the loop. 2 calls of 15 rounds of 10 pulses make the pilot's 300.
    return tzx("\x23" + words({5}) + "\x24" + words({15}) + tzx_tone(2168, 10) + "\x25\x27" + "\x26" +
               words({2, -4, -4}) + "\x13\x02" + words({667, 735}) + data);
}

Image payload_pzx() {
    // The bit count has its top bit clear, so the data starts low. That fits the 302 pulses before
    // it, an even number that also starts low. The tail of 945 closes the last bit.
    const Image bits = le32(PAYLOAD.size() * 8) + words({945, 0x0202, 855, 855, 1710, 1710});
    return pzx(chunk("PULS", words({0x8000 + 300, 2168, 667, 735})) + chunk("DATA", bits + PAYLOAD));
}

// In the 16-bit image the first channel stays at 9000 and only the second one moves, so a player
// that heard just the first would find no signal.
std::vector<std::pair<const char*, Image>> payload_images() {
    return {
        {"normal", tzx(tzx_normal(PAYLOAD))},
        {"custom", tzx("\x11" + words({2168, 667, 735, 855, 1710, 300}) + '\0' + words({10}) +
                       le24(PAYLOAD.size()) + PAYLOAD)},
        {"general", payload_general()},
        {"steered", payload_steered()},
        {"pzx", payload_pzx()},
        {"csw", csw(44100, payload_runs())},
        {"wav 8", wav(44100, 1, 8, payload_samples("\x20", "\xE0"))},
        {"wav 16", wav(44100, 2, 16, payload_samples(words({9000, -9000}), words({9000, 9000})))},
        {"wav 24", wav(44100, 1, 24, payload_samples(le24(-900000), le24(900000)))},
    };
}

TEST_F(Deck, EveryFormatCarriesThePayload) {
    for (const auto& [name, image] : payload_images()) {
        ASSERT_EQ(open(image), 0) << name;
        EXPECT_THAT(decode_blocks(play()), ElementsAre(PAYLOAD)) << name;
        EXPECT_EQ(tape_signal, TAPE_SIGNAL_END) << name;
    }
}

TEST_F(Deck, PlaysTheAssemblersTapesAlsoFromArchives) {
    folder.write("code.asm", "org 32768\ndb 1,2,4,250\n");
    // This needs pasmo and zip on the machine that runs the tests. The assembler adds the flag
    // 0xFF and a checksum: 0xFF, 1, 2, 4 and 250 combined by exclusive or give 2.
    folder.run("pasmo --tap code.asm code.tap && pasmo --tzx code.asm code.tzx && zip -q all.zip code.tzx");
    for (const char* name : {"code.tap", "code.tzx", "all.zip///code.tzx"}) {
        ASSERT_EQ(tape_open(folder.path(name).c_str()), 0) << name;
        EXPECT_THAT(decode_blocks(play()), ElementsAre(testing::SizeIs(19), bytes({0xFF, 1, 2, 4, 250, 2})));
    }
}

TEST_F(Deck, TapBlocksHaveTheFirmwaresPilotsAndAPause) {
    cue(words({19}) + Image(19, '\0') + words({1}) + "\x80");
    const Pulses sync{667, 735};
    const Pulses header = Pulses(8062, 2168) + sync + Pulses(19 * 16, 855);
    const Pulses data = Pulses(3222, 2168) + sync + Pulses(2, 1710) + Pulses(14, 855);
    // The pause is one millisecond at the opposite level and then 959 more, up to the first edge
    // of the next pilot. After the last block no edge follows those, so only the 3500 is listed.
    EXPECT_THAT(play(), Pointwise(NearPulse(), header + Pulses{3500, 959 * 3500} + data + Pulses{3500}));
}

TEST_F(Deck, BlocksMakeTheirPulses) {
    // The pilot's counts are all zero, so the block has no pilot tables and the symbols of the
    // data follow at once.
    const auto general = [](int symbols, int pulses, const Image& table, int count, const Image& data) {
        return tzx_sized(0x19, words({0}) + le32(0) + words({0}) + le32(count) + bytes({pulses, symbols}) +
                                   table + data);
    };
    const auto symbol = [](int flags, int length) { return bytes({flags}) + words({length}); };
    const Image three = symbol(0, 200) + symbol(0, 300) + symbol(0, 400);
    // These are 12 blocks that make no sound. The jump of 14 below counts on that number: it
    // passes them and the tone of 900 and lands on the tone of 500.
    const Image skipped = "\x21\x01G\x22\x28" + words({1}) + "s\x30\x01T\x31\x05\x01M\x32" + words({1}) +
                          "a\x33\x01hhh\x34" + Image(8, 'e') + "\x35" + Image(16, 'c') + le32(1) + "c\x40t" +
                          le24(1) + "s\x5AXTape!\x1A\x01\x14" + tzx_sized(0x18, "csw");
    // The samples 11000111 10 give runs of 2, 3, 4 and 1. With three symbols, 0x9C is read as 2,
    // 1, 3, 0, and the undefined 3 adds nothing. For the symbol levels, 0x1E 0x80 is read as 0, 1,
    // 3, 2, 2: flag 1 keeps the level and 3 sets it high, so 200 + 300 + 500 join to 1000, and the
    // two low ones to 800.
    const struct {
        const char* name;
        Image blocks;
        Pulses pulses;
    } cases[] = {
        {"part of a byte",
         "\x14" + words({200, 400}) + '\2' + words({0}) + le24(1) + "\x80",
         {400, 400, 200, 200}},
        {"samples", "\x15" + words({100, 0}) + '\2' + le24(2) + "\xC7\x80", {200, 300, 400, 100}},
        {"loop", "\x24" + words({3}) + tzx_tone(500, 1) + "\x25\x25", {500, 500, 500}},
        {"level", tzx_tone(500, 1) + tzx_sized(0x2B, bytes({0, 9})) + tzx_tone(300, 1), {800}},
        {"pause", tzx_tone(500, 2) + "\x20" + words({3}), {500, 500, 3500, 7000}},
        {"skipped blocks", skipped + tzx_tone(500, 1), {500}},
        {"jump over them", "\x23" + words({14}) + skipped + tzx_tone(900, 1) + tzx_tone(500, 1), {500}},
        {"two bits a symbol, one undefined", general(3, 1, three, 4, "\x9C"), {400, 300, 200}},
        {"four bits a symbol", general(5, 1, three + symbol(0, 500) + symbol(0, 600), 2, "\x41"), {600, 300}},
        {"symbol levels",
         general(4, 1, symbol(0, 200) + symbol(1, 300) + symbol(2, 400) + symbol(3, 500), 5, "\x1E\x80"),
         {1000, 800}},
        {"overlong symbol", general(1, 40, '\0' + Image(80, '\1'), 1, bytes({0})), Pulses(30, 257)},
        {"Kansas City, high bit first", tzx_sized(0x4B, words({0, 900, 1, 200, 400}) + "\x12\xA9\x80"),
         Pulses{900} + Pulses(6, 400) + Pulses(8, 200)},
        {"undersized Kansas City", tzx_sized(0x4B, "short") + tzx_tone(500, 1), {500}},
        {"no data", "\x14" + words({200, 400}) + '\2' + words({0}) + le24(0) + tzx_tone(500, 1), {500}},
    };
    // Polarity turns the level over but must leave the lengths between edges as they are.
    for (const bool flipped : {false, true})
        for (const auto& test : cases) {
            tape_polarity = flipped;
            cue(tzx(test.blocks + CLOSING_EDGE));
            EXPECT_EQ(tape_status, flipped);
            EXPECT_THAT(play(), Pointwise(NearPulse(), test.pulses)) << test.name;
        }
}

TEST_F(Deck, PzxBlocksStateTheirLevels) {
    // The pulse of 0 turns the low start high. 0x8002 repeats what follows twice: first 0x8001 and
    // 0, a long length of 65536, then a length of 0, whose two edges cancel out.
    const Image starts_high = chunk("PULS", words({0, 500, 0x8002, 0x8001, 0, 0x8002, 0, 300}));
    const Image starts_low = chunk("DATA", le32(2) + words({700, 0x0301, 200, 400, 500, 600}) + "\x40");
    cue(pzx(starts_high + chunk("PULS", "odd") + starts_low + chunk("PAUS", le32(0x80000000 + 900)) +
            chunk("PULS", words({0, 100}))));
    // The fourth pulse, 500, is the last 300 of the first chunk joined to the 200 of the data's 0
    // bit, both low. The three-byte chunk between them adds nothing. The high pause closes the
    // 700, and no edge follows it.
    EXPECT_THAT(play(), Pointwise(NearPulse(), Pulses{500, 65536, 65536, 500, 400, 500, 600, 700}));
}

TEST_F(Deck, StopBlocksSignalAndTheEndRewinds) {
    const std::pair<Image, int> cases[] = {
        {tzx("\x20" + words({0}) + CLOSING_EDGE), TAPE_SIGNAL_STOP},
        {tzx("\x2A" + le32(0) + CLOSING_EDGE), TAPE_SIGNAL_STOP_48K},
        {pzx(chunk("STOP", words({0})) + chunk("PULS", words({100}))), TAPE_SIGNAL_STOP},
        {pzx(chunk("STOP", words({1})) + chunk("PULS", words({100}))), TAPE_SIGNAL_STOP_48K},
    };
    for (const auto& [image, signal] : cases) {
        cue(image);
        play();
        EXPECT_EQ(tape_signal, signal);
    }
    for (const Image& image : {payload_pzx(), csw(44100, payload_runs())}) {
        ASSERT_EQ(open(image), 0);
        // The first round rewinds at the end, which is why the second finds the payload again. The
        // second leaves the tape at its end, still open but with nothing to play.
        for (const bool rewind : {true, false}) {
            tape_rewind = rewind;
            EXPECT_THAT(decode_blocks(play()), ElementsAre(PAYLOAD));
        }
        EXPECT_THAT(decode_blocks(play()), testing::IsEmpty());
        EXPECT_TRUE(tape_is_playing());
    }
}

TEST_F(Deck, RecordingPlaysBack) {
    const std::string path = folder.path("saved.csw");
    const Pulses signal = Pulses{350000} + Pulses(5000, 2168) + payload_pulses();
    ASSERT_EQ(tape_create(path.c_str()), 0);
    u8 counter = 9;
    // While recording, the shortcuts must skip nothing, or time would pass that the recording does
    // not get.
    EXPECT_EQ(fasttape_skip(0, 59) + fasttape_add8(0, 59, counter, 1) + fasttape_sub8(0, 59, counter, 1), 0);
    EXPECT_THAT(catalog(), testing::IsEmpty());
    for (const int length : signal) {
        tape_main(length);
        tape_output ^= 1;
    }
    ASSERT_EQ(tape_open(tape_path.c_str()), 0);
    // The first 350000 T-states are a tenth of a second, or 4410 samples. That is too long for one
    // byte, so it is stored as a 0 and 32 bits, 4 bytes more than the other runs take.
    EXPECT_THAT(read_text(path), testing::StartsWith(csw(44100, '\0' + le32(4410))));
    EXPECT_EQ(tape_filesize, 32 + 4 + std::ssize(signal));
    EXPECT_THAT(decode_blocks(play()), ElementsAre(PAYLOAD));
    EXPECT_EQ(tape_create(folder.path("no/folder.csw").c_str()), 1);
}

TEST_F(Deck, RecordingTellsOnceThatTheDiscIsFull) {
    const FullDisc full(TAPE_BUFFER_SIZE / 2);
    const auto record = [this](int pulses) {
        ASSERT_EQ(tape_create(folder.path("saved.csw").c_str()), 0);
        for (; pulses; --pulses, tape_output ^= 1) tape_main(2168);
    };
    // Each pulse takes one byte, so this overruns the buffer and the write fails in the middle of
    // the recording. The next recording closes this one, which must not report the failure again.
    record(3 * TAPE_BUFFER_SIZE);
    EXPECT_STREQ(write_back_message(), "Cannot save tape!") << "while the user is still recording";
    record(100);
    tape_close();
    EXPECT_STREQ(write_back_message(), nullptr);
    // With its header of 32 bytes this still fits in the buffer, so the failure can only show on
    // closing.
    record(TAPE_BUFFER_SIZE - 100);
    tape_close();
    EXPECT_STREQ(write_back_message(), "Cannot save tape!");
}

TEST_F(Deck, CswBeginsAtItsStatedLevel) {
    for (const int high : {0, 1}) {
        // At 35000 Hz a sample lasts 100 T-states. The end of the run of 3 is the first edge that
        // play() sees, so the run of 7 is the first pulse it lists.
        ASSERT_EQ(open(csw(35000, bytes({3, 7, 0}) + le32(0) + "\x09", 1, high)), 0);
        tape_main(300);
        EXPECT_EQ(tape_status, high);
        EXPECT_THAT(play(), Pointwise(NearPulse(), Pulses{700}));
    }
}

TEST_F(Deck, RefusesWhatIsNoTape) {
    const Image refused[] = {
        "text",
        csw(0, "\1"),
        csw(44100, "\1", 2),
        csw(44100, "").substr(0, 26),
        wav(0, 1, 8, "s"),
        wav(44100, 1, 4, "s"),
        "RIFFsizeWAVE" + chunk("data", "s"),
        words({19}) + bytes({0, 1}),
        "ZXTape!\x1A\x02\x01",
        "PZXT" + le32(1 << 24),
        "\x1F\xA6\xDE\xBA\xCC\x13\x7D\x74",
    };
    const std::string good = folder.write("good", tzx(""));
    for (const Image& image : refused) {
        // A good tape is opened before each refusal, to show that a refusal closes it but keeps
        // its path. A result of 1 means an unknown or broken format, and -1 a file that is empty
        // or cannot be read.
        ASSERT_EQ(tape_open(good.c_str()), 0);
        EXPECT_EQ(open(image), 1) << testing::PrintToString(image);
        EXPECT_EQ(tape, nullptr);
        EXPECT_EQ(tape_path.view(), good);
    }
    EXPECT_EQ(open(""), -1);
    EXPECT_EQ(tape_open(folder.path("missing").c_str()), -1);
    EXPECT_EQ(tape_open(folder.path().c_str()), -1);
}

TEST_F(Deck, ReaderSeeksInAndOutOfItsBuffer) {
    const Bytes content = random_bytes(2 * TAPE_BUFFER_SIZE + 3);
    ASSERT_TRUE(tape_file_open(folder.write("bytes", content).c_str()));
    // The positions lie on both sides of the buffer's edges, and some of the four-byte reads cross
    // one.
    for (const int position : {5, TAPE_BUFFER_SIZE, TAPE_BUFFER_SIZE - 1, 0, 2 * TAPE_BUFFER_SIZE - 2, 1}) {
        EXPECT_EQ(tape_seek(position), position);
        EXPECT_EQ(u32(tape_getcccc()), ByteReader(ByteView(content).subspan(position)).le32());
    }
    EXPECT_EQ(tape_skip(-99), 0);
    EXPECT_EQ(tape_skip(i64{1} << 40), std::ssize(content));
    EXPECT_EQ(tape_getc(), -1);
    // Three bytes are left, too few for a four-byte read, which then gives -1 rather than a part.
    tape_skip(-3);
    EXPECT_EQ(tape_getcccc(), -1);
}

TEST_F(Deck, RunawayAndLyingBlocksEndTheTape) {
    // Symbols without pulses take no time, so the player could spend two thousand million of them
    // within one step.
    const Image endless_symbols = le32(0x7FFFFFFF) + bytes({0, 1});
    const std::pair<Image, bool> cases[] = {
        {tzx("\x23" + words({0})), false},
        {tzx("\x24" + words({9999}) + "\x25"), false},
        {tzx(CLOSING_EDGE + "\x23\xFF"), true},
        {tzx("\x77" + le32(-5) + CLOSING_EDGE), true},
        {tzx("\x23" + words({9}) + "\x77" + le32(-5)), true},
        {tzx(tzx_sized(0x19, words({0}) + endless_symbols + endless_symbols + "data")), true},
        {tzx("\x14" + words({1, 1}) + '\0' + words({0}) + le24(0xFFFFFF) + "cut"), true},
        {pzx("PULS" + le32(-8)), true},
        {pzx("PAUS" + le32(4) + '\1'), true},
        {pzx(chunk("DATA", le32(8) + words({0, 0x0202}))), true},
    };
    for (const auto& [image, stays_open] : cases) {
        cue(image);
        tape_main(3500);
        EXPECT_EQ(tape_signal, TAPE_SIGNAL_END) << testing::PrintToString(image);
        EXPECT_EQ(tape_is_playing(), stays_open) << testing::PrintToString(image);
    }
}

TEST_F(Deck, DamagedImagesListAndPlayWithinTheirFile) {
    u32 seed = 0;
    for (const auto& [name, whole] : payload_images())
        for (int round = 0; round < 150; ++round) {
            const Bytes noise = random_bytes(8, ++seed);
            // Odd rounds cut the image to between 1 and 75 bytes, and even ones keep up to 300. Up
            // to four bytes are then changed among the first 90, where the headers are. The seeds
            // are counted up, so a failure can be repeated.
            Image image = whole.substr(0, round % 2 ? 1 + round / 2 : 300);
            for (int i = 0; i < 2 * (round % 5); i += 2)
                image[noise[i] % 90 % image.size()] = char(noise[i + 1]);
            if (open(image)) continue;
            // A line of the catalogue starts with a position in the file, which stoi reads.
            for (const std::string& line : catalog()) ASSERT_LE(std::stoi(line), tape_filesize) << name;
            for (int i = 0; i < 200; ++i) {
                tape_main(70000);
                // Feeding is allowed only after both checks, here as in the traps.
                if (tape_feedable && fasttape_feedable()) fasttape_feed(tape_status, 59);
                if (i % 7 == 0) fasttape_gotonext();
                ASSERT_LE(tape_filetell, tape_filesize) << name;
                ASSERT_GE(std::min({tape_n, i64{tape_datas}, i64{tape_time}, i64{tape_tails}}), 0) << name;
            }
        }
}

} // namespace
