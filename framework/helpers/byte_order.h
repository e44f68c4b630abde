// Numbers of two to four bytes in memory. The names count the bytes: "ii" is a little-endian pair and
// "mmmm" a big-endian four. These are for fields at fixed offsets; ByteReader walks unknown lengths.
#pragma once

#include "framework/helpers/types.h"

// All of `bytes`, four at most, as one number.
constexpr u32 get_little_endian(ByteView bytes) {
    u32 value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= u32(bytes[i]) << (BYTE_BITS * i);
    return value;
}

constexpr u32 get_big_endian(ByteView bytes) {
    u32 value = 0;
    for (const u8 next : bytes) value = value << 8 | next;
    return value;
}

// Fills `bytes` with the low bytes of `value`.
constexpr void put_little_endian(ByteSpan bytes, u32 value) {
    for (std::size_t i = 0; i < bytes.size(); ++i, value >>= 8) bytes[i] = u8(value);
}

constexpr void put_big_endian(ByteSpan bytes, u32 value) {
    for (std::size_t i = bytes.size(); i-- > 0; value >>= 8) bytes[i] = u8(value);
}

constexpr u16 mgetii(ByteView bytes, std::size_t offset = 0) {
    return u16(get_little_endian(bytes.subspan(offset, 2)));
}
constexpr u32 mgetiiii(ByteView bytes, std::size_t offset = 0) {
    return get_little_endian(bytes.subspan(offset, 4));
}
constexpr u16 mgetmm(ByteView bytes, std::size_t offset = 0) {
    return u16(get_big_endian(bytes.subspan(offset, 2)));
}
constexpr u32 mgetmmmm(ByteView bytes, std::size_t offset = 0) {
    return get_big_endian(bytes.subspan(offset, 4));
}

constexpr void mputii(ByteSpan bytes, std::size_t offset, u32 value) {
    put_little_endian(bytes.subspan(offset, 2), value);
}
constexpr void mputiiii(ByteSpan bytes, std::size_t offset, u32 value) {
    put_little_endian(bytes.subspan(offset, 4), value);
}
constexpr void mputmm(ByteSpan bytes, std::size_t offset, u32 value) {
    put_big_endian(bytes.subspan(offset, 2), value);
}
constexpr void mputmmmm(ByteSpan bytes, std::size_t offset, u32 value) {
    put_big_endian(bytes.subspan(offset, 4), value);
}
