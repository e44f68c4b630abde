// The models and what follows from them: the length of a line and of a frame, the interrupt, and the
// wait states with which the ULA keeps the processor away from the screen's memory.
#pragma once

#include "cpu/z80/machine_zx.h"

// ---- The model: type_id, and these variants

inline bool ula_pentagon = false; // the Pentagon's timings, on top of any model
inline bool ula_sixteen = false;  // the 48K has only 16 KB

inline bool ula_is_16k() {
    return type_id == TYPE_48K && ula_sixteen;
}

// ---- Port FE

inline u8 ula_v1 = 0; // the last value written
inline constexpr u8 ULA_BORDER = 0x07, ULA_MIC = 0x08, ULA_SPEAKER = 0x10;
inline constexpr u8 ULA_EAR = 0x40; // when read

// The output bits that leak into the EAR input of a 48K depend on the issue of its board.
inline constexpr u8 ULA_ISSUE_3 = ULA_SPEAKER, ULA_ISSUE_2 = ULA_SPEAKER | ULA_MIC;
inline u8 ula_v1_issue = ULA_ISSUE_3;

// ---- Timing, in steps of four T-states and in lines

inline constexpr int ULA_STEP = 4;
inline constexpr int ULA_PAPER_COLUMNS = 32, ULA_PAPER_LINES = 192;

inline int ula_limit_x = 56;                   // steps in a line
inline int ula_start_x = 38;                   // the display column at which the beam flies back
inline int ula_start_y = 0, ula_limit_y = 312; // a frame's first line, and the one after its last
inline int ula_fix_chr = 0;                    // the display column at which a frame starts
inline int ula_irq_0_x = 8;                    // steps for which the interrupt is requested

// Derives the timing and the wait states from the model. The memory map must follow: call mmu_update.
void ula_update();

// Clears the port latches and ULAplus, and brings the colours, the timing and the map in line.
void ula_reset();
