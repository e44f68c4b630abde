// The command engine of the V9938 and V9958, which fills, copies, draws lines and searches in video RAM
// while the processor goes on.
#pragma once

#include "machines/msx/vdp.h"

// The high nibble of R#46. Codes 1 to 3 stop as well.
enum class VdpCommand { STOP, TEST = 4, PSET, SRCH, LINE, LMMV, LMMM, LMCM, LMMC, HMMV, HMMM, YMMM, HMMC };

inline VdpCommand vdp_blit_command() {
    return VdpCommand(vdp_table[VDP_CMR] >> NIBBLE_BITS);
}

inline int vdp_blit_sx = 0, vdp_blit_dx = 0; // the source's and the destination's X
inline u32 vdp_blit_nx = 0;                  // dots left in the row or the line
inline int vdp_blit_nz = 0; // LINE: the error term. LMMC and HMMC: nonzero while a byte is awaited

// The units of time that a T-state earns; the display and the sprites leave fewer accesses to the engine.
inline constexpr int VDP_BUDGET_BLANK = 12, VDP_BUDGET_DISPLAY = 11, VDP_BUDGET_SPRITES = 10;
inline int vdp_blit_budget = VDP_BUDGET_BLANK;

// Runs the engine for some of the processor's T-states.
void vdp_blit_main(int time);

// ---- For the ports

void vdp_blit_launch();  // R#46 has been written
void vdp_blit_receive(); // R#44 has been written
void vdp_blit_lmcm();    // S#7 has been read

// Takes up whatever command the registers and the counters above hold.
void vdp_blit_restore();
