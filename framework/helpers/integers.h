// Small integer arithmetic: midpoints, logarithm, square root and bit reversal.
// All of it also works at compile time, for building tables.
#pragma once

#include <array>
#include <bit>

#include "framework/helpers/types.h"

// The midpoint, rounded towards `to`, so that repeated steps do arrive there.
constexpr int xtoy(int from, int to) {
    return int((i64(from) + to + (from < to)) >> 1);
}

// The index of the highest set bit; there must be one.
constexpr int log2u(u32 value) {
    return int(std::bit_width(value)) - 1;
}

// The square root, rounded down.
constexpr u32 sqrtu(u32 value) {
    if (value < 2) return value;
    for (u32 root = value >> 1;;) {
        const u32 closer = (root + value / root) >> 1;
        if (closer >= root) return root;
        root = closer;
    }
}

// Every byte with its bits in reverse order.
inline constexpr auto rbits = [] {
    std::array<u8, 256> table{};
    for (unsigned i = 1; i < table.size(); ++i) table[i] = u8(table[i >> 1] >> 1 | (i & 1) << 7);
    return table;
}();

constexpr u8 rbit8(u8 value) {
    return rbits[value];
}
constexpr u16 rbit16(u16 value) {
    return u16(rbits[value & 0xFF] << 8 | rbits[value >> 8]);
}
