// The deflate decoder, for stored, fixed and dynamic blocks: from memory to memory, or from a file piece
// by piece.
#include "framework/archive/inflate.h"

#include <cstring>

#include "framework/archive/checksums.h"
#include "framework/archive/deflate_format.h"
#include "framework/helpers/bounded_output.h"
#include "framework/helpers/stream.h"

namespace {

// The order in which a dynamic block lists the lengths of its code-length code.
constexpr std::array<u8, 19> puff_cnt_k{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
enum { REPEAT_LAST_LENGTH = 16, FEW_ZERO_LENGTHS, MANY_ZERO_LENGTHS };
// Each of those three: its shortest run, and the bits that add to it.
constexpr int REPEAT_SHORTEST = 3, REPEAT_BITS = 2;
constexpr int FEW_ZEROS_SHORTEST = 3, FEW_ZEROS_BITS = 3;
constexpr int MANY_ZEROS_SHORTEST = 11, MANY_ZEROS_BITS = 7;

// The fields in front of a dynamic block's lengths.
constexpr int SYMBOL_COUNT_BITS = 5;                                    // of each of the two codes
constexpr int LISTED_BITS = 4, FEWEST_LISTED = 4, CODE_LENGTH_BITS = 3; // of the code-length code

constexpr u16 ZLIB_PRESET_DICTIONARY = 0x20;
constexpr u16 ZLIB_HEADER_DIVISOR = 31;

constexpr std::size_t WINDOW_SIZE = 32 * KB; // the farthest that a copy reaches back
constexpr std::size_t PIECE_SIZE = 64 * KB;  // read or passed on at a time: more than a stored block holds

// The packed bytes that follow a file's position, read a piece at a time. Like a ByteReader, it gives zeros
// past their end and remembers that it did.
class FileInput {
public:
    FileInput(std::FILE* file, i64 size) : file(file), unread(std::max<i64>(size, 0)), buffer(PIECE_SIZE) {}

    bool ok() const { return !overrun; }

    // At most a piece.
    ByteView take(std::size_t count) {
        if (piece.remaining() < count) refill();
        const ByteView bytes = piece.take(count);
        overrun |= !piece.ok();
        return bytes;
    }
    u8 byte() {
        const ByteView bytes = take(1);
        return bytes.empty() ? 0 : bytes[0];
    }
    u16 le16() {
        const ByteView bytes = take(2);
        return bytes.size() == 2 ? u16(get_little_endian(bytes)) : 0;
    }

private:
    // What is left of the piece moves to the front, and the rest of the buffer is read after it.
    void refill() {
        const std::size_t kept = piece.remaining();
        if (kept > 0) std::memmove(buffer.data(), piece.rest().data(), kept);
        const ByteSpan room = ByteSpan(buffer).subspan(kept, std::min<u64>(unread, buffer.size() - kept));
        const std::size_t read = fread1(room, file);
        unread = read == room.size() ? unread - i64(read) : 0;
        piece = ByteReader(ByteView(buffer).first(kept + read));
    }

    std::FILE* file;
    i64 unread;
    Bytes buffer;
    ByteReader piece;
    bool overrun = false;
};

// Output too large to be held: the bytes are passed on a piece at a time, and only the window that copies
// reach back into stays behind. Going past the limit fails, as a BoundedOutput that is full does.
class PieceOutput {
public:
    PieceOutput(i64 limit, const InflateSink& sink)
        : buffer(WINDOW_SIZE + PIECE_SIZE), limit(limit), sink(sink) {}

    bool ok() const { return !failed; }

    void byte(u32 value) {
        for (u8& place : claim(1)) place = u8(value);
    }
    void write(ByteView bytes) {
        const ByteSpan place = claim(bytes.size());
        std::copy_n(bytes.begin(), place.size(), place.begin());
    }
    void repeat(std::size_t distance, std::size_t count) {
        failed |= distance == 0 || distance > length;
        const ByteSpan place = claim(count);
        std::size_t from = length - place.size() - distance;
        for (u8& copy : place) copy = buffer[from++];
    }

    // Passes on what is still held. Returns the bytes passed on in all, or -1.
    i64 finish() {
        if (!failed) pass_on(length);
        return failed ? -1 : passed;
    }

private:
    ByteSpan claim(std::size_t count) {
        failed |= passed + i64(length + count) > limit;
        if (!failed && length + count > buffer.size()) pass_on(length - WINDOW_SIZE);
        if (failed) return {};
        length += count;
        return ByteSpan(buffer).subspan(length - count, count);
    }

    // The oldest `count` bytes.
    void pass_on(std::size_t count) {
        failed |= !sink(ByteView(buffer).first(count));
        passed += i64(count);
        length -= count;
        std::memmove(buffer.data(), buffer.data() + count, length);
    }

    Bytes buffer;
    std::size_t length = 0; // of the buffer, in use
    i64 passed = 0;
    i64 limit;
    const InflateSink& sink;
    bool failed = false;
};

// Takes a byte only when it needs one, so the source always stands right after the bits read.
template <typename Source>
struct BitInput {
    Source& source;
    u32 word = 0;
    int bits = 0;
};

// Past the end of the source the bits are zeros, and the source remembers it.
int puff_recv(auto& input, int count) {
    for (; input.bits < count; input.bits += 8) input.word |= u32(input.source.byte()) << input.bits;
    const u32 value = input.word & ((1U << count) - 1);
    input.word >>= count;
    input.bits -= count;
    return int(value);
}

// A canonical Huffman code.
struct Code {
    std::array<int, MAX_CODE_BITS + 1> counts{}; // how many codes each length has
    std::array<u16, LITERAL_SYMBOLS> symbols{};  // in the order of their codes
    int size = 0;
    int spare = 1; // unused bit patterns: 0 in a complete code, negative in an over-subscribed one

    bool is_usable() const { return spare == 0 || size <= 1; }
};

constexpr Code puff_tables(ByteView lengths) {
    Code code;
    for (const u8 length : lengths) ++code.counts[length];
    std::array<int, MAX_CODE_BITS + 1> next_index{};
    for (int length = 1; length <= MAX_CODE_BITS; ++length) {
        next_index[length] = code.size;
        code.size += code.counts[length];
        code.spare = 2 * code.spare - code.counts[length];
    }
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
        if (lengths[symbol]) code.symbols[next_index[lengths[symbol]]++] = u16(symbol);
    return code;
}

constexpr Code FIXED_LITERALS = puff_tables(FIXED_LITERAL_BITS);
constexpr Code FIXED_DISTANCES = puff_tables(FIXED_DISTANCE_BITS);

// The next symbol, or -1 when no code matches or the source has run out.
int puff_decode(auto& input, const Code& code) {
    int shorter_codes = 0;
    int rank = 0; // of the bits so far, among the patterns that no shorter code has claimed
    for (int length = 1; length <= MAX_CODE_BITS; ++length) {
        rank = 2 * rank + puff_recv(input, 1);
        if (rank < code.counts[length]) return input.source.ok() ? code.symbols[shorter_codes + rank] : -1;
        rank -= code.counts[length];
        shorter_codes += code.counts[length];
    }
    return -1;
}

// The length or distance that a symbol and its extra bits stand for; 0 for an invalid symbol.
int read_ranged(auto& input, std::span<const SymbolRange> ranges, int index) {
    if (index < 0 || index >= std::ssize(ranges)) return 0;
    return ranges[index].base + puff_recv(input, ranges[index].extra_bits);
}

bool inflate_symbols(auto& output, auto& input, const Code& literals, const Code& distances) {
    while (output.ok()) {
        const int symbol = puff_decode(input, literals);
        if (symbol == END_OF_BLOCK) return true;
        if (symbol >= 0 && symbol < END_OF_BLOCK) {
            output.byte(symbol);
            continue;
        }
        const int length = read_ranged(input, puff_len_k, symbol - FIRST_LENGTH_SYMBOL);
        if (length == 0) return false;
        output.repeat(read_ranged(input, puff_off_k, puff_decode(input, distances)), length);
    }
    return false;
}

bool inflate_stored(auto& output, auto& input) {
    puff_recv(input, input.bits);
    const u16 length = input.source.le16();
    if (input.source.le16() != u16(~length)) return false;
    output.write(input.source.take(length));
    return input.source.ok() && output.ok();
}

bool read_code_lengths(ByteSpan lengths, auto& input) {
    std::array<u8, puff_cnt_k.size()> header{};
    const int listed = FEWEST_LISTED + puff_recv(input, LISTED_BITS);
    for (int i = 0; i < listed; ++i) header[puff_cnt_k[i]] = u8(puff_recv(input, CODE_LENGTH_BITS));
    const Code code = puff_tables(header);
    if (code.spare != 0) return false;

    BoundedOutput output(lengths);
    while (output.ok() && output.room() > 0) {
        switch (const int symbol = puff_decode(input, code)) {
        case -1: return false;
        case REPEAT_LAST_LENGTH: output.repeat(1, REPEAT_SHORTEST + puff_recv(input, REPEAT_BITS)); break;
        case FEW_ZERO_LENGTHS: output.fill(0, FEW_ZEROS_SHORTEST + puff_recv(input, FEW_ZEROS_BITS)); break;
        case MANY_ZERO_LENGTHS:
            output.fill(0, MANY_ZEROS_SHORTEST + puff_recv(input, MANY_ZEROS_BITS));
            break;
        default: output.byte(symbol);
        }
    }
    return output.ok();
}

bool inflate_dynamic(auto& output, auto& input) {
    const std::size_t literal_count = FIRST_LENGTH_SYMBOL + puff_recv(input, SYMBOL_COUNT_BITS);
    const std::size_t distance_count = 1 + puff_recv(input, SYMBOL_COUNT_BITS);
    if (literal_count > FIRST_LENGTH_SYMBOL + puff_len_k.size() || distance_count > puff_off_k.size())
        return false;

    std::array<u8, LITERAL_SYMBOLS + DISTANCE_SYMBOLS> storage{};
    const ByteSpan lengths = std::span(storage).first(literal_count + distance_count);
    if (!read_code_lengths(lengths, input)) return false;
    const Code literals = puff_tables(lengths.first(literal_count));
    const Code distances = puff_tables(lengths.last(distance_count));
    return literals.is_usable() && distances.is_usable() &&
           inflate_symbols(output, input, literals, distances);
}

bool inflate_block(auto& output, auto& input) {
    switch (puff_recv(input, BLOCK_TYPE_BITS)) {
    case BLOCK_STORED: return inflate_stored(output, input);
    case BLOCK_FIXED: return inflate_symbols(output, input, FIXED_LITERALS, FIXED_DISTANCES);
    case BLOCK_DYNAMIC: return inflate_dynamic(output, input);
    default: return false;
    }
}

bool inflate_blocks(auto& output, auto& input) {
    for (bool last = false; !last;) {
        last = puff_recv(input, 1);
        if (!inflate_block(output, input)) return false;
    }
    return true;
}

} // namespace

int puff_main(ByteSpan target, ByteReader& source) {
    BoundedOutput output(target);
    BitInput<ByteReader> input{source};
    return inflate_blocks(output, input) ? output.result() : -1;
}

i64 puff_stream(std::FILE* source, i64 size, i64 limit, const InflateSink& sink) {
    FileInput packed(source, size);
    BitInput<FileInput> input{packed};
    PieceOutput output(limit, sink);
    return inflate_blocks(output, input) ? output.finish() : -1;
}

int puff_zlib(ByteSpan target, ByteView source) {
    ByteReader stream(source);
    const u16 header = stream.be16();
    if (header >> 8 != ZLIB_DEFLATE_32K || header & ZLIB_PRESET_DICTIONARY ||
        header % ZLIB_HEADER_DIVISOR != 0)
        return -1;
    const int length = puff_main(target, stream);
    return length >= 0 && stream.be32() == puff_adler32(target.first(length)) && stream.ok() ? length : -1;
}
