/*
 * Checks the checksums, the inflater and the deflater against zlib. Samples packed by zlib go
 * through the puff functions, and what the huff functions write goes back through zlib. Hand-made
 * bit patterns and headers cover what zlib would not write itself, and targets of an exact or too
 * small size check the bounds. The puff and huff functions return a length, or -1 for input they
 * refuse or a target that is too small.
 */
#include <gtest/gtest.h>

#define ZLIB_CONST
#include <zlib.h>

#include "framework/archive/checksums.h"
#include "framework/archive/deflate.h"
#include "framework/archive/inflate.h"
#include "framework/helpers/file.h"
#include "tests/support/files.h"
#include "tests/support/samples.h"

namespace {

// Negative window bits tell zlib to use bare deflate data, with neither header nor checksum.
constexpr int RAW = -MAX_WBITS;

// An empty input, a single byte, one long run, bytes that hardly compress, and repeats. The last
// three are longer than 65535 bytes, the most that one stored block can hold.
std::vector<Bytes> samples() {
    return {{}, {7}, Bytes(100000, 0xFF), random_bytes(70000), repetitive_bytes(300000)};
}

void connect(z_stream& stream, Bytes& target, const Bytes& source) {
    stream.next_in = source.data();
    stream.avail_in = uInt(source.size());
    stream.next_out = target.data();
    stream.avail_out = uInt(target.size());
}

Bytes zlib_deflate(const Bytes& source, int window, int level, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, window, 8, strategy);
    // Z_FINISH must end in a single call, so there has to be room even for data that grows when
    // packed.
    Bytes packed(2 * source.size() + 64);
    connect(stream, packed, source);
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::optional<Bytes> zlib_inflate(const Bytes& source, int window, std::size_t room) {
    z_stream stream{};
    inflateInit2(&stream, window);
    // The extra byte keeps the target from being empty when room is 0, and lets output that is too
    // long show itself as total_out > room.
    Bytes plain(room + 1);
    connect(stream, plain, source);
    const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out <= room;
    plain.resize(stream.total_out);
    inflateEnd(&stream);
    return whole ? std::optional(plain) : std::nullopt;
}

std::optional<Bytes> our_inflate(ByteView source, std::size_t room) {
    Bytes plain(room);
    ByteReader stream(source);
    const int length = puff_main(plain, stream);
    if (length < 0) return {};
    plain.resize(length);
    return plain;
}

// Through a file, as an archive's member is inflated. Returns -1 or the pieces' bytes.
i64 stream_inflate(const Bytes& packed, i64 limit, Bytes& plain, std::size_t refuse_after = SIZE_MAX) {
    const File file(std::tmpfile());
    std::fwrite(packed.data(), 1, packed.size(), file.get());
    std::rewind(file.get());
    plain.clear();
    std::size_t pieces = 0;
    return puff_stream(file.get(), std::ssize(packed), limit, [&](ByteView piece) {
        plain.insert(plain.end(), piece.begin(), piece.end());
        // Returning false refuses a piece. With refuse_after at 0 the first piece is already
        // refused, and the whole call is expected to give -1.
        return ++pieces <= refuse_after;
    });
}

} // namespace

TEST(Checksums, AgreeWithZlib) {
    for (const Bytes& sample : samples()) {
        EXPECT_EQ(puff_ccitt32(sample), crc32(0, sample.data(), uInt(sample.size())));
        EXPECT_EQ(puff_adler32(sample), adler32(1, sample.data(), uInt(sample.size())));
    }
}

TEST(Inflate, ReadsStoredFixedAndDynamicBlocksIntoAnExactTarget) {
    for (const Bytes& sample : samples())
        for (const auto& [level, strategy] : {std::pair{0, 0}, {9, Z_FIXED}, {9, 0}, {9, Z_HUFFMAN_ONLY}}) {
            const Bytes packed = zlib_deflate(sample, MAX_WBITS, level, strategy);
            Bytes plain(sample.size());
            EXPECT_EQ(puff_zlib(plain, packed), std::ssize(sample));
            EXPECT_TRUE(plain == sample);
            if (plain.empty()) continue;
            // With one byte less than the content needs, the call must fail rather than return a
            // shortened result.
            plain.pop_back();
            EXPECT_EQ(puff_zlib(plain, packed), -1);
        }
}

TEST(Inflate, StreamsPieceByPieceWithinALimit) {
    for (const Bytes& sample : samples())
        for (const auto& [level, strategy] : {std::pair{0, 0}, {9, Z_FIXED}, {9, 0}}) {
            SCOPED_TRACE(testing::Message() << sample.size() << " bytes at level " << level);
            Bytes packed = zlib_deflate(sample, RAW, level, strategy);
            Bytes plain;
            EXPECT_EQ(stream_inflate(packed, std::ssize(sample), plain), std::ssize(sample));
            EXPECT_TRUE(plain == sample);
            // For the empty sample the limit below would be -1, and no piece would come that could
            // be refused.
            if (sample.size() < 2) continue;
            // It stops at the limit: nothing past it is passed on.
            EXPECT_EQ(stream_inflate(packed, std::ssize(sample) - 1, plain), -1);
            EXPECT_LT(plain.size(), sample.size());
            EXPECT_EQ(stream_inflate(packed, std::ssize(sample), plain, 0), -1);
            packed.pop_back();
            EXPECT_EQ(stream_inflate(packed, std::ssize(sample), plain), -1);
        }
}

TEST(Inflate, JudgesEveryFlippedBitAndEveryCutAsZlibDoes) {
    Bytes sample = repetitive_bytes(700, 3);
    for (u8& byte : sample) byte %= 11;
    for (const auto& [level, strategy] : {std::pair{0, 0}, {9, Z_FIXED}, {9, 0}}) {
        const Bytes packed = zlib_deflate(sample, RAW, level, strategy);
        for (std::size_t bit = 0; bit < 8 * packed.size(); ++bit) {
            Bytes damaged = packed;
            // Shifts after taking the remainder, so bits are numbered from the lowest of each
            // byte, the order in which deflate reads them.
            damaged[bit / 8] ^= 1 << bit % 8;
            // Compares optionals: both readers must refuse the damaged data, or both must give the
            // same bytes. A flipped bit may well leave a valid stream with other content.
            ASSERT_EQ(our_inflate(damaged, 2000), zlib_inflate(damaged, RAW, 2000)) << bit;
        }
        for (std::size_t size = 0; size < packed.size(); ++size)
            ASSERT_FALSE(our_inflate(ByteView(packed).first(size), 2000)) << size;
    }
}

TEST(Inflate, TakesAnIncompleteCodeOnlyWhenItHasOneSymbol) {
    // A dynamic block, bit by bit: a zero and a match of three at distance 1, with two distance symbols.
    const auto block = [](const std::string& distance_lengths, const std::string& distance) {
        // Declares 258 literal and length codes, 2 distance codes and 18 code length entries,
        // which give the symbols 0, 1, 2 and 18 the codes 00, 01, 10 and 11. The third row then
        // gives literal 0 one bit, skips 138 + 117 = 255 symbols, and gives 256 and 257 two bits
        // each. So 0 is a zero, 11 a match of three and 10 the end.
        const std::string bits = "1 01 10000 10000 0111"
                                 "000 000 010 010 000 000 000 000 000 000 000 000 000 000 000 010 000 010"
                                 "01 11 1111111 11 0101011 10 10" +
                                 distance_lengths + "0 11" + distance + "10";
        Bytes packed(32);
        std::size_t count = 0;
        for (const char bit : bits) {
            if (bit == ' ') continue;
            packed[count / 8] |= (bit == '1') << count % 8;
            ++count;
        }
        return our_inflate(packed, 4);
    };
    // Lengths 1 and 0 leave a single distance symbol with the code 0. Lengths 2 and 2, tried last,
    // leave half of the code space unused with two symbols, which is refused.
    EXPECT_EQ(block("01 00", "0"), Bytes(4));
    EXPECT_FALSE(block("01 00", "1")); // the pattern that is left over
    EXPECT_FALSE(block("10 10", "00"));
}

TEST(Inflate, RefusesOtherZlibHeadersAndWrongChecksums) {
    Bytes target(1);
    EXPECT_EQ(puff_zlib(target, from_hex("78DA 0300 00000001")), 0);
    // In turn: a smaller window, a preset dictionary, a header that is no multiple of 31, a wrong
    // checksum, and a checksum one byte short. The first two are multiples of 31, so the header
    // check alone would let them pass.
    for (const char* stream : {"6805 0300 00000001", "7820 0300 00000001", "78DB 0300 00000001",
                               "78DA 0300 00000002", "78DA 0300 000000"})
        EXPECT_EQ(puff_zlib(target, from_hex(stream)), -1) << stream;
}

TEST(Deflate, ZlibReadsWhatWeWrite) {
    for (const Bytes& sample : samples())
        for (const std::size_t spare :
             {16, 20000}) { // random bytes are stored in the one and coded in the other
            Bytes packed(sample.size() + spare);
            const int length = huff_zlib(packed, sample);
            ASSERT_GT(length, 0);
            packed.resize(length);
            EXPECT_TRUE(zlib_inflate(packed, MAX_WBITS, sample.size()) == sample);
        }
}

TEST(Deflate, TakesTheLongestMatchesThatPay) {
    Bytes target(8000);
    // Nothing but the end of a block in the fixed codes.
    EXPECT_EQ(huff_zlib(ByteSpan(target).first(12), {}), 8);
    EXPECT_EQ(Bytes(target.begin(), target.begin() + 8), from_hex("78DA 0300 00000001"));
    // 3 + 8 bits, three matches of 13 and one of 18, and 7 for the end.
    EXPECT_EQ(huff_static(target, Bytes(1000, 'A')), 10);

    const auto size_with_repeat = [&](std::size_t distance) {
        Bytes source(4000, 0);
        for (const std::size_t at : {std::size_t(0), distance})
            std::ranges::copy(from_hex("F1F2F3"), source.begin() + at);
        // The first copy is followed by 1 and the second by 0, so the repeat is exactly three
        // bytes long.
        source[3] = 1;
        return huff_static(target, source);
    };
    // Distances up to 2048 take at most nine extra bits, and 2049 takes ten.
    EXPECT_LT(size_with_repeat(2048), size_with_repeat(2049));
}

TEST(Deflate, FailsWithinATargetThatIsTooSmall) {
    const Bytes noise = random_bytes(70000);
    Bytes target(70010);
    // The noise is stored in two blocks, as one holds at most 65535 bytes, and each adds five
    // bytes: 70000 + 10.
    EXPECT_EQ(huff_main(target, noise), 70010);
    EXPECT_EQ(huff_main(ByteSpan(target).subspan(1), noise), -1);
    for (std::size_t room = 0; room < 12; ++room) {
        Bytes small(room);
        EXPECT_EQ(huff_zlib(small, Bytes(500, 1)), -1);
    }
}
