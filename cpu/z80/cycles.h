// The runs of bus cycles that instructions are made of: fetches, operands, the stack, ports and jumps.
// This is where the program's bus comes in.
#pragma once

#include "cpu/z80/opcodes.h"
#include "framework/debugger/debug_state.h"
#include "framework/state.h"
#include "parameters.h"

#include Z80_BUS_HEADER

// Calls action.operator()<opcode>() through one table jump. Only a macro can write case labels.
// clang-format off
#define CASES_1(n) case n: return action.template operator()<n>();
#define CASES_4(n) CASES_1(n) CASES_1((n) + 1) CASES_1((n) + 2) CASES_1((n) + 3)
#define CASES_16(n) CASES_4(n) CASES_4((n) + 4) CASES_4((n) + 8) CASES_4((n) + 12)
#define CASES_64(n) CASES_16(n) CASES_16((n) + 16) CASES_16((n) + 32) CASES_16((n) + 48)
inline void dispatch(u8 opcode, auto action) {
    switch (opcode) { CASES_64(0) CASES_64(64) CASES_64(128) CASES_64(192) }
}
#undef CASES_1
#undef CASES_4
#undef CASES_16
#undef CASES_64
// clang-format on

// Opens the debugger once the present step is over.
inline void stop_for_debugger(Slice& slice) {
    session_signal |= SESSION_SIGNAL_DEBUG;
    slice.deadline = slice.clock;
}

// ---- Registers by their codes; `hl` is HL or the index register that stands for it

inline u16& register_pair(int code, u16& hl = z80_hl) {
    return code == Z80_PAIR_BC ? z80_bc : code == Z80_PAIR_DE ? z80_de : code == Z80_PAIR_HL ? hl : z80_sp;
}

inline u16& stack_pair(int code, u16& hl) {
    return code == Z80_PAIR_SP ? z80_af : register_pair(code, hl);
}

inline u8& register_byte(int code, u16& hl = z80_hl) {
    if (code == Z80_CODE_A) return z80_a();
    u16& pair = register_pair(code >> 1, hl);
    return code & 1 ? z80_low(pair) : z80_high(pair);
}

// R: the slice counts its low seven bits, and the eighth changes only when R is loaded.
inline u8 refresh_register(const Slice& slice) {
    constexpr int LOADED_BIT = 0x80, COUNTED_BITS = 0x7F;
    return (z80_ir & LOADED_BIT) | (slice.r & COUNTED_BITS);
}

// ---- Code

inline u8 fetch_opcode(Slice& slice) {
    bus_fetch_cycle(slice, slice.pc);
    ++slice.r;
    return z80_peek(slice.pc++);
}

// Internal T-states right after a fetch, with the refresh address still on the bus.
template <int T_STATES>
void lengthen_fetch(Slice& slice) {
    bus_idle<T_STATES>(slice, z80_ir);
}

// The internal T-states of ADD, ADC and SBC on pairs: two passes through the 8-bit adder.
inline constexpr int PAIR_ADD_T_STATES = 7;

// Operands, the stack and interrupt vectors are read past the machine's page hooks.
inline u8 read_plain(Slice& slice, u16 address) {
    bus_read_cycle(slice, address);
    return z80_peek(address);
}

inline u16 read_plain_word(Slice& slice, u16 address) {
    const u8 low = read_plain(slice, address);
    return low | read_plain(slice, address + 1) << 8;
}

inline u8 read_operand(Slice& slice) {
    return read_plain(slice, slice.pc++);
}

inline u16 read_operand_word(Slice& slice) {
    slice.pc += 2;
    return read_plain_word(slice, slice.pc - 2);
}

// ---- Data

// The T-states in which the chip adds a displacement to IX, IY or PC, and what is left of them once they
// overlap the read of another operand.
inline constexpr int DISPLACEMENT_T_STATES = 5, DISPLACEMENT_REST_T_STATES = 2;

inline u16 read_displaced(Slice& slice, u16 index) {
    return z80_wz = index + i8(read_operand(slice));
}

// The address of (HL), or of (IX+d) with the time that the addition takes.
template <bool INDEXED>
u16 memory_operand(Slice& slice, u16 hl) {
    if constexpr (!INDEXED) return hl;
    const u16 address = read_displaced(slice, hl);
    bus_idle<DISPLACEMENT_T_STATES>(slice, slice.pc - 1);
    return address;
}

// The read of a byte that the processor goes on to work on.
inline u8 read_to_modify(Slice& slice, u16 address) {
    const u8 value = bus_read(slice, address);
    bus_lengthen_read(slice, address);
    return value;
}

// LD rr,(nn).
inline void load_pair(Slice& slice, u16& pair) {
    const u16 address = read_operand_word(slice);
    z80_wz = address + 1;
    const u8 low = bus_read(slice, address);
    pair = low | bus_read(slice, address + 1) << 8;
}

// LD (nn),rr.
inline void store_pair(Slice& slice, u16& pair) {
    const u16 address = read_operand_word(slice);
    z80_wz = address + 1;
    bus_write<Store::WORD>(slice, address, z80_low(pair));
    bus_write<Store::WORD>(slice, address + 1, z80_high(pair));
}

// ---- The stack and jumps

inline u16 pop(Slice& slice) {
    const u16 top = z80_sp;
    z80_sp = top + 2;
    return read_plain_word(slice, top);
}

inline void jump(Slice& slice, u16 target) {
    slice.pc = target;
    bus_notice<Event::JUMPED>(slice);
}

// What calls, restarts and interrupts have in common.
inline void push_pc_and_go(Slice& slice, u16 target) {
    const u16 top = z80_sp;
    z80_sp = top - 2;
    bus_write<Store::RETURN>(slice, top - 1, slice.pc >> 8);
    bus_write<Store::RETURN>(slice, top - 2, slice.pc);
    slice.pc = z80_wz = target;
}

template <bool PLAIN = false>
void return_from_call(Slice& slice) {
    if (u16(z80_sp + 1) > debug_trap_sp) [[unlikely]]
        stop_for_debugger(slice);
    slice.pc = z80_wz = pop(slice);
    if constexpr (PLAIN) bus_notice<Event::PLAIN_RETURN>(slice);
    bus_notice<Event::JUMPED>(slice);
}

// ---- Ports

template <Port KIND>
u8 read_port(Slice& slice, u16 port) {
    z80_wz = port;
    if constexpr (KIND == Port::IN_C) z80_r7 = slice.r;
    bus_begin_port<KIND>(slice, port);
    const u8 value = call_hook<z80_recv>(slice, port);
    if constexpr (KIND == Port::IN_C) slice.r = z80_r7;
    bus_end_port(slice, port);
    return value;
}

template <Port KIND>
void write_port(Slice& slice, u16 port, u8 value) {
    z80_wz = port;
    if (bus_is_sound_port(port)) audio_dirty = true;
    bus_begin_port<KIND>(slice, port);
    call_hook<z80_send>(slice, port, value);
    bus_end_port(slice, port);
}
