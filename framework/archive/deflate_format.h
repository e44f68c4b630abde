// The constants and tables of RFC 1950 and RFC 1951 that the encoder and the decoder share.
// Nothing outside this folder needs them.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// A block starts with one bit that marks the last one, and two for its type.
enum DeflateBlockType { BLOCK_STORED, BLOCK_FIXED, BLOCK_DYNAMIC };
inline constexpr int BLOCK_TYPE_BITS = 2;

inline constexpr int MAX_CODE_BITS = 15;
inline constexpr int LITERAL_SYMBOLS = 288; // literals, the end of the block, and lengths
inline constexpr int DISTANCE_SYMBOLS = 32;
inline constexpr int END_OF_BLOCK = 256;
inline constexpr int FIRST_LENGTH_SYMBOL = 257;

inline constexpr u8 ZLIB_DEFLATE_32K = 0x78;
inline constexpr std::size_t ZLIB_HEADER_SIZE = 2;
inline constexpr std::size_t ZLIB_TRAILER_SIZE = 4;

// A length or distance symbol stands for `base` plus the number in the extra bits that follow it.
struct SymbolRange {
    int base;
    int extra_bits;
};

// Ranges that adjoin from `base` on, `group` of each width; those without extra bits are twice as many.
template <int Count>
constexpr std::array<SymbolRange, Count> symbol_ranges(int base, int group) {
    std::array<SymbolRange, Count> ranges{};
    for (int i = 0; i < Count; ++i) {
        ranges[i] = {base, i < group ? 0 : i / group - 1};
        base += 1 << ranges[i].extra_bits;
    }
    return ranges;
}

inline constexpr int SHORTEST_MATCH = 3;
inline constexpr int LONGEST_MATCH = 258;
inline constexpr int LENGTH_RANGES = 29, LENGTH_GROUP = 4;
inline constexpr int SHORTEST_DISTANCE = 1, DISTANCE_RANGES = 30, DISTANCE_GROUP = 2;

inline constexpr auto puff_len_k = [] {
    auto ranges = symbol_ranges<LENGTH_RANGES>(SHORTEST_MATCH, LENGTH_GROUP);
    ranges.back() = {LONGEST_MATCH, 0};
    return ranges;
}();
inline constexpr auto puff_off_k = symbol_ranges<DISTANCE_RANGES>(SHORTEST_DISTANCE, DISTANCE_GROUP);

// The code lengths of a block in the fixed codes.
inline constexpr auto FIXED_LITERAL_BITS = [] {
    std::array<u8, LITERAL_SYMBOLS> bits{};
    for (int i = 0; i < LITERAL_SYMBOLS; ++i) bits[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    return bits;
}();
inline constexpr auto FIXED_DISTANCE_BITS = [] {
    std::array<u8, DISTANCE_SYMBOLS> bits{};
    bits.fill(5);
    return bits;
}();
