// The unprefixed instructions and those behind CB, DD and FD, each as its bus cycles after the fetch.
// Opcodes are decoded by the compiler. With INDEXED, the argument `hl` is IX or IY instead of HL.
#pragma once

#include <utility>

#include "cpu/z80/extended.h"

// ---- Loads

// LD A,(BC), LD A,(DE) and LD A,(nn).
inline void load_a(Slice& slice, u16 address) {
    // WZ takes the address after the one read, with the carry into its high byte: loading from
    // 0x40FF leaves 0x4100.
    z80_wz = address + 1;
    z80_a() = bus_read(slice, address);
}

// Stores A and leaves a mixed WZ: A in the high byte, the low byte of address + 1 in the low one.
// With A = 0x12 and address 0x40FF it becomes 0x1200, so the carry is dropped, unlike in load_a.
inline void store_a(Slice& slice, u16 address) {
    z80_wz = z80_a() << 8 | ((address + 1) & 0xFF);
    bus_write<Store::BYTE>(slice, address, z80_a());
}

// The column of loads through BC, DE and an address in the instruction.
template <Z80Opcode OP>
void load_indirect(Slice& slice, u16& hl) {
    if constexpr (OP.pair() == Z80_PAIR_HL) {
        OP.odd() ? load_pair(slice, hl) : store_pair(slice, hl);
    } else {
        // The code of SP stands for an address in the instruction here: 0x32 and 0x3A have pair 3.
        // Only they read an operand word; BC and DE supply the address themselves.
        constexpr bool DIRECT = OP.pair() == Z80_PAIR_SP;
        const u16 address = DIRECT ? read_operand_word(slice) : register_pair(OP.pair());
        OP.odd() ? load_a(slice, address) : store_a(slice, address);
        if constexpr (DIRECT)
            bus_notice<OP.odd() ? Event::LOADED_A_DIRECT : Event::STORED_A_DIRECT>(slice, address);
        else if constexpr (OP.pair() == Z80_PAIR_DE && !OP.odd())
            bus_notice<Event::STORED_A_AT_DE>(slice, address);
    }
}

// LD r,n. The indexed form adds the displacement while it reads the value.
template <int CODE, bool INDEXED>
void load_immediate(Slice& slice, u16& hl) {
    if constexpr (CODE == Z80_CODE_MEMORY) {
        const u16 address = INDEXED ? read_displaced(slice, hl) : hl;
        const u8 value = read_operand(slice);
        // The bytes come in the order displacement, value. PC has passed both by now, so pc - 1 is
        // the address of the value, which stays on the bus during the rest of the addition.
        if constexpr (INDEXED) bus_idle<DISPLACEMENT_REST_T_STATES>(slice, slice.pc - 1);
        bus_write<Store::BYTE>(slice, address, value);
    } else {
        register_byte(CODE, hl) = read_operand(slice);
    }
}

// Fetches the operand for load_register and execute. In the indexed memory form it also consumes
// the displacement byte, so it must run exactly once per instruction.
template <int CODE, bool INDEXED>
u8 read_source(Slice& slice, u16& hl) {
    if constexpr (CODE == Z80_CODE_MEMORY) return bus_read(slice, memory_operand<INDEXED>(slice, hl));
    return register_byte(CODE, hl);
}

// LD r,r'. Beside (IX+d), H and L are themselves.
template <int TARGET, int SOURCE, bool INDEXED>
void load_register(Slice& slice, u16& hl) {
    if constexpr (TARGET == Z80_CODE_MEMORY) {
        const u16 address = memory_operand<INDEXED>(slice, hl);
        bus_write<Store::BYTE>(slice, address, register_byte(SOURCE));
        if constexpr (INDEXED)
            bus_notice<Event::STORED_INDEXED>(slice, SOURCE);
        else if constexpr (SOURCE == Z80_CODE_A)
            bus_notice<Event::STORED_A_AT_HL>(slice, address);
    } else {
        // A memory source makes the target the real H or L, while a register source leaves it in
        // hl. So DD 66 d loads H from (IX+d), but DD 65 copies the low half of IX to its high
        // half.
        register_byte(TARGET, SOURCE == Z80_CODE_MEMORY ? z80_hl : hl) =
            read_source<SOURCE, INDEXED>(slice, hl);
    }
}

// SP drops before each write, so the high byte goes to SP - 1 and the low byte to SP - 2. The
// 16-bit wrap is intended to work: with SP = 0 the high byte lands at 0xFFFF.
inline void push(Slice& slice, u16& pair) {
    lengthen_fetch<1>(slice);
    bus_write<Store::PUSH_HIGH>(slice, --z80_sp, z80_high(pair));
    bus_write<Store::PUSH_LOW>(slice, --z80_sp, z80_low(pair));
}

// EX (SP),HL.
inline void exchange_stack_top(Slice& slice, u16& hl) {
    const u16 top = z80_sp;
    // Both bytes are read before either is written, and the old word waits in value because hl
    // must still supply the bytes to store. SP itself doesn't move.
    const u16 value = read_plain_word(slice, top);
    bus_lengthen_read(slice, top + 1);
    bus_write<Store::EXCHANGE>(slice, top + 1, z80_high(hl));
    bus_write<Store::EXCHANGE>(slice, top, z80_low(hl));
    constexpr int LAST_WRITE_REST_T_STATES = 2; // the last write's cycle is that much longer
    bus_idle<LAST_WRITE_REST_T_STATES>(slice, top);
    hl = z80_wz = value;
}

// ---- Arithmetic

// INC r and DEC r.
template <int CODE, bool INDEXED>
void count_byte(Slice& slice, u16& hl, bool down) {
    const auto counted = [down](u8 value) { return down ? alu_decrement(value) : alu_increment(value); };
    if constexpr (CODE == Z80_CODE_MEMORY) {
        const u16 address = memory_operand<INDEXED>(slice, hl);
        // The address is computed once and used for both the read and the write, since computing
        // it again would consume another displacement byte.
        bus_write<Store::BYTE>(slice, address, counted(read_to_modify(slice, address)));
    } else {
        register_byte(CODE, hl) = counted(register_byte(CODE, hl));
    }
}

// A CB operation on memory. The result also lands in the register that an indexed one names.
inline void operate_on_memory_bits(Slice& slice, Z80Opcode op, u16 address) {
    const u8 value = read_to_modify(slice, address);
    // BIT writes nothing back, so it leaves before the store. It passes the high byte of WZ where
    // the register form in execute_bits passes the register itself.
    if (op.group == Z80_GROUP_BIT) return alu_test_bit(op.row, value, z80_high(z80_wz));
    const u8 result = alu_change_bits(op, value);
    bus_write<Store::BYTE>(slice, address, result);
    // After a plain CB the column is always that of memory here, so this acts only on indexed
    // operations: DD CB 05 C0 sets bit 0 at IX+5 and copies the result to B.
    if (op.column != Z80_CODE_MEMORY) register_byte(op.column) = result;
}

inline void execute_bits(Slice& slice) {
    // dispatch turns the byte into a template argument, which lets the tests below be settled at
    // compile time.
    dispatch(fetch_opcode(slice), [&]<int BYTE> {
        constexpr Z80Opcode OP = BYTE;
        if constexpr (OP.column == Z80_CODE_MEMORY)
            operate_on_memory_bits(slice, OP, z80_hl);
        else if constexpr (OP.group == Z80_GROUP_BIT)
            alu_test_bit(OP.row, register_byte(OP.column), register_byte(OP.column));
        else
            register_byte(OP.column) = alu_change_bits(OP, register_byte(OP.column));
    });
}

// In DD CB d op the operation comes last and is read like an operand.
inline void execute_indexed_bits(Slice& slice, u16 index) {
    // The displacement must be read before the operation, as each read moves PC on. The address is
    // thus known before the operation is.
    const u16 address = read_displaced(slice, index);
    const Z80Opcode op = read_operand(slice);
    bus_idle<DISPLACEMENT_REST_T_STATES>(slice, slice.pc - 1);
    operate_on_memory_bits(slice, op, address);
}

// ---- Jumps

inline void jump_relative(Slice& slice, bool taken) {
    // The operand is read even if the jump is not taken, so that PC moves past it.
    const i8 distance = read_operand(slice);
    if (!taken) return;
    bus_idle<DISPLACEMENT_T_STATES>(slice, slice.pc - 1);
    // The distance counts from the byte after the instruction: at 0x8000 with operand 0xFE, PC is
    // 0x8002 and the target 0x8000. The idle cycles come first because they need the address of
    // the operand.
    slice.pc = z80_wz = slice.pc + distance;
}

// DJNZ.
inline void count_loop(Slice& slice) {
    lengthen_fetch<1>(slice);
    // B is decremented before the test, so starting from 0 it wraps to 255 and the loop runs 256
    // times. No flag changes.
    const bool again = --z80_b() != 0;
    jump_relative(slice, again);
    if (!again) bus_notice<Event::LOOP_ENDED>(slice);
}

inline void jump_absolute(Slice& slice, bool taken) {
    // WZ receives the target whether or not the jump is taken.
    z80_wz = read_operand_word(slice);
    if (taken) jump(slice, z80_wz);
}

inline void call(Slice& slice, bool taken) {
    z80_wz = read_operand_word(slice);
    if (!taken) return;
    // Only a taken call lengthens the read of the address's high byte, at pc - 1. PC is already
    // past the operand, and so is the return address to push.
    bus_lengthen_read(slice, slice.pc - 1);
    push_pc_and_go(slice, z80_wz);
    bus_notice<Event::JUMPED>(slice);
}

inline void restart(Slice& slice, u16 target) {
    constexpr u16 PRINT_RESTART = 0x10;
    // A captured print ends here with nothing pushed, so execution goes on after the restart.
    if (target == PRINT_RESTART && bus_captures_print(slice)) return;
    lengthen_fetch<1>(slice);
    push_pc_and_go(slice, target);
}

// ---- Ports and control

inline void output_immediate(Slice& slice) {
    const u16 port = z80_a() << 8 | read_operand(slice);
    write_port<Port::IMMEDIATE>(slice, port, z80_a());
    // Only the low byte is incremented: with A = 0x12 and operand 0xFF the port is 0x12FF and WZ
    // becomes 0x1200.
    z80_wz = (port & 0xFF00) | ((port + 1) & 0xFF);
}

inline void input_immediate(Slice& slice) {
    const u16 port = z80_a() << 8 | read_operand(slice);
    z80_a() = read_port<Port::IMMEDIATE>(slice, port);
    // Here the carry does reach the high byte, so port 0x12FF gives 0x1300. The port keeps the old
    // A, which the line above has overwritten.
    z80_wz = port + 1;
}

inline void halt(Slice& slice) {
    // PC goes back onto the HALT so that the next step finds it again. accept_interrupt steps over
    // it when it sees Z80_INT_HALTED, which is set only if IFF1 allows a maskable interrupt.
    --slice.pc;
    z80_int = z80_low(z80_iff) ? Z80_INT_HALTED : Z80_INT_NONE;
    bus_notice<Event::HALTED>(slice);
}

// EI and DI. No interrupt is accepted before the next instruction.
inline void allow_interrupts(Slice& slice, bool allow) {
    z80_iff = allow ? Z80_IFF_ENABLED : 0;
    // This overrides what execute_instruction took from IFF1. The next instruction sets it anew,
    // so in EI, RET the return runs before a pending interrupt is accepted.
    z80_int = Z80_INT_NONE;
    if (allow) bus_notice<Event::ENABLED_INTERRUPTS>(slice);
}

// ---- Decoding

// INC rr, DEC rr and LD SP,HL pass a pair through the address incrementer.
inline constexpr int PAIR_MOVE_T_STATES = 2;

// The restarts' targets are this many bytes apart.
inline constexpr int RESTART_SPACING = 8;

// 00 to 3F.
template <Z80Opcode OP, bool INDEXED>
void execute_first_group(Slice& slice, u16& hl, [[maybe_unused]] bool fresh_flags) {
    // Rows 4 to 7 are the conditional jumps, and masking the row gives the condition: 0x38 has row
    // 7, hence condition 3, carry.
    if constexpr (OP.column == 0) { // the first row is NOP
        if constexpr (OP.row == 1) std::swap(z80_af, z80_af2);
        if constexpr (OP.row == 2) count_loop(slice);
        if constexpr (OP.row >= 3)
            jump_relative(slice, OP.row == 3 || condition_holds(OP.row & OP.RELATIVE_CONDITIONS));
    } else if constexpr (OP.column == 1 && OP.odd()) { // ADD HL,rr
        lengthen_fetch<PAIR_ADD_T_STATES>(slice);
        alu_add_pair(hl, register_pair(OP.pair(), hl));
    } else if constexpr (OP.column == 1) { // LD rr,nn
        register_pair(OP.pair(), hl) = read_operand_word(slice);
    } else if constexpr (OP.column == 2) {
        load_indirect<OP>(slice, hl);
    } else if constexpr (OP.column == 3) { // INC rr and DEC rr
        lengthen_fetch<PAIR_MOVE_T_STATES>(slice);
        register_pair(OP.pair(), hl) += OP.odd() ? -1 : 1;
        // The prefix changes nothing but the timing of these pairs, so the bus is told of it.
        if constexpr (INDEXED && OP.pair() != Z80_PAIR_HL) bus_notice<Event::PREFIXED_INC_DEC>(slice);
    } else if constexpr (OP.column < 6) {
        count_byte<OP.row, INDEXED>(slice, hl, OP.column == 5);
    } else if constexpr (OP.column == 6) {
        load_immediate<OP.row, INDEXED>(slice, hl);
    } else {
        if constexpr (OP.row < 4) alu_rotate_a(OP.row);
        if constexpr (OP.row == 4) alu_decimal_adjust();
        if constexpr (OP.row == 5) alu_complement();
        // Row 6 is SCF and row 7 CCF. fresh_flags is Q as the previous instruction left it.
        if constexpr (OP.row >= 6) alu_set_carry(OP.odd(), fresh_flags || bus_ignores_q());
    }
}

// The opcodes among C0 to FF that belong to no series.
template <int BYTE, bool INDEXED>
void execute_single(Slice& slice, u16& hl) {
    // The tests exclude one another and are settled at compile time, so each opcode keeps just one
    // of these actions.
    if constexpr (BYTE == Z80_JP) jump_absolute(slice, true);
    if constexpr (BYTE == Z80_RET) return_from_call<true>(slice);
    if constexpr (BYTE == Z80_CALL) call(slice, true);
    if constexpr (BYTE == Z80_OUT_N) output_immediate(slice);
    if constexpr (BYTE == Z80_IN_N) input_immediate(slice);
    if constexpr (BYTE == Z80_EX_SP_HL) exchange_stack_top(slice, hl);
    if constexpr (BYTE == Z80_JP_HL) jump(slice, hl);
    // This names HL itself, not hl, because a prefix has no effect on the exchange: 0xEB is absent
    // from z80_joins_prefix.
    if constexpr (BYTE == Z80_EX_DE_HL) std::swap(z80_de, z80_hl);
    if constexpr (BYTE == Z80_DI) allow_interrupts(slice, false);
    if constexpr (BYTE == Z80_EI) allow_interrupts(slice, true);
    if constexpr (BYTE == Z80_EXX) {
        std::swap(z80_bc, z80_bc2);
        std::swap(z80_de, z80_de2);
        std::swap(z80_hl, z80_hl2);
    }
    if constexpr (BYTE == Z80_LD_SP_HL) {
        lengthen_fetch<PAIR_MOVE_T_STATES>(slice);
        z80_sp = hl;
    }
    if constexpr (BYTE == Z80_PREFIX_BITS && INDEXED) execute_indexed_bits(slice, hl);
    if constexpr (BYTE == Z80_PREFIX_BITS && !INDEXED) execute_bits(slice);
    if constexpr (BYTE == Z80_PREFIX_EXTENDED) execute_extended(slice);
}

// C0 to FF.
template <int BYTE, bool INDEXED>
void execute_last_group(Slice& slice, u16& hl) {
    constexpr Z80Opcode OP = BYTE;
    if constexpr (OP.column == 0) { // RET cc
        // The extra T-state is spent before the condition is tested, so a return not taken pays it
        // too.
        lengthen_fetch<1>(slice);
        if constexpr (INDEXED) bus_notice<Event::PREFIXED_RETURN>(slice);
        if (condition_holds(OP.row)) return_from_call(slice);
    } else if constexpr (OP.column == 1 && !OP.odd()) {
        // On the stack the last pair is AF, not SP, hence stack_pair here and in PUSH instead of
        // register_pair.
        stack_pair(OP.pair(), hl) = pop(slice);
    } else if constexpr (OP.column == 2) {
        jump_absolute(slice, condition_holds(OP.row));
    } else if constexpr (OP.column == 4) {
        call(slice, condition_holds(OP.row));
    } else if constexpr (OP.column == 5 && !OP.odd()) {
        push(slice, stack_pair(OP.pair(), hl));
    } else if constexpr (OP.column == 6) {
        alu_accumulate(OP.row, read_operand(slice));
    } else if constexpr (OP.column == 7) {
        // 0xFF has row 7 and goes to 0x38; 0xD7 has row 2 and goes to 0x10, the target that
        // restart checks.
        restart(slice, OP.row * RESTART_SPACING);
    } else {
        execute_single<BYTE, INDEXED>(slice, hl);
    }
}

template <int BYTE, bool INDEXED>
void execute(Slice& slice, u16& hl) {
    constexpr Z80Opcode OP = BYTE;
    // Q is taken and cleared before the instruction runs, so it stays 0 unless this instruction
    // writes F. HALT is then tested ahead of the groups, since 0x76 would otherwise decode as a
    // load from memory to memory.
    [[maybe_unused]] const bool fresh_flags = std::exchange(z80_xcf, 0);
    if constexpr (BYTE == Z80_HALT)
        halt(slice);
    else if constexpr (OP.group == 0)
        execute_first_group<OP, INDEXED>(slice, hl, fresh_flags);
    else if constexpr (OP.group == 1)
        load_register<OP.row, OP.column, INDEXED>(slice, hl);
    else if constexpr (OP.group == 2)
        alu_accumulate(OP.row, read_source<OP.column, INDEXED>(slice, hl));
    else
        execute_last_group<BYTE, INDEXED>(slice, hl);
}

// A DD or FD before an opcode that has no use for it is a step of its own, with no interrupt after it.
inline void execute_indexed(Slice& slice, u16& index) {
    // Peeking leaves PC on the byte, so after a lone prefix the next step runs it as an ordinary
    // opcode. In DD DD 21 the first DD is a step alone and the second joins the 21.
    const u8 next = z80_peek(slice.pc);
    if (!z80_joins_prefix[next]) [[unlikely]] {
        z80_xcf = 0;
        z80_int = Z80_INT_NONE;
        return bus_notice<Event::LONE_PREFIX>(slice, next);
    }
    dispatch(fetch_opcode(slice), [&]<int BYTE> {
        if constexpr (z80_joins_prefix[BYTE]) execute<BYTE, true>(slice, index);
    });
}

inline void execute_instruction(Slice& slice) {
    // This default comes from IFF1 before the instruction, and must be set first because HALT, EI,
    // DI and a lone prefix replace it.
    z80_int = z80_low(z80_iff);
    u16* index = nullptr;
    dispatch(fetch_opcode(slice), [&]<int BYTE> {
        if constexpr (BYTE == Z80_PREFIX_IX || BYTE == Z80_PREFIX_IY)
            index = BYTE == Z80_PREFIX_IX ? &z80_ix : &z80_iy;
        else
            execute<BYTE, false>(slice, z80_hl);
    });
    // The pointer is null when the opcode has already run. Passing IX or IY by reference lets both
    // prefixes share one set of indexed instructions.
    if (index) execute_indexed(slice, *index);
}
