// The MSX's bus: the Z80's own T-states and one wait state in every opcode fetch.
// Data accesses to the pages that the machine flags go to its hooks.
#pragma once

#include "cpu/z80/machine_msx.h"
#include "cpu/z80/slice.h"

inline constexpr bool BUS_HAS_NMI = false;
inline constexpr bool BUS_IDLES_IN_HALT = false;

inline constexpr int MSX_FETCH = 5, MSX_MEMORY = 3, MSX_PORT = 4, MSX_ACKNOWLEDGE = 8; // T-states of a cycle
inline constexpr int MSX_REPEAT_OUTPUT = 5; // the T-states that a repeated OUT adds

inline void bus_reset() {}
inline void bus_publish(const Slice&) {}
inline void bus_resume(Slice&) {}

inline void bus_fetch_cycle(Slice& slice, u16) {
    slice.clock += MSX_FETCH;
}

inline void bus_read_cycle(Slice& slice, u16) {
    slice.clock += MSX_MEMORY;
}

template <int T_STATES>
void bus_idle(Slice& slice, u16) {
    slice.clock += T_STATES;
}

inline void bus_lengthen_read(Slice& slice, u16 address) {
    bus_idle<1>(slice, address);
}

inline u8 bus_read(Slice& slice, u16 address) {
    slice.clock += MSX_MEMORY;
    if (mmu_bit[address >> Z80_PAGE_BITS] & MMU_SLOW_READ) [[unlikely]]
        return call_hook<mmu_slowpeek>(slice, address);
    return z80_peek(address);
}

template <Store KIND>
void bus_write(Slice& slice, u16 address, u8 value) {
    constexpr bool IS_DATA = KIND == Store::BYTE || KIND == Store::WORD;
    slice.clock += MSX_MEMORY;
    if (IS_DATA && mmu_bit[address >> Z80_PAGE_BITS] & MMU_SLOW_WRITE) [[unlikely]]
        call_hook<mmu_slowpoke>(slice, address, value);
    else
        z80_poke(address, value);
}

// The devices see the access as its cycle begins, or else at the end of the instruction.
template <Port KIND>
void bus_begin_port(Slice& slice, u16) {
    constexpr bool EARLY = KIND == Port::IMMEDIATE || KIND == Port::OUT_C;
    slice.clock += MSX_PORT;
    synchronise(slice, EARLY ? -MSX_PORT : KIND == Port::BLOCK_IN ? MSX_MEMORY : 0);
}

inline void bus_end_port(Slice&, u16) {}

inline bool bus_is_sound_port(u16 port) {
    constexpr u16 A6 = 0x40, A4 = 0x10, A2 = 0x04; // all low: the PSG and the key click, among others
    return !(port & (A6 | A4 | A2));
}

inline void bus_repeat_output(Slice& slice) {
    bus_idle<MSX_REPEAT_OUTPUT>(slice, z80_bc);
}

inline void bus_acknowledge_cycle(Slice& slice) {
    slice.clock += MSX_ACKNOWLEDGE;
}

inline u8 bus_interrupt_vector(const Slice&) {
    return BUS_UNDRIVEN;
}

// Three kinds of undocumented instruction cost more or less than their cycles add up to.
template <Event EVENT>
void bus_notice(Slice& slice, u16) {
    constexpr int INC_DEC_SHORTER = 2, RETURN_LONGER = 3, ED_77_LONGER = 1; // T-states
    if constexpr (EVENT == Event::HALTED) {
        // No request can arrive before the next z80_sync, so the wait is passed in one go.
        if (z80_irq || slice.time_left() <= 0) return;
        const int repeats = slice.time_left() / MSX_FETCH;
        slice.clock += repeats * MSX_FETCH;
        slice.r += repeats;
    } else if constexpr (EVENT == Event::PREFIXED_INC_DEC) {
        slice.clock -= INC_DEC_SHORTER;
    } else if constexpr (EVENT == Event::PREFIXED_RETURN) {
        slice.clock += RETURN_LONGER;
    } else if constexpr (EVENT == Event::ED_77_OR_7F) {
        slice.clock += ED_77_LONGER;
    }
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
