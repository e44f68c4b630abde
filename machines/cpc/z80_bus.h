// The CPC's bus: the Gate Array lets a cycle begin only on a whole microsecond, so each one costs a
// microsecond and internal T-states cost what they overrun it by. The compiler does that arithmetic.
#pragma once

#include "cpu/z80/machine_cpc.h"
#include "cpu/z80/opcodes.h"
#include "cpu/z80/slice.h"
#include "devices/dandanator/card.h"

inline constexpr bool BUS_HAS_NMI = true;
inline constexpr bool BUS_IDLES_IN_HALT = false;

inline constexpr int CPC_T_STATES_PER_NOP = 4;

inline void bus_publish(const Slice&) {}
inline void bus_resume(Slice&) {}

// ---- Cycles

// The lengths of a memory read or write and of a port's cycle, in T-states.
inline constexpr int CPC_MEMORY_T_STATES = 3, CPC_PORT_T_STATES = 4;

// The acknowledge has two wait states of its own, which fit into that much slack.
inline constexpr int CPC_ACKNOWLEDGE_WAITS = 2;

inline void leave_slack(Slice& slice, int slack) {
    const bool late = slack < CPC_ACKNOWLEDGE_WAITS;
    if (late != (slice.slack < CPC_ACKNOWLEDGE_WAITS)) z80_ack = late;
    slice.slack = slack;
}

inline void aligned_cycle(Slice& slice, int t_states) {
    ++slice.clock;
    leave_slack(slice, CPC_T_STATES_PER_NOP - t_states);
}

inline void bus_fetch_cycle(Slice& slice, u16) {
    ++slice.clock;
    slice.slack = 0;
    z80_ack = 1;
    z80_halted = -1; // until the opcode turns out to be a HALT
}

inline void bus_read_cycle(Slice& slice, u16) {
    aligned_cycle(slice, CPC_MEMORY_T_STATES);
}

template <int T_STATES>
void bus_idle(Slice& slice, u16) {
    const int nops = (T_STATES - slice.slack + CPC_T_STATES_PER_NOP - 1) / CPC_T_STATES_PER_NOP;
    slice.clock += nops;
    leave_slack(slice, slice.slack + nops * CPC_T_STATES_PER_NOP - T_STATES);
}

inline void bus_lengthen_read(Slice& slice, u16 address) {
    bus_idle<1>(slice, address);
}

inline u8 bus_read(Slice& slice, u16 address) {
    bus_read_cycle(slice, address);
    return z80_peek(address);
}

template <Store KIND>
void bus_write(Slice& slice, u16 address, u8 value) {
    aligned_cycle(slice, CPC_MEMORY_T_STATES);
    if (KIND != Store::RETURN && mmu_bit[address >> Z80_PAGE_BITS]) [[unlikely]] {
        // The stores of EX (SP),HL are seen in its last two microseconds.
        synchronise(slice, KIND == Store::EXCHANGE ? 1 : 0);
        call_hook<z80_trap>(slice, address, value);
    } else {
        z80_poke(address, value);
    }
}

// The devices see the access as its last microsecond begins, or else at the end of the instruction.
template <Port KIND>
void bus_begin_port(Slice& slice, u16) {
    constexpr bool EARLY = KIND == Port::IMMEDIATE || KIND == Port::OUT_C;
    if constexpr (KIND == Port::OUT_C || KIND == Port::IN_C) ++slice.clock; // they miss their turn
    aligned_cycle(slice, CPC_PORT_T_STATES);
    synchronise(slice, EARLY ? -1 : KIND == Port::BLOCK_IN ? 1 : 0);
}

inline void bus_end_port(Slice& slice, u16) {
    slice.deadline -= z80_loss;
}

inline bool bus_is_sound_port(u16 port) {
    constexpr u16 A11 = 0x0800, A8 = 0x0100; // both low: the PPI's ports A and C, which drive the PSG
    return !(port & (A11 | A8));
}

// One microsecond, where aligning its five T-states would make two.
inline void bus_repeat_output(Slice& slice) {
    ++slice.clock;
}

inline void bus_acknowledge_cycle(Slice& slice) {
    z80_halted = -1;
    slice.clock += CPC_ACKNOWLEDGE_WAITS + z80_ack;
    slice.slack = 0;
}

// Only the Plus drives the bus, with a code for the source in the low bits.
inline u8 bus_interrupt_vector(const Slice& slice) {
    constexpr u8 BASE_BITS = 0xF8, FROM_DMA2 = 0, FROM_DMA1 = 2, FROM_DMA0 = 4, FROM_RASTER = 6;
    constexpr u16 A13 = 0x2000;
    if (type_id < TYPE_PLUS) return BUS_UNDRIVEN;
    const u8 base = plus_bank[PLUS_BANK_IVR] & BASE_BITS;
    if (z80_irq & Z80_IRQ_RASTER) return base + (slice.pc & A13 ? FROM_RASTER : plus_8k_bug);
    if (z80_irq & Z80_IRQ_DMA2) return base + FROM_DMA2;
    if (z80_irq & Z80_IRQ_DMA1) return base + FROM_DMA1;
    return z80_irq & Z80_IRQ_DMA0 ? base + FROM_DMA0 : base;
}

inline bool bus_captures_print(Slice&) {
    return false;
}

inline u8 bus_zero_output() {
    return 0;
}

inline bool bus_ignores_q() {
    return false;
}

// ---- The Dandanator
//
// A command is LD (IY+d),B, C or A behind two more FD prefixes. It fills a latch, the first half of
// dandanator_cfg, which dandanator_update copies to the second half to take effect.

inline bool card_listens() {
    return !(dandanator_cfg[CARD_LATCH_SIZE + CARD_SETUP] & CARD_DISCONNECTED);
}

inline void card_command(int register_code) {
    if (register_code == Z80_CODE_B)
        dandanator_cfg[CARD_ZONE0] = z80_b();
    else if (register_code == Z80_CODE_C)
        dandanator_cfg[CARD_ZONE1] = z80_c();
    else if (register_code == Z80_CODE_A)
        dandanator_cfg[z80_a() & CARD_SELECTS_SETUP ? CARD_SETUP : CARD_FLASH] = z80_a();
    else
        return;
    if (!(dandanator_cfg[CARD_SETUP] & CARD_WAITS_FOR_RET)) dandanator_update();
}

inline void bus_reset() {
    z80_halted = -1;
    dandanator_reset();
}

// ---- Events

template <Event EVENT>
void bus_notice(Slice& slice, [[maybe_unused]] u16 detail) {
    if constexpr (EVENT == Event::HALTED) {
        z80_halted = slice.pc;
        // No request can arrive before the next z80_sync, so the wait is passed in one go.
        if (z80_irq || slice.time_left() <= 0) return;
        slice.r += slice.time_left();
        slice.clock = slice.deadline;
    } else if constexpr (EVENT == Event::ACKNOWLEDGED) {
        call_hook<z80_irq_ack>(slice);
    } else if constexpr (EVENT == Event::INTERRUPT_RETURN) {
        z80_low(z80_iff) = z80_high(z80_iff);
    } else if constexpr (EVENT == Event::LONE_PREFIX) {
        // A command that began with this prefix would end four bytes further on.
        constexpr int COMMAND_LENGTH = 4;
        if (detail != Z80_PREFIX_IY) return;
        dandanator_trap = dandanator_temp;
        dandanator_temp = slice.pc + COMMAND_LENGTH;
    } else if constexpr (EVENT == Event::STORED_INDEXED) {
        if (slice.pc == dandanator_trap && card_listens()) [[unlikely]]
            call_hook<card_command>(slice, detail);
    } else if constexpr (EVENT == Event::PLAIN_RETURN) {
        if (dandanator_cfg[CARD_SETUP] & CARD_WAITS_FOR_RET) [[unlikely]] {
            dandanator_cfg[CARD_SETUP] &= ~CARD_WAITS_FOR_RET;
            if (card_listens()) call_hook<dandanator_update>(slice);
        }
    }
}
