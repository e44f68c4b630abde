// The Z80 disassembler. An opcode selects a pattern, whose small letters stand for its operands:
//   y, z  the register in the opcode's middle or low digit    n, w  a byte or a word that follows
//   p, q  the pair in it, with SP or with AF as the fourth     e     the target of a relative jump
//   h     HL, or the index register in its place               m     (HL), or (IX+d) in its place
//   c, j  the condition of any jump or of a relative one       b     the middle digit itself
//   a, s  the name of the operation on A or of the shift

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpu/z80/opcodes.h"
#include "cpu/z80/z80_machine.h"
#include "framework/debugger/debug_state.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"

namespace {

constexpr int WORD_DIGITS = 4; // in hexadecimal

constexpr const char* REGISTERS[] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
constexpr const char* PAIRS[] = {"BC", "DE", "HL", "SP"};
constexpr const char* CONDITIONS[] = {"NZ", "Z", "NC", "C", "NV", "V", "NS", "S"};
constexpr const char* OPERATIONS[] = {"ADD", "ADC", "SUB", "SBC", "AND", "XOR", "OR", "CP"};
constexpr const char* SHIFTS[] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"};
constexpr const char* NO_INSTRUCTION = "*NOP";
constexpr std::size_t MNEMONIC_WIDTH = 5;

// Patterns by column, then by row. A column with fewer than eight repeats them.
using Column = std::array<const char*, 8>;

constexpr Column FIRST_GROUP[] = {
    {"NOP", "EX AF,AF'", "DJNZ e", "JR e", "JR j,e", "JR j,e", "JR j,e", "JR j,e"},
    {"LD p,w", "ADD h,p"},
    {"LD (p),A", "LD A,(p)", "LD (p),A", "LD A,(p)", "LD (w),h", "LD h,(w)", "LD (w),A", "LD A,(w)"},
    {"INC p", "DEC p"},
    {"INC y"},
    {"DEC y"},
    {"LD y,n"},
    {"RLCA", "RRCA", "RLA", "RRA", "DAA", "CPL", "SCF", "CCF"},
};

constexpr Column LAST_GROUP[] = {
    {"RET c"},    {"POP q", "RET", "POP q", "EXX", "POP q", "JP h", "POP q", "LD SP,h"},
    {"JP c,w"},   {"JP w", "", "OUT (n),A", "IN A,(n)", "EX h,(SP)", "EX DE,HL", "DI", "EI"},
    {"CALL c,w"}, {"PUSH q", "CALL w"},
    {"a n"},      {"RST b"},
};

constexpr Column EXTENDED_GROUP[] = {
    {"IN y,(C)", "IN y,(C)", "IN y,(C)", "IN y,(C)", "IN y,(C)", "IN y,(C)", "IN (C)", "IN y,(C)"},
    {"OUT (C),y", "OUT (C),y", "OUT (C),y", "OUT (C),y", "OUT (C),y", "OUT (C),y", "OUT (C)", "OUT (C),y"},
    {"SBC HL,p", "ADC HL,p"},
    {"LD (w),p", "LD p,(w)"},
    {"NEG"},
    {"RETN", "RETI"},
    {"IM 0", "IM 0", "IM 1", "IM 2"},
    {"LD I,A", "LD R,A", "LD A,I", "LD A,R", "RRD", "RLD", NO_INSTRUCTION, NO_INSTRUCTION},
};

constexpr Column BLOCK_GROUP[] = {
    {"LDI", "LDD", "LDIR", "LDDR"},
    {"CPI", "CPD", "CPIR", "CPDR"},
    {"INI", "IND", "INIR", "INDR"},
    {"OUTI", "OUTD", "OTIR", "OTDR"},
};

// By group: after CB, and after DD CB when a register takes a copy of the result.
constexpr const char* BITS[] = {"s z", "BIT b,z", "RES b,z", "SET b,z"};
constexpr const char* COPIED_BITS[] = {"s z,m", "BIT b,m", "RES b,z,m", "SET b,z,m"};

struct Instruction {
    u16 next; // the address of the first byte not yet read
    Z80Opcode op = 0;
    char index = 0;         // 'X' or 'Y' after a prefix
    bool displaced = false; // it has an (IX+d), so H and L are themselves
    i8 displacement = 0;

    u8 read() { return z80_peek(next++); }
};

const char* look_up(const Column* columns, Z80Opcode op) {
    const Column& column = columns[op.column];
    return column[op.row % (std::ranges::find(column, nullptr) - column.begin())];
}

const char* plain_pattern(Z80Opcode op) {
    switch (op.group) {
    case 0: return look_up(FIRST_GROUP, op);
    case 1: return op.row == Z80_CODE_MEMORY && op.column == Z80_CODE_MEMORY ? "HALT" : "LD y,z";
    case 2: return "a z";
    default: return look_up(LAST_GROUP, op);
    }
}

const char* decode_indexed(Instruction& instruction) {
    if (!z80_uses_index(z80_peek(instruction.next))) return NO_INSTRUCTION;
    const u8 byte = instruction.read();
    Z80Opcode& op = instruction.op = byte;
    const bool in_row = op.row == Z80_CODE_MEMORY && op.group < 2;
    const bool in_column = op.column == Z80_CODE_MEMORY && op.group > 0;
    instruction.displaced = in_row || in_column || byte == Z80_PREFIX_BITS;
    if (instruction.displaced) instruction.displacement = instruction.read();
    if (byte != Z80_PREFIX_BITS) return plain_pattern(op);
    op = instruction.read();
    return (op.column == Z80_CODE_MEMORY ? BITS : COPIED_BITS)[op.group];
}

// Reads up to the operands and returns the pattern.
const char* decode(Instruction& instruction) {
    const u8 byte = instruction.read();
    Z80Opcode& op = instruction.op = byte;
    switch (byte) {
    case Z80_PREFIX_BITS: op = instruction.read(); return BITS[op.group];
    case Z80_PREFIX_EXTENDED:
        op = instruction.read();
        if (op.is_block()) return look_up(BLOCK_GROUP, op);
        return op.group == 1 ? look_up(EXTENDED_GROUP, op) : NO_INSTRUCTION;
    case Z80_PREFIX_IX:
    case Z80_PREFIX_IY:
        instruction.index = byte == Z80_PREFIX_IX ? 'X' : 'Y';
        return decode_indexed(instruction);
    default: return plain_pattern(op);
    }
}

std::string hexadecimal(u16 value, int digits) {
    char text[sizeof "$FFFF"];
    std::snprintf(text, sizeof text, digits == BYTE_DIGITS ? "$%02X" : "$%04X", value);
    return text;
}

std::string pair_name(const Instruction& instruction, int code) {
    return code == Z80_PAIR_HL && instruction.index ? std::string{'I', instruction.index} : PAIRS[code];
}

std::string register_name(const Instruction& instruction, int code) {
    if (code == Z80_CODE_MEMORY && instruction.displaced) {
        const std::string start{'(', 'I', instruction.index, instruction.displacement < 0 ? '-' : '+'};
        return start + hexadecimal(std::abs(instruction.displacement), BYTE_DIGITS) + ')';
    }
    if ((code == Z80_CODE_H || code == Z80_CODE_L) && instruction.index && !instruction.displaced)
        return {instruction.index, *REGISTERS[code]};
    return REGISTERS[code];
}

std::string expand(Instruction& instruction, char letter) {
    const Z80Opcode op = instruction.op;
    switch (letter) {
    case 'y': return register_name(instruction, op.row);
    case 'z': return register_name(instruction, op.column);
    case 'm': return register_name(instruction, Z80_CODE_MEMORY);
    case 'p': return pair_name(instruction, op.pair());
    case 'q': return op.pair() == Z80_PAIR_SP ? "AF" : pair_name(instruction, op.pair());
    case 'h': return pair_name(instruction, Z80_PAIR_HL);
    case 'c': return CONDITIONS[op.row];
    case 'j': return CONDITIONS[op.row & op.RELATIVE_CONDITIONS];
    case 'a': return OPERATIONS[op.row];
    case 's': return SHIFTS[op.row];
    case 'b': return std::to_string(op.row);
    case 'n': return hexadecimal(instruction.read(), BYTE_DIGITS);
    case 'w': {
        const u8 low = instruction.read();
        return hexadecimal(low | instruction.read() << 8, WORD_DIGITS);
    }
    case 'e': {
        const i8 distance = instruction.read();
        return hexadecimal(instruction.next + distance, WORD_DIGITS);
    }
    default: return {letter};
    }
}

} // namespace

u16 debug_dasm(DebugLine text, u16 address) {
    debug_match = address == z80_pc;
    Instruction instruction{.next = address};
    std::string line;
    for (const char letter : std::string_view(decode(instruction))) {
        if (letter == ' ')
            line.resize(MNEMONIC_WIDTH, ' ');
        else
            line += expand(instruction, letter);
    }
    text[line.copy(text.data(), text.size() - 1)] = '\0';
    return instruction.next;
}
