// The Z80's arithmetic and the flags it leaves, the undocumented ones included. Nothing here takes time.
#pragma once

#include <array>
#include <bit>

#include "cpu/z80/opcodes.h"
#include "cpu/z80/z80.h"
#include "framework/helpers/decimal.h"

inline constexpr u8 FLAGS_XY = Z80_FLAG_X | Z80_FLAG_Y;
inline constexpr u8 FLAGS_SXY = Z80_FLAG_S | FLAGS_XY;
inline constexpr u8 FLAGS_SZV = Z80_FLAG_S | Z80_FLAG_Z | Z80_FLAG_V;

// The results that INC and DEC overflow into: the smallest negative byte and the largest positive one.
inline constexpr int SMALLEST_NEGATIVE = 0x80, LARGEST_POSITIVE = 0x7F;

// ---- Flag tables

constexpr u8 flag_if(bool condition, u8 flag) {
    return condition ? flag : 0;
}

template <unsigned SIZE = 256>
constexpr auto flag_table(auto flags_of) {
    std::array<u8, SIZE> table{};
    for (unsigned i = 0; i < SIZE; ++i) table[i] = flags_of(i);
    return table;
}

// By an 8-bit result.
inline constexpr auto z80_flags_sgn =
    flag_table([](unsigned result) { return (result & FLAGS_SXY) | flag_if(result == 0, Z80_FLAG_Z); });
inline constexpr auto z80_flags_xor = flag_table([](unsigned result) {
    return z80_flags_sgn[result] | flag_if(std::popcount(result) % 2 == 0, Z80_FLAG_V);
});
inline constexpr auto z80_flags_and =
    flag_table([](unsigned result) { return z80_flags_xor[result] | Z80_FLAG_H; });
inline constexpr auto z80_flags_bit =
    flag_table([](unsigned result) { return z80_flags_and[result] & ~FLAGS_XY; });
inline constexpr auto z80_flags_inc = flag_table([](unsigned result) {
    return z80_flags_sgn[result] | flag_if(result % 16 == 0, Z80_FLAG_H) |
           flag_if(result == SMALLEST_NEGATIVE, Z80_FLAG_V);
});
inline constexpr auto z80_flags_dec = flag_table([](unsigned result) {
    return z80_flags_sgn[result] | flag_if(result % 16 == 15, Z80_FLAG_H) |
           flag_if(result == LARGEST_POSITIVE, Z80_FLAG_V) | Z80_FLAG_N;
});

// By the carries into each of nine bits: both operands XOR the result.
inline constexpr unsigned CARRIES_MASK = 0x1FF;
inline constexpr int CARRY_INTO_SIGN = 7, CARRY_OUT = 8; // the bits of those carries that V and C look at
inline constexpr auto z80_flags_add = flag_table<CARRIES_MASK + 1>([](unsigned carries) {
    return (carries & Z80_FLAG_H) | carries >> CARRY_OUT |
           flag_if((carries >> CARRY_INTO_SIGN ^ carries >> CARRY_OUT) & 1, Z80_FLAG_V);
});
inline constexpr auto z80_flags_sub =
    flag_table<CARRIES_MASK + 1>([](unsigned carries) { return z80_flags_add[carries] | Z80_FLAG_N; });

// ---- Operations

inline u8 carry() {
    return z80_f() & Z80_FLAG_C;
}

inline void set_flags(u8 flags) {
    z80_f() = flags;
    z80_xcf = 1;
}

// NZ, Z, NC, C, PO, PE, P, M.
inline bool condition_holds(int condition) {
    constexpr u8 TESTED[] = {Z80_FLAG_Z, Z80_FLAG_C, Z80_FLAG_V, Z80_FLAG_S};
    return ((z80_f() & TESTED[condition >> 1]) != 0) == (condition & 1);
}

inline u8 alu_add(u8 left, u8 right, u8 carry_in) {
    const unsigned sum = left + right + carry_in;
    set_flags(z80_flags_sgn[sum & 0xFF] | z80_flags_add[left ^ right ^ sum]);
    return sum;
}

inline u8 alu_subtract(u8 left, u8 right, u8 borrow) {
    const unsigned difference = left - right - borrow;
    set_flags(z80_flags_sgn[difference & 0xFF] | z80_flags_sub[(left ^ right ^ difference) & CARRIES_MASK]);
    return difference;
}

// The eight operations on A.
inline void alu_accumulate(int operation, u8 value) {
    enum { ADD, ADC, SUB, SBC, AND, XOR, OR, CP };
    u8& a = z80_a();
    switch (operation) {
    case ADD: a = alu_add(a, value, 0); break;
    case ADC: a = alu_add(a, value, carry()); break;
    case SUB: a = alu_subtract(a, value, 0); break;
    case SBC: a = alu_subtract(a, value, carry()); break;
    case AND: set_flags(z80_flags_and[a &= value]); break;
    case XOR: set_flags(z80_flags_xor[a ^= value]); break;
    case OR: set_flags(z80_flags_xor[a |= value]); break;
    case CP:
        alu_subtract(a, value, 0);
        set_flags((z80_f() & ~FLAGS_XY) | (value & FLAGS_XY));
        break;
    }
}

inline u8 alu_increment(u8 value) {
    set_flags(carry() | z80_flags_inc[++value]);
    return value;
}

inline u8 alu_decrement(u8 value) {
    set_flags(carry() | z80_flags_dec[--value]);
    return value;
}

// ADD HL,rr.
inline void alu_add_pair(u16& target, u16 value) {
    const unsigned sum = target + value;
    set_flags((z80_f() & FLAGS_SZV) | (sum >> 8 & FLAGS_XY) | ((target ^ value ^ sum) >> 8 & Z80_FLAG_H) |
              sum >> 16);
    z80_wz = target + 1;
    target = sum;
}

// ADC HL,rr and SBC HL,rr, whose flags are those of the high bytes, but for Z.
inline void alu_carry_pair(bool add, u16 value) {
    const unsigned result = add ? z80_hl + value + carry() : z80_hl - value - carry();
    const unsigned carries = (z80_hl ^ value ^ result) >> 8 & CARRIES_MASK;
    z80_wz = z80_hl + 1;
    z80_hl = result;
    set_flags((add ? z80_flags_add : z80_flags_sub)[carries] | (result >> 8 & FLAGS_SXY) |
              flag_if(z80_hl == 0, Z80_FLAG_Z));
}

struct Shifted {
    u8 value, carry;
};

// The even kinds move left and the odd ones right; they differ in the bit that comes in.
inline Shifted alu_shift(int kind, u8 value) {
    enum { RLC, RRC, RL, RR, SLA, SRA, SLL, SRL };
    int incoming = 0;
    switch (kind) {
    case RLC:
    case SRA: incoming = value >> TOP_BIT_SHIFT; break;
    case RRC: incoming = value & 1; break;
    case RL:
    case RR: incoming = carry(); break;
    case SLL: incoming = 1; break;
    }
    if (kind & 1) return {u8(value >> 1 | incoming << TOP_BIT_SHIFT), u8(value & 1)};
    return {u8(value << 1 | incoming), u8(value >> TOP_BIT_SHIFT)};
}

// RLCA, RRCA, RLA and RRA.
inline void alu_rotate_a(int kind) {
    const Shifted shifted = alu_shift(kind, z80_a());
    z80_a() = shifted.value;
    set_flags((z80_f() & FLAGS_SZV) | (shifted.value & FLAGS_XY) | shifted.carry);
}

// The shifts, RES and SET of the CB prefix.
inline u8 alu_change_bits(Z80Opcode op, u8 value) {
    if (op.group == Z80_GROUP_RES) return value & ~(1 << op.row);
    if (op.group == Z80_GROUP_SET) return value | 1 << op.row;
    const Shifted shifted = alu_shift(op.row, value);
    set_flags(z80_flags_xor[shifted.value] | shifted.carry);
    return shifted.value;
}

// X and Y show whatever was last on the chip's internal bus.
inline void alu_test_bit(int bit, u8 value, u8 internal) {
    set_flags(carry() | (internal & FLAGS_XY) | z80_flags_bit[value & 1 << bit]);
}

inline void alu_decimal_adjust() {
    const u8 before = z80_a();
    const bool overflows = before > DECIMAL_LARGEST || carry();
    const int correction =
        ((before & DECIMAL_UNITS) > DECIMAL_LARGEST_DIGIT || z80_f() & Z80_FLAG_H ? DECIMAL_UNITS_CORRECTION
                                                                                  : 0) +
        (overflows ? DECIMAL_TENS_CORRECTION : 0);
    const u8 subtracted = z80_f() & Z80_FLAG_N;
    z80_a() += subtracted ? -correction : correction;
    set_flags(z80_flags_xor[z80_a()] | ((before ^ z80_a()) & Z80_FLAG_H) | subtracted | overflows);
}

inline void alu_complement() {
    z80_a() = ~z80_a();
    set_flags((z80_f() & ~FLAGS_XY) | (z80_a() & FLAGS_XY) | Z80_FLAG_H | Z80_FLAG_N);
}

// SCF and CCF. The old X and Y shine through, unless the instruction before has just written them.
inline void alu_set_carry(bool complement, bool fresh_flags) {
    const u8 undocumented = (fresh_flags ? z80_a() : z80_a() | z80_f()) & FLAGS_XY;
    set_flags((z80_f() & FLAGS_SZV) | undocumented | (complement && carry() ? Z80_FLAG_H : Z80_FLAG_C));
}
