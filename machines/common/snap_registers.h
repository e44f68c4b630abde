// The Z80's registers in the header of a snapshot: each format is a table that tells where every
// pair lies.
#pragma once

#include <span>

#include "cpu/z80/z80.h"

// The high register follows the low one unless it has its own offset.
struct SnapRegister {
    u16* pair;
    std::size_t low;
    std::size_t high = low + 1;
};
using SnapRegisters = std::span<const SnapRegister>;

inline constexpr u8 SNAP_INTERRUPT_MODE = 0x03; // the bits that count

inline bool snap_has(ByteView header, std::size_t offset) {
    return offset < header.size();
}

// A register that a short header does not reach keeps its value.
inline void snap_get_registers(ByteView header, SnapRegisters layout) {
    for (const SnapRegister& field : layout) {
        if (snap_has(header, field.low)) z80_low(*field.pair) = header[field.low];
        if (snap_has(header, field.high)) z80_high(*field.pair) = header[field.high];
    }
}

inline void snap_put_registers(ByteSpan header, SnapRegisters layout) {
    for (const SnapRegister& field : layout) {
        header[field.low] = z80_low(*field.pair);
        header[field.high] = z80_high(*field.pair);
    }
}
