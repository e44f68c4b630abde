// What the Spectrum's bus needs from its machine beyond z80_machine.h: the ULA's contention, and the
// hardware that watches the processor itself. Time is counted in T-states.
#pragma once

#include "cpu/z80/z80_machine.h"

inline constexpr u8 TYPE_48K = 0, TYPE_128K = 1, TYPE_PLUS2 = 2, TYPE_PLUS3 = 3;
inline u8 type_id = TYPE_128K; // the model

inline bool z80_xcf_bit = false; // SCF and CCF always take X and Y from A alone, as on NEC's parts
inline u8 Z80_0XED71 = 0x00;     // what OUT (C),0 sends: 0x00 on NMOS parts, 0xFF on CMOS ones

// The bank that the machine maps for stores into the ROM area. The Dandanator takes its flash commands
// and data from it.
inline std::array<u8, 16 * KB> mmu_rom_stores;

// ---- Contention

// Two tables of the T-states that a cycle must wait, by the low 16 bits of ula_clash_z. The first is
// all zeros, and the processor skips the look-up when a page points at it; the machine fills the second.
inline constexpr int ULA_CLASH_SIZE = 64 * KB;
inline std::array<u8, 2 * ULA_CLASH_SIZE> ula_clash;
inline constexpr const u8* ULA_CLASH_NONE = ula_clash.data();
inline constexpr u8* ULA_CLASH_WAITS = ula_clash.data() + ULA_CLASH_SIZE;

// The table of each 16 KB page for memory cycles and for port cycles, and that of the ULA's own port.
using UlaClashPages = std::array<const u8*, Z80_PAGES + 1>;
inline constexpr int ULA_CLASH_OWN_PORT = Z80_PAGES;
inline constexpr UlaClashPages ULA_UNCONTENDED = {ULA_CLASH_NONE, ULA_CLASH_NONE, ULA_CLASH_NONE,
                                                  ULA_CLASH_NONE, ULA_CLASH_NONE};
inline UlaClashPages ula_clash_mreq = ULA_UNCONTENDED, ula_clash_iorq = ULA_UNCONTENDED;

inline u32 ula_clash_z = 0; // the processor adds every cycle to it; the raster sets it once a frame
inline i8 ula_fix_out = 0;  // the devices see a port access this many T-states early
inline int ula_bus3 = 0xFF; // the floating bus of the +2A/+3: what LD A,(nn) last read at 0x4000-0x7FFF

// ---- TR-DOS

inline bool trdos_mapped = false; // its ROM has replaced the machine's

// A jump, call or return has reached 0x3Dxx while it is out: page it in if the machine allows it.
void z80_trdos_enter();

// One of them, or an interrupt, has left the ROM area while it is in: page it out.
void z80_trdos_leave();
