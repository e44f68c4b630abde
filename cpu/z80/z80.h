// The Z80: its registers, which everybody reads and writes directly, and its two entry points.
// What it needs in return is in z80_machine.h and in the machine_*.h of the bus it is built with.
#pragma once

#include <bit>

#include "framework/helpers/types.h"

// The bits of F. X and Y are the undocumented ones, most often copies of bits 3 and 5 of a result.
inline constexpr u8 Z80_FLAG_S = 0x80, Z80_FLAG_Z = 0x40, Z80_FLAG_Y = 0x20, Z80_FLAG_H = 0x10;
inline constexpr u8 Z80_FLAG_X = 0x08, Z80_FLAG_V = 0x04, Z80_FLAG_N = 0x02, Z80_FLAG_C = 0x01;

// The first register of a pair's name is its high byte.
inline u16 z80_af = 0, z80_bc = 0, z80_de = 0, z80_hl = 0;
inline u16 z80_af2 = 0, z80_bc2 = 0, z80_de2 = 0, z80_hl2 = 0;
inline u16 z80_ix = 0, z80_iy = 0, z80_sp = 0;
inline u16 z80_pc = 0;  // stays on the opcode during a HALT
inline u16 z80_ir = 0;  // R is up to date between slices and in a slice's last z80_sync
inline u16 z80_wz = 0;  // MEMPTR, the internal address latch
inline u8 z80_imd = 0;  // interrupt mode 0, 1 or 2
inline u8 z80_r7 = 0;   // R during the port read of IN r,(C), where z80_recv may change it
inline u8 z80_xcf = 0;  // Q: 1 when the last instruction wrote F
inline int z80_irq = 0; // the machine's request lines: any bit asks for an interrupt

// IFF1 is the low byte and IFF2 the high one, each 0 or 1.
inline u16 z80_iff = 0;
inline constexpr u16 Z80_IFF_ENABLED = 0x0101;

// Whether the next step may accept a request.
inline int z80_int = 0;
inline constexpr int Z80_INT_NONE = 0, Z80_INT_MASKABLE = 1;
inline constexpr int Z80_INT_HALTED = 2; // in a HALT that an interrupt can end
inline constexpr int Z80_INT_NMI = -1;   // set by the machine, together with Z80_IRQ_NMI in z80_irq
inline constexpr int Z80_IRQ_NMI = 0x01;

// The halves of a pair, to read or to assign.
inline u8& z80_low(u16& pair) {
    return reinterpret_cast<u8*>(&pair)[std::endian::native == std::endian::big];
}
inline u8& z80_high(u16& pair) {
    return reinterpret_cast<u8*>(&pair)[std::endian::native == std::endian::little];
}

// clang-format off
inline u8& z80_a() { return z80_high(z80_af); }
inline u8& z80_f() { return z80_low(z80_af); }
inline u8& z80_b() { return z80_high(z80_bc); }
inline u8& z80_c() { return z80_low(z80_bc); }
inline u8& z80_d() { return z80_high(z80_de); }
inline u8& z80_e() { return z80_low(z80_de); }
inline u8& z80_h() { return z80_high(z80_hl); }
inline u8& z80_l() { return z80_low(z80_hl); }
// clang-format on

// Resets the control registers and whatever listens to the bus; AF to HL and their alternates stay.
void z80_reset();

// Runs whole steps, at least one, until `count` units of the bus's time have passed or the debugger
// stops it, then calls z80_sync. A step is an instruction, a lone prefix or an interrupt acknowledge.
void z80_main(int count);
