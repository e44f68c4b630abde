// The ULA as time passes: it fetches the screen, paints paper and border, and ends lines and frames.
// Each step of four T-states is one column of eight pixels.
#pragma once

#include "machines/zx/memory.h"
#include "machines/zx/ula.h"

// ---- The time: the line, the step in it, and the T-states that do not yet make a step

inline int ula_count_y = 0, ula_count_x = 0, ula_count_z = 0;

// T-states since the frame's interrupt.
inline int ula_frame_time() {
    return ((ula_count_y - ula_start_y) * ula_limit_x + ula_count_x) * ULA_STEP + ula_count_z;
}

// ---- The display: its column and line, counted from the paper's top left corner

inline int ula_shown_x = 0, ula_shown_y = ULA_PAPER_LINES;

inline constexpr int ULA_ATTRIBUTES = 0x1800;
inline const u8* ula_screen = ram_bank(BANK_SCREEN).data();
inline int ula_bitmap = 0, ula_attrib = ULA_ATTRIBUTES; // where in it the next column is

inline constexpr int ULA_BUS_IDLE = -1;
inline int ula_bus = ULA_BUS_IDLE; // the attribute that the last step fetched

inline u8 ula_v1_cache = 0; // ULA_EAR while that input is low without a tape; latched once a line

// ---- Settings

inline bool ula_snow_disabled = true; // the refresh cycles do not disturb the fetches
inline bool chromatrons = false;      // colours bleed as they do on a television set

// Runs the ULA for some T-states of its own clock.
void video_main(int time);

// Shows another bank from now on.
void ula_screen_select(int bank);

// The byte that the ULA has on the data bus at this very T-state.
u8 z80_recv_ula();

// The Pentagon's border changes in mid-step, so the end of the step just painted takes the new colour.
void ula_border_retouch();
