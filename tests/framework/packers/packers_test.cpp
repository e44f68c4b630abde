/*
 * Checks the packers against fixed byte strings, against their own unpackers and against short,
 * cut or damaged input, and SHA-1 against known digests. The packing tests go through convert(),
 * which turns a codec's negative result into an empty optional, so that a failure differs from a
 * result of no bytes. The chunk tests put the same formats behind a stored length, where the
 * global snap_extended decides whether packing is allowed.
 */
#include <gtest/gtest.h>

#include "framework/packers/lzf.h"
#include "framework/packers/rle.h"
#include "framework/packers/sha1.h"
#include "framework/packers/snap_chunk.h"
#include "tests/support/files.h"
#include "tests/support/samples.h"

namespace {

using Codec = int (*)(ByteSpan, ByteView);
// Packer first, unpacker second: the loops over this table take the pairs apart in that order.
constexpr std::pair<Codec, Codec> FORMATS[] = {{bin2rlf, rlf2bin}, {bin2lzf, lzf2bin}};

// `room` is the whole target that the codec gets, so a test can make it too short on purpose. The
// default exceeds the largest sample, 200000 bytes.
std::optional<Bytes> convert(Codec codec, ByteView source, std::size_t room = 256 * KB) {
    Bytes target(room);
    const int length = codec(target, source);
    if (length < 0) return {};
    target.resize(length);
    return target;
}

} // namespace

TEST(Packers, WriteTheStoredFormatsExactly) {
    EXPECT_EQ(convert(bin2rlf, Bytes(300, 0x41)), from_hex("00 00FE41 002C41 00FF2C"));
    EXPECT_EQ(convert(bin2rlf, from_hex("00 020202 03030303")), from_hex("01 00 020202 010303 01FF13"));
    EXPECT_EQ(convert(bin2lzf, {}), from_hex("67 00 F0 E8"));
    EXPECT_EQ(convert(bin2lzf, Bytes{0x41}), from_hex("6F 41 41 F0 E8"));
    EXPECT_EQ(convert(bin2lzf, Bytes(301, 0x41)), from_hex("0F 41 FF E9 2C01 67 6D F0 E8"));
    // The second match repeats the first one's distance, and the end takes the nibble left over.
    EXPECT_EQ(convert(bin2lzf, from_hex("010203 010203 09 0203")),
              from_hex("19 0E 010203 E8 09 67 1A F0 E8"));
}

TEST(Lzf, EachDistanceModeCoversItsRange) {
    // Four bytes recur across a run of zeros. The token of the run leaves a nibble free: a distance that
    // needs one takes it, and the end token then has to bring a nibble byte of its own.
    const std::pair<int, const char*> cases[] = {
        {32, "F0 03 22 67 14 F0 E8"},
        {33, "42 DF 67 14 E8"},
        {256, "42 00 67 14 E8"},
        {257, "62 FF 67 14 E8"},
        {512, "62 00 67 14 E8"},
        {513, "FF E9 FC01 82 FF 67 14 F0 E8"},
        {8704, "F0 E9 FB21 A2 00 67 14 F0 E8"},
        {8705, "C2 DDFF 67 14 E8"},
        {65536, "C2 0000 67 14 E8"},
    };
    // The source is 1 2 3 4, then distance - 4 zeros, then 1 2 3 4 again; for 32 that makes 36
    // bytes. The cases come in pairs around each limit, such as 256 and 257, where the packer has
    // to change to the next mode.
    for (const auto& [distance, ending] : cases) {
        Bytes source(distance + 4);
        for (int i = 0; i < 4; ++i) source[i] = source[distance + i] = u8(1 + i);
        const Bytes packed = convert(bin2lzf, source).value();
        // Both sides pass through byte2hexa(), so the spacing in the table does not matter.
        EXPECT_TRUE(byte2hexa(packed).ends_with(byte2hexa(from_hex(ending))))
            << distance << ": " << byte2hexa(packed);
        EXPECT_TRUE(convert(lzf2bin, packed) == source) << distance;
    }
}

TEST(Packers, RoundTripIntoAnExactTarget) {
    std::vector<Bytes> samples{{}, random_bytes(65535), Bytes(200000, 9), repetitive_bytes(200000)};
    for (std::size_t count = 1; count < 270; ++count) { // across every change in how counts are stored
        samples.push_back(random_bytes(count));
        samples.emplace_back(count, 5);
    }
    for (const auto& [pack, unpack] : FORMATS)
        for (const Bytes& sample : samples) {
            const Bytes packed = convert(pack, sample).value();
            // The target has exactly the size of the sample, so an unpacker that needs spare room
            // fails here.
            ASSERT_TRUE(convert(unpack, packed, sample.size()) == sample) << sample.size();
            // The test for an empty sample must come first: size() - 1 would wrap around to a huge
            // room.
            ASSERT_TRUE(sample.empty() || !convert(unpack, packed, sample.size() - 1)) << sample.size();
        }
}

TEST(Packers, StayWithinShortTargetsAndCutOrDamagedSources) {
    // Long literals, a far distance and a long match make the token with the most extension bytes.
    Bytes sample = random_bytes(600);
    // Bytes 600 to 899 repeat bytes 0 to 299, a match of length 300 at distance 600. push_back()
    // may take an element of its own vector, even when the vector grows.
    for (int i = 0; i < 300; ++i) sample.push_back(sample[i]);
    for (const auto& [pack, unpack] : FORMATS) {
        const Bytes packed = convert(pack, sample).value();
        // Each size below the full one is tried, first as the room for packing, then as the length
        // of a cut source.
        for (std::size_t size = 0; size < packed.size(); ++size) {
            ASSERT_FALSE(convert(pack, sample, size)) << size;
            ASSERT_FALSE(convert(unpack, ByteView(packed).first(size), sample.size())) << size;
            Bytes damaged = packed;
            damaged[size] ^= 0x55;
            // Damage may lead to a refusal or to other bytes, and both pass. Only the undamaged
            // sample as the result would mean that the change went unnoticed.
            ASSERT_NE(convert(unpack, damaged, sample.size()), sample) << size;
        }
    }
}

TEST(Packers, RefuseMalformedData) {
    // The default room is ample for these few bytes, so a refusal is due to the data and not to a
    // short target.
    for (const char* packed : {
             "67 01 F0 E8",                  // a wrong sum
             "47 00 F0 E8",                  // an end in another mode
             "E8 00 67 00 F0 E8",            // no distance to repeat
             "28 00 FF 67 00 E8",            // a distance before the start
             "48 00 FF 67 00 F0 E8",         // a distance that belongs to a shorter mode
             "0F 00 FF E9 FF00 67 00 F0 E8", // a length that belongs in a byte
         })
        EXPECT_FALSE(convert(lzf2bin, from_hex(packed))) << packed;
    EXPECT_FALSE(convert(rlf2bin, from_hex("01 05 01FF05")));
}

TEST(Rle, ReadsTheOldestFormat) {
    const Bytes packed = from_hex("01 020200 030302 04 0505FF");
    // Two equal bytes are followed by the number of further ones: 03 03 02 stands for four. The
    // result has 8 bytes, which makes the room of 7 below one too small.
    EXPECT_EQ(convert(rle2bin, packed), from_hex("01 0202 03030303 04"));
    EXPECT_FALSE(convert(rle2bin, packed, 7));
    EXPECT_FALSE(convert(rle2bin, ByteView(packed).first(packed.size() - 1)));
}

TEST(Chunks, ArePackedOnlyWhenAllowedAndShorter) {
    // Packed, these bytes would take exactly as many, and the reader would take them for raw ones.
    Bytes break_even = random_bytes(311);
    std::fill_n(break_even.begin(), 10, 0);
    // The last case below depends on this equality. If the packer changes, the 311 bytes or their
    // 10 zeros have to be chosen anew.
    ASSERT_EQ(convert(bin2lzf, break_even, break_even.size()).value().size(), break_even.size());

    const struct {
        Bytes data;
        bool extended;
        u32 stored_length;
    } cases[] = {{Bytes(301, 1), true, 10},
                 {Bytes(301, 1), false, 301},
                 {random_bytes(65536), true, 65536},
                 {{}, true, 0},
                 {break_even, true, 311}};
    const TempFolder folder;
    for (const auto& c : cases) {
        // A global that the writer consults, so it has to be set before each chunk is saved.
        snap_extended = c.extended;
        FileWriter writer(folder.path("chunk").c_str());
        ASSERT_TRUE(snap_savechunk(c.data, writer) && writer.close());
        const Bytes file = read_file(folder.path("chunk"));
        ByteReader reader(file);
        // The length comes first in the file. Reading it leaves the reader at the data, where
        // snap_loadchunk() goes on.
        EXPECT_EQ(reader.le32(), c.stored_length);
        Bytes loaded(c.data.size());
        EXPECT_EQ(snap_loadchunk(loaded, reader, c.stored_length, SnapPacking::LZF), 0);
        EXPECT_TRUE(loaded == c.data && reader.at_end());
    }
    FileWriter nowhere(folder.path("absent/chunk").c_str());
    EXPECT_FALSE(snap_savechunk(Bytes(9), nowhere));
}

TEST(Chunks, ReadNoMoreThanTheirLengthAndTheirTargetAllow) {
    const Bytes file = from_hex("00 000741 00FF08 EE EE EE");
    // The first 7 bytes unpack to 8, and three more follow that must stay unread. A target of 9 is
    // not filled and fails, while one of 4 is full after 4 bytes and loads. Length 12 equals its
    // target and so means raw bytes, of which the file has only 10. The last length is one above
    // 256 KB and is refused before anything is read.
    const struct {
        std::size_t size;
        i64 stored_length;
        bool loads;
        std::size_t consumed;
    } cases[] = {{8, 7, true, 7},   {9, 7, false, 7},    {4, 7, true, 4},
                 {8, -1, false, 0}, {12, 12, false, 10}, {512 * KB, 256 * KB + 1, false, 0}};
    for (const auto& c : cases) {
        ByteReader reader(file);
        Bytes target(c.size);
        const int result = snap_loadchunk(target, reader, c.stored_length, SnapPacking::RLF);
        EXPECT_TRUE(c.loads ? result == 0 : result < 0) << c.size << " " << c.stored_length;
        EXPECT_EQ(reader.tell(), c.consumed);
    }
}

TEST(Sha1, MatchesThePublishedVectors) {
    // With its end mark and 8-byte length, a message of 55 bytes just fills one block of 64. The
    // message of 56 letters needs a second block, and the million letters need many.
    const std::pair<std::string, Sha1Digest> cases[] = {
        {"", {0xDA39A3EE, 0x5E6B4B0D, 0x3255BFEF, 0x95601890, 0xAFD80709}},
        {"abc", {0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D}},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         {0x84983E44, 0x1C3BD26E, 0xBAAE4AA1, 0xF95129E5, 0xE54670F1}},
        {std::string(55, 'a'), {0xC1C8BBDC, 0x22796E28, 0xC0E15163, 0xD20899B6, 0x5621D65A}},
        {std::string(1000000, 'a'), {0x34AA973C, 0xD4C4DAA4, 0xF61EEB2B, 0xDBAD2731, 0x6534016F}},
    };
    for (const auto& [message, digest] : cases)
        EXPECT_EQ(sha1_digest(as_bytes(message)), digest) << message.size();
}
