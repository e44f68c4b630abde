// The fixed-width integers and byte views used throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

using Bytes = std::vector<u8>;
using ByteView = std::span<const u8>;
using ByteSpan = std::span<u8>;

using Pixel = u32; // 0x00RRGGBB

inline constexpr int KB = 1024;
inline constexpr int BYTE_BITS = 8;

// A byte's top bit, and how far it lies above bit 0.
inline constexpr int TOP_BIT = 0x80, TOP_BIT_SHIFT = 7;

// Half a byte: the bits it takes and the mask that keeps it.
inline constexpr int NIBBLE_BITS = 4, NIBBLE = 0x0F;
