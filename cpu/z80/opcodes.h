// How Z80 opcodes are laid out, for the processor, the disassembler and the debugger alike.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr u8 Z80_PREFIX_BITS = 0xCB, Z80_PREFIX_EXTENDED = 0xED;
inline constexpr u8 Z80_PREFIX_IX = 0xDD, Z80_PREFIX_IY = 0xFD;
inline constexpr u8 Z80_DJNZ = 0x10, Z80_HALT = 0x76, Z80_CALL = 0xCD;
inline constexpr u8 Z80_JP = 0xC3, Z80_RET = 0xC9, Z80_JP_HL = 0xE9, Z80_LD_SP_HL = 0xF9;
inline constexpr u8 Z80_OUT_N = 0xD3, Z80_IN_N = 0xDB, Z80_DI = 0xF3, Z80_EI = 0xFB;
inline constexpr u8 Z80_EX_SP_HL = 0xE3, Z80_EX_DE_HL = 0xEB, Z80_EXX = 0xD9;
inline constexpr u8 Z80_BREAK = 0xFF; // after ED: not the chip's, but a way into the debugger

// The codes of the 8-bit operands B, C, D, E, H, L, (HL), A, and of the pairs BC, DE, HL, SP.
inline constexpr int Z80_CODE_B = 0, Z80_CODE_C = 1;
inline constexpr int Z80_CODE_H = 4, Z80_CODE_L = 5, Z80_CODE_MEMORY = 6, Z80_CODE_A = 7;
inline constexpr int Z80_PAIR_BC = 0, Z80_PAIR_DE = 1, Z80_PAIR_HL = 2, Z80_PAIR_SP = 3;

// The groups after CB, beside the shifts in group 0.
inline constexpr int Z80_GROUP_BIT = 1, Z80_GROUP_RES = 2, Z80_GROUP_SET = 3;

// An opcode is three octal digits. The middle one is a register, an operation or a condition, or else
// a pair and a bit that chooses between two instructions.
struct Z80Opcode {
    int group, row, column;

    static constexpr int ROW_SHIFT = 3, GROUP_SHIFT = 6, DIGIT = 7; // where the row and the group begin
    static constexpr int RELATIVE_CONDITIONS = 0x03;                // a relative jump has only the first four

    constexpr Z80Opcode(int byte)
        : group(byte >> GROUP_SHIFT), row(byte >> ROW_SHIFT & DIGIT), column(byte & DIGIT) {}

    constexpr int pair() const { return row >> 1; }
    constexpr bool odd() const { return row & 1; }

    // After ED: LDI, CPI, INI and OUTI by column, and their variants by row; the repeating ones come last.
    static constexpr int BLOCK_GROUP = 2, BLOCK_FIRST_ROW = 4, BLOCK_COLUMNS = 4, BLOCK_REPEATING_ROW = 6;
    constexpr bool is_block() const {
        return group == BLOCK_GROUP && row >= BLOCK_FIRST_ROW && column < BLOCK_COLUMNS;
    }
    constexpr bool block_repeats() const { return row >= BLOCK_REPEATING_ROW; }
};

// Whether DD or FD makes an opcode use IX or IY.
constexpr bool z80_uses_index(Z80Opcode op) {
    const auto in_hl = [](int code) { return code >= Z80_CODE_H && code <= Z80_CODE_MEMORY; };
    // clang-format off
    switch (op.group << Z80Opcode::GROUP_SHIFT | op.row << Z80Opcode::ROW_SHIFT | op.column) {
    case 0x09: case 0x19: case 0x29: case 0x39: // ADD
    case 0x21: case 0x22: case 0x2A: case 0xF9: // LD
    case 0x23: case 0x2B:                       // INC, DEC
    case 0xE1: case 0xE3: case 0xE5: case 0xE9: // POP, EX, PUSH, JP
    case Z80_PREFIX_BITS: return true;
    case Z80_HALT: return false;
    }
    // clang-format on
    if (op.group == 0) return op.column >= 4 && op.column <= 6 && in_hl(op.row);
    return op.group < 3 && (in_hl(op.column) || (op.group == 1 && in_hl(op.row)));
}

// The opcodes that run in one step with a DD or FD before them: those, INC and DEC of any pair, and RET cc.
inline constexpr auto z80_joins_prefix = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const Z80Opcode op = byte;
        table[byte] =
            z80_uses_index(op) || (op.group == 0 && op.column == 3) || (op.group == 3 && op.column == 0);
    }
    return table;
}();
