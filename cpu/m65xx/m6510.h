// The Commodore 64's 6510: its registers, its interrupt lines and the two ways to drive it.
// It runs cycle by cycle against the machine's side of the bus, which m6510_bus.h declares.
#pragma once

#include "cpu/m65xx/m65xx_alu.h"

inline u16 m6510_pc = 0;
inline u8 m6510_a = 0, m6510_x = 0, m6510_y = 0;
inline u8 m6510_s = 0;
inline u8 m6510_p = 0; // N and Z are up to date only between runs and inside m6510_magick

// The request lines. Each device raises and lowers its own; the core lowers the NMI when it takes it.
inline int m6510_irq = 0;
inline constexpr int M6510_IRQ_VICII = 0x01, M6510_IRQ_CIA = 0x02, M6510_IRQ_NMI = 0x80;

inline int m6510_int = 0;   // the lines as latched before the last cycle of the last instruction
inline u16 m6510_start = 0; // where a reset sends the processor
inline int m6510_what = 0;  // cycles that SHA, SHX, SHY or SHS last spent just before its write

// Resets the registers and the memory expansion's state, but not the request lines.
void m6510_reset();

// Runs until `budget` cycles have passed, and returns the status register. It always takes at least one
// step: an instruction, an interrupt entry or, while the REU has the bus, one byte of its transfer.
int m6510_main(int budget);
