// The instructions behind the ED prefix: ports on BC, the special registers and the block instructions.
#pragma once

#include "cpu/z80/alu.h"
#include "cpu/z80/cycles.h"
#include "framework/helpers/digits.h"

// ---- Block instructions. STEP is 1 or -1

// The T-states in which PC moves back, when a block instruction goes round again.
inline constexpr int REPEAT_T_STATES = 5;

// A repetition is the same instruction fetched anew, so an interrupt can come in between.
// Moving PC back leaves its high byte showing in X and Y.
inline void repeat_instruction(Slice& slice) {
    slice.pc -= 2;
    z80_wz = slice.pc + 1;
    set_flags((z80_f() & ~FLAGS_XY) | (slice.pc >> 8 & FLAGS_XY));
}

// X is bit 3 of an internal sum, but Y is bit 1.
inline u8 block_xy(u8 sum) {
    constexpr int BIT_1_TO_Y = 4;
    return (sum & Z80_FLAG_X) | (sum << BIT_1_TO_Y & Z80_FLAG_Y);
}

template <int STEP, bool REPEATS>
void block_load(Slice& slice) {
    const u8 value = bus_read(slice, z80_hl);
    const u16 target = z80_de;
    bus_write<Store::BYTE>(slice, target, value);
    constexpr int WRITE_REST_T_STATES = 2; // the write's cycle is that much longer
    bus_idle<WRITE_REST_T_STATES>(slice, target);
    z80_hl += STEP;
    z80_de += STEP;
    const bool more = --z80_bc != 0;
    set_flags((z80_f() & (Z80_FLAG_S | Z80_FLAG_Z | Z80_FLAG_C)) | block_xy(value + z80_a()) |
              flag_if(more, Z80_FLAG_V));
    if (REPEATS && more) {
        bus_idle<REPEAT_T_STATES>(slice, target);
        repeat_instruction(slice);
    }
}

template <int STEP, bool REPEATS>
void block_compare(Slice& slice) {
    const u16 source = z80_hl;
    const u8 value = bus_read(slice, source);
    constexpr int COMPARE_T_STATES = 5;
    bus_idle<COMPARE_T_STATES>(slice, source);
    z80_hl += STEP;
    z80_wz += STEP;
    const bool more = --z80_bc != 0;
    const u8 difference = z80_a() - value;
    const u8 half = (z80_a() ^ value ^ difference) & Z80_FLAG_H;
    set_flags(carry() | Z80_FLAG_N | half | (z80_flags_sgn[difference] & ~FLAGS_XY) |
              block_xy(difference - (half != 0)) | flag_if(more, Z80_FLAG_V));
    if (REPEATS && more && difference != 0) {
        bus_idle<REPEAT_T_STATES>(slice, source);
        repeat_instruction(slice);
    }
}

// The flags of a block input or output come from B and from the sum of the byte moved and `addend`.
inline void block_port_flags(u8 value, u8 addend, bool repeating) {
    const u8 b = z80_b();
    const int sum = value + addend;
    const bool carried = sum > 0xFF, negative = value & 0x80;
    bool half = carried;
    constexpr int PARITY_BITS = 7; // the low three of the sum and of B
    u8 parity = (sum & PARITY_BITS) ^ b;
    if (repeating) {
        // While PC moves back the chip counts B once more, in the direction of N, and drops the result.
        const u8 counted = !carried ? b : negative ? b - 1 : b + 1;
        parity ^= counted & PARITY_BITS;
        half = (counted ^ b) & Z80_FLAG_H;
    }
    set_flags(z80_flags_sgn[b] | (z80_flags_xor[parity] & Z80_FLAG_V) | flag_if(half, Z80_FLAG_H) |
              flag_if(negative, Z80_FLAG_N) | flag_if(carried, Z80_FLAG_C));
}

template <int STEP, bool REPEATS>
void block_input(Slice& slice) {
    lengthen_fetch<1>(slice);
    const u8 value = read_port<Port::BLOCK_IN>(slice, z80_bc);
    const u16 target = z80_hl;
    bus_write<Store::BYTE>(slice, target, value);
    z80_hl += STEP;
    z80_wz += STEP;
    const bool repeating = --z80_b() != 0 && REPEATS;
    block_port_flags(value, z80_c() + STEP, repeating);
    if (repeating) {
        bus_idle<REPEAT_T_STATES>(slice, target);
        repeat_instruction(slice);
    }
}

template <int STEP, bool REPEATS>
void block_output(Slice& slice) {
    lengthen_fetch<1>(slice);
    constexpr int ONE_IN_B = 0x100;
    z80_bc -= ONE_IN_B;
    const u8 value = bus_read(slice, z80_hl);
    write_port<Port::BLOCK_OUT>(slice, z80_bc, value);
    z80_hl += STEP;
    z80_wz += STEP;
    const bool repeating = REPEATS && z80_b() != 0;
    block_port_flags(value, z80_l(), repeating);
    if (repeating) {
        bus_repeat_output(slice);
        repeat_instruction(slice);
    }
}

// ---- The others

// IN r,(C). With the code of (HL) only the flags are kept.
inline void input_register(Slice& slice, int code) {
    const u16 port = z80_bc;
    const u8 value = read_port<Port::IN_C>(slice, port);
    if (code != Z80_CODE_MEMORY) register_byte(code) = value;
    set_flags(carry() | z80_flags_xor[value]);
    z80_wz = port + 1;
}

inline void output_register(Slice& slice, int code) {
    const u16 port = z80_bc;
    write_port<Port::OUT_C>(slice, port, code == Z80_CODE_MEMORY ? bus_zero_output() : register_byte(code));
    z80_wz = port + 1;
}

// RLD and RRD.
inline void rotate_digits(Slice& slice, bool left) {
    const u16 address = z80_hl;
    const u8 value = bus_read(slice, address);
    constexpr int SHUFFLE_T_STATES = 4;
    bus_idle<SHUFFLE_T_STATES>(slice, address);
    const u8 digit = z80_a() & NIBBLE;
    bus_write<Store::BYTE>(slice, address,
                           left ? value << NIBBLE_BITS | digit : digit << NIBBLE_BITS | value >> NIBBLE_BITS);
    z80_a() = (z80_a() & 0xF0) | (left ? value >> NIBBLE_BITS : value & NIBBLE);
    set_flags(carry() | z80_flags_xor[z80_a()]);
    z80_wz = address + 1;
}

// LD I,A, LD R,A, LD A,I and LD A,R.
template <int ROW>
void move_special(Slice& slice) {
    constexpr bool REFRESH = ROW & 1, INTO_A = ROW & 2;
    lengthen_fetch<1>(slice);
    if constexpr (INTO_A) {
        // A request that is about to be accepted already hides the enabled flip-flop.
        synchronise(slice);
        z80_a() = REFRESH ? refresh_register(slice) : z80_high(z80_ir);
        set_flags(carry() | z80_flags_sgn[z80_a()] | flag_if(z80_low(z80_iff) && !z80_irq, Z80_FLAG_V));
    } else if constexpr (REFRESH) {
        slice.r = z80_low(z80_ir) = z80_a();
    } else {
        z80_high(z80_ir) = z80_a();
    }
}

// ED 40 to ED 7F.
template <Z80Opcode OP>
void execute_extended_group(Slice& slice) {
    if constexpr (OP.column == 0) {
        input_register(slice, OP.row);
    } else if constexpr (OP.column == 1) {
        output_register(slice, OP.row);
    } else if constexpr (OP.column == 2) { // SBC HL,rr and ADC HL,rr
        lengthen_fetch<PAIR_ADD_T_STATES>(slice);
        alu_carry_pair(OP.odd(), register_pair(OP.pair()));
    } else if constexpr (OP.column == 3 && OP.odd()) {
        load_pair(slice, register_pair(OP.pair()));
    } else if constexpr (OP.column == 3) {
        store_pair(slice, register_pair(OP.pair()));
    } else if constexpr (OP.column == 4) { // NEG
        z80_a() = alu_subtract(0, z80_a(), 0);
    } else if constexpr (OP.column == 5) { // RETN and RETI
        bus_notice<Event::INTERRUPT_RETURN>(slice);
        return_from_call(slice);
    } else if constexpr (OP.column == 6) { // IM
        constexpr u8 MODES[] = {0, 0, 1, 2};
        constexpr int MODE_ROW = 3; // rows 4 to 7 repeat rows 0 to 3
        z80_imd = MODES[OP.row & MODE_ROW];
    } else if constexpr (OP.row < 4) {
        move_special<OP.row>(slice);
    } else if constexpr (OP.row < 6) {
        rotate_digits(slice, OP.odd());
    } else {
        bus_notice<Event::ED_77_OR_7F>(slice);
    }
}

inline void execute_extended(Slice& slice) {
    dispatch(fetch_opcode(slice), [&]<int BYTE> {
        constexpr Z80Opcode OP = BYTE;
        if constexpr (OP.group == 1) {
            execute_extended_group<OP>(slice);
        } else if constexpr (OP.is_block()) {
            constexpr int STEP = OP.odd() ? -1 : 1;
            if constexpr (OP.column == 0) block_load<STEP, OP.block_repeats()>(slice);
            if constexpr (OP.column == 1) block_compare<STEP, OP.block_repeats()>(slice);
            if constexpr (OP.column == 2) block_input<STEP, OP.block_repeats()>(slice);
            if constexpr (OP.column == 3) block_output<STEP, OP.block_repeats()>(slice);
        } else if constexpr (BYTE == Z80_BREAK) {
            if (debug_break) stop_for_debugger(slice);
        }
    });
}
