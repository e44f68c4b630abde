// The Gate Array: its port, the way it reads pixels out of a byte, its own sync pulses
// and the interrupt that it raises every 52 lines. Its pens are in palette.h.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// The pen of each pixel of a byte, from the left. Mode 3 shows the first two pixels of mode 1.
inline constexpr int GATE_BYTE_VALUES = 256;
inline constexpr int GATE_MODE0_PIXELS = 2, GATE_MODE1_PIXELS = 4, GATE_MODE3_PIXELS = 2;
inline constexpr u8 GATE_MODE1_PENS = 0x03;
inline constexpr auto gate_mode0 = [] {
    std::array<std::array<u8, GATE_BYTE_VALUES>, GATE_MODE0_PIXELS> pens{};
    for (int pixel = 0; pixel < GATE_MODE0_PIXELS; ++pixel)
        for (int byte = 0; byte < GATE_BYTE_VALUES; ++byte) {
            const int bits = byte << pixel;
            pens[pixel][byte] = u8((bits >> 7 & 1) | (bits >> 2 & 2) | (bits >> 3 & 4) | (bits << 2 & 8));
        }
    return pens;
}();
inline constexpr auto gate_mode1 = [] {
    std::array<std::array<u8, GATE_BYTE_VALUES>, GATE_MODE1_PIXELS> pens{};
    for (int pixel = 0; pixel < GATE_MODE1_PIXELS; ++pixel)
        for (int byte = 0; byte < GATE_BYTE_VALUES; ++byte)
            pens[pixel][byte] = gate_mode0[0][byte << pixel & 0xFF] & GATE_MODE1_PENS;
    return pens;
}();

// What the next microsecond shows: pixels in the mode of its low bits, unless a higher one is set.
inline u8 gate_status = 0;
inline constexpr u8 GATE_MODE = 0x03;
inline constexpr u8 GATE_SHOWS_BORDER = 0x1C; // copies of the CRTC's three flags
inline constexpr u8 GATE_HSYNC = 0x20, GATE_VSYNC = 0x40;
inline constexpr u8 GATE_BLANKING = GATE_HSYNC | GATE_VSYNC;

// The lines left of its vertical blanking.
inline int gate_count_r3y = 0;
inline constexpr int GATE_VSYNC_LINES = 26;

inline u8 irq_timer = 0; // lines since the last interrupt
inline u8 irq_delay = 0; // 1 or 2 in the two lines after VSYNC begins, at whose end the timer restarts
inline constexpr u8 IRQ_TIMER_LATE = 32; // the bit that an acknowledge clears

// Clears the pens, the timer and the paging registers.
void gate_reset();

// A write with A15 low. Beside the Gate Array it reaches the RAM expansion.
void gate_send(u16 port, u8 value);

// Counts a line.
void gate_irq_step();
