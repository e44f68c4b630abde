// The deflate encoder: greedy matches in the fixed codes, or stored blocks.
#include "framework/archive/deflate.h"

#include "framework/archive/checksums.h"
#include "framework/archive/deflate_format.h"
#include "framework/helpers/bounded_output.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/integers.h"
#include "framework/helpers/match_chains.h"

namespace {

constexpr int WINDOW = 32 * KB;
constexpr int MAX_CANDIDATES = 1024;
constexpr int FAR_DISTANCE = 2048;     // beyond it the shortest match costs more than its literals
constexpr std::size_t ROOM_MARGIN = 6; // enough for any one symbol and for the end of the block
constexpr std::size_t LONGEST_STORED_BLOCK = 0xFFFF;
constexpr u8 ZLIB_BEST_COMPRESSION = 0xDA;
constexpr int HASH_SECOND = 17, HASH_THIRD = 239; // weights of the bytes that follow the first
constexpr std::size_t LITERAL_BYTES_MAX = 2;      // that a fixed code can span

// Some bits in the order they are sent, the lowest first.
struct Bits {
    int count;
    u32 value;
};

// The canonical code of each symbol. Codes alone go out highest bit first, so they are kept reversed.
template <std::size_t Symbols>
constexpr std::array<Bits, Symbols> huff_tables(const std::array<u8, Symbols>& lengths) {
    std::array<Bits, Symbols> codes{};
    u32 code = 0;
    for (int length = 1; length <= MAX_CODE_BITS; ++length, code *= 2)
        for (std::size_t symbol = 0; symbol < Symbols; ++symbol)
            if (lengths[symbol] == length)
                codes[symbol] = {length, u32(rbit16(u16(code++))) >> (16 - length)};
    return codes;
}

constexpr auto LITERAL_CODES = huff_tables(FIXED_LITERAL_BITS);
constexpr auto DISTANCE_CODES = huff_tables(FIXED_DISTANCE_BITS);

struct BitOutput {
    BoundedOutput bytes;
    u32 word = 0;
    int bits = 0;
};

void huff_send(BitOutput& output, Bits bits) {
    output.word |= bits.value << output.bits;
    for (output.bits += bits.count; output.bits >= 8; output.bits -= 8) {
        output.bytes.byte(output.word);
        output.word >>= 8;
    }
}

// A length or a distance: the code of its range, then its place in that range.
void send_ranged(BitOutput& output, std::span<const SymbolRange> ranges, std::span<const Bits> codes,
                 int value) {
    const auto range = std::ranges::upper_bound(ranges, value, {}, &SymbolRange::base) - 1;
    huff_send(output, codes[range - ranges.begin()]);
    huff_send(output, {range->extra_bits, u32(value - range->base)});
}

int hash_triple(ByteView bytes) {
    return bytes[0] + HASH_SECOND * bytes[1] + HASH_THIRD * bytes[2];
}
using Chains = MatchChains<WINDOW, SHORTEST_MATCH, hash_triple>;

// The nearest of the longest matches.
LzMatch find_match(Chains& chains, int position, int longest) {
    LzMatch best;
    chains.search(position, MAX_CANDIDATES, [&](int distance) {
        if (!chains.repeats(position + best.length, distance)) return true;
        const int length = chains.match_length(position, distance, longest);
        if (length > best.length) best = {length, distance};
        return best.length < longest;
    });
    return best;
}

} // namespace

int huff_static(ByteSpan target, ByteView source) {
    BitOutput output{BoundedOutput(target)};
    huff_send(output, {1, true}); // the last block
    huff_send(output, {BLOCK_TYPE_BITS, BLOCK_FIXED});

    Chains chains(source);
    int position = 0;
    while (chains.can_match(position) && output.bytes.room() >= ROOM_MARGIN) {
        const LzMatch match =
            find_match(chains, position, std::min(LONGEST_MATCH, int(source.size()) - position));
        if (match.length >= SHORTEST_MATCH + (match.distance > FAR_DISTANCE)) {
            send_ranged(output, puff_len_k, std::span(LITERAL_CODES).subspan(FIRST_LENGTH_SYMBOL),
                        match.length);
            send_ranged(output, puff_off_k, DISTANCE_CODES, match.distance);
            position += match.length;
        } else {
            huff_send(output, LITERAL_CODES[source[position++]]);
        }
    }

    const ByteView rest = source.subspan(position);
    if (output.bytes.room() < LITERAL_BYTES_MAX * rest.size() + ROOM_MARGIN) return -1;
    for (const u8 literal : rest) huff_send(output, LITERAL_CODES[literal]);
    huff_send(output, LITERAL_CODES[END_OF_BLOCK]);
    huff_send(output, {7, 0}); // pushes out the last byte
    return output.bytes.result();
}

int huff_stored(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    do {
        const ByteView block = source.first(std::min(source.size(), LONGEST_STORED_BLOCK));
        source = source.subspan(block.size());
        output.byte(BLOCK_STORED << 1 | source.empty());
        output.le16(u32(block.size()));
        output.le16(u32(~block.size()));
        output.write(block);
    } while (!source.empty());
    return output.result();
}

int huff_main(ByteSpan target, ByteView source) {
    const int length = huff_static(target, source);
    return length >= 0 ? length : huff_stored(target, source);
}

int huff_zlib(ByteSpan target, ByteView source) {
    constexpr std::size_t WRAPPING = ZLIB_HEADER_SIZE + ZLIB_TRAILER_SIZE;
    if (target.size() <= WRAPPING) return -1;
    target[0] = ZLIB_DEFLATE_32K;
    target[1] = ZLIB_BEST_COMPRESSION;
    const int length = huff_main(target.subspan(ZLIB_HEADER_SIZE, target.size() - WRAPPING), source);
    if (length < 0) return -1;
    mputmmmm(target, ZLIB_HEADER_SIZE + length, puff_adler32(source));
    return length + int(WRAPPING);
}
