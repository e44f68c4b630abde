// What the CPC's bus needs from its machine beyond z80_machine.h: the Plus's register page and the
// interrupt sources. Time is counted in microseconds, the length of a NOP.
#pragma once

#include <utility>

#include "cpu/z80/z80_machine.h"

inline constexpr u8 TYPE_464 = 0, TYPE_664 = 1, TYPE_6128 = 2, TYPE_PLUS = 3;
inline u8 type_id = TYPE_6128; // the model

// What z80_send or z80_recv has just made the processor wait, having called z80_sync for it. Both set it.
inline int z80_loss = 0;

// ---- Memory

// The pages whose writes go to z80_trap. The return addresses of calls and interrupts never do.
inline std::array<u8, Z80_PAGES> mmu_bit;

// Replaces the plain store, right after a z80_sync.
void z80_trap(u16 address, u8 value);

// ---- The Dandanator

// The first half of dandanator_cfg latches its commands, and the second is the copy in force.
inline constexpr int CARD_LATCH_SIZE = 4;
inline constexpr int CARD_FLASH = 0, CARD_SETUP = 1, CARD_ZONE0 = 2, CARD_ZONE1 = 3;
inline constexpr u8 CARD_SELECTS_SETUP = 0x80, CARD_WAITS_FOR_RET = 0x40, CARD_DISCONNECTED = 0x20;

// ---- Interrupts

// The lines of z80_irq, beside Z80_IRQ_NMI.
inline constexpr int Z80_IRQ_RASTER = 0x80, Z80_IRQ_DMA0 = 0x40, Z80_IRQ_DMA1 = 0x20, Z80_IRQ_DMA2 = 0x10;

// Where the last step ran a HALT, or -1. z80_int tells it only while IFF1 is set, and with IFF1 clear PC
// sits on the HALT whether it has run or is about to. The address keeps a PC that the debugger or a
// hook has moved since from being taken for the HALT's.
inline int z80_halted = -1;

// The PlayCity's timer is the only source of these. A halted processor wakes up whatever the
// flip-flops hold, and the handler is to return after the HALT, which z80_int can no longer tell once
// it holds the request.
inline void z80_request_nmi() {
    if (std::exchange(z80_halted, -1) == z80_pc) ++z80_pc;
    z80_irq |= Z80_IRQ_NMI;
    z80_int = Z80_INT_NMI;
}

// 0 when the last instruction left enough of its final microsecond to begin an acknowledge in, else 1.
inline u8 z80_ack = 1;

// The Plus's register page, of which the processor reads the interrupt vector.
inline std::array<u8, 16 * KB> plus_bank;
inline constexpr int PLUS_BANK_IVR = 0x2805;

// The low bits of the raster interrupt's vector while bit 13 of PC is clear.
inline u8 plus_8k_bug = 0;

// A maskable interrupt is being accepted: its vector has been read, and PC is about to be pushed.
void z80_irq_ack();
