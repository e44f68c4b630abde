// The 256 opcodes of the NMOS 6502, each an operation and an addressing mode.
// Both cores are generated from this one table, and the disassembler reads it.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr u16 M65XX_STACK = 0x0100; // the page that S points into

// clang-format off
enum class M65xxOperation : u8 {
    // Grouped by kind, which the cores tell by the last of each group: those that read their operand,
    ADC, ANC, AND, ANE, ARR, ASR, BIT, CMP, CPX, CPY, EOR, LAS, LAX, LDA, LDX, LDY, LXA, ORA, SBC, SBX,
    // modify it,
    ASL, DCP, DEC, INC, ISB, LSR, RLA, ROL, ROR, RRA, SLO, SRE,
    // write it,
    SAX, STA, STX, STY,
    // or write it mixed with the address's high byte.
    SHA, SHS, SHX, SHY,
    // Branches.
    BCC, BCS, BEQ, BMI, BNE, BPL, BVC, BVS,
    // Those that stay within the registers.
    CLC, CLD, CLV, DEX, DEY, INX, INY, SEC, SED, SEI, TAX, TAY, TSX, TXA, TXS, TYA,
    // Those with a sequence of their own.
    BRK, CLI, JAM, JMP, JSR, NOP, PHA, PHP, PLA, PLP, RTI, RTS,
};

// Their names in the same order, four characters to each.
inline constexpr char M65XX_MNEMONICS[] =
    "ADC ANC AND ANE ARR ASR BIT CMP CPX CPY EOR LAS LAX LDA LDX LDY LXA ORA SBC SBX "
    "ASL DCP DEC INC ISB LSR RLA ROL ROR RRA SLO SRE "
    "SAX STA STX STY "
    "SHA SHS SHX SHY "
    "BCC BCS BEQ BMI BNE BPL BVC BVS "
    "CLC CLD CLV DEX DEY INX INY SEC SED SEI TAX TAY TSX TXA TXS TYA "
    "BRK CLI JAM JMP JSR NOP PHA PHP PLA PLP RTI RTS ";
// clang-format on

enum class M65xxMode : u8 {
    IMP, // implied
    ACC, // A
    IMM, // #$12
    ZPG, // $12
    ZPX, // $12,X
    ZPY, // $12,Y
    IZX, // ($12,X)
    IZY, // ($12),Y
    REL, // a branch's offset
    ABS, // $1234
    ABX, // $1234,X
    ABY, // $1234,Y
    IND, // ($1234)
};

struct M65xxOpcode {
    M65xxOperation operation;
    M65xxMode mode;
};

// BRK counts as immediate because it skips the byte after it.
inline constexpr std::array<M65xxOpcode, 256> M65XX_OPCODES = [] {
    using enum M65xxOperation;
    using enum M65xxMode;
    // clang-format off
    return std::array<M65xxOpcode, 256>{{
    {BRK, IMM}, {ORA, IZX}, {JAM, IMP}, {SLO, IZX}, {NOP, ZPG}, {ORA, ZPG}, {ASL, ZPG}, {SLO, ZPG}, // 00
    {PHP, IMP}, {ORA, IMM}, {ASL, ACC}, {ANC, IMM}, {NOP, ABS}, {ORA, ABS}, {ASL, ABS}, {SLO, ABS},
    {BPL, REL}, {ORA, IZY}, {JAM, IMP}, {SLO, IZY}, {NOP, ZPX}, {ORA, ZPX}, {ASL, ZPX}, {SLO, ZPX}, // 10
    {CLC, IMP}, {ORA, ABY}, {NOP, IMP}, {SLO, ABY}, {NOP, ABX}, {ORA, ABX}, {ASL, ABX}, {SLO, ABX},
    {JSR, ABS}, {AND, IZX}, {JAM, IMP}, {RLA, IZX}, {BIT, ZPG}, {AND, ZPG}, {ROL, ZPG}, {RLA, ZPG}, // 20
    {PLP, IMP}, {AND, IMM}, {ROL, ACC}, {ANC, IMM}, {BIT, ABS}, {AND, ABS}, {ROL, ABS}, {RLA, ABS},
    {BMI, REL}, {AND, IZY}, {JAM, IMP}, {RLA, IZY}, {NOP, ZPX}, {AND, ZPX}, {ROL, ZPX}, {RLA, ZPX}, // 30
    {SEC, IMP}, {AND, ABY}, {NOP, IMP}, {RLA, ABY}, {NOP, ABX}, {AND, ABX}, {ROL, ABX}, {RLA, ABX},
    {RTI, IMP}, {EOR, IZX}, {JAM, IMP}, {SRE, IZX}, {NOP, ZPG}, {EOR, ZPG}, {LSR, ZPG}, {SRE, ZPG}, // 40
    {PHA, IMP}, {EOR, IMM}, {LSR, ACC}, {ASR, IMM}, {JMP, ABS}, {EOR, ABS}, {LSR, ABS}, {SRE, ABS},
    {BVC, REL}, {EOR, IZY}, {JAM, IMP}, {SRE, IZY}, {NOP, ZPX}, {EOR, ZPX}, {LSR, ZPX}, {SRE, ZPX}, // 50
    {CLI, IMP}, {EOR, ABY}, {NOP, IMP}, {SRE, ABY}, {NOP, ABX}, {EOR, ABX}, {LSR, ABX}, {SRE, ABX},
    {RTS, IMP}, {ADC, IZX}, {JAM, IMP}, {RRA, IZX}, {NOP, ZPG}, {ADC, ZPG}, {ROR, ZPG}, {RRA, ZPG}, // 60
    {PLA, IMP}, {ADC, IMM}, {ROR, ACC}, {ARR, IMM}, {JMP, IND}, {ADC, ABS}, {ROR, ABS}, {RRA, ABS},
    {BVS, REL}, {ADC, IZY}, {JAM, IMP}, {RRA, IZY}, {NOP, ZPX}, {ADC, ZPX}, {ROR, ZPX}, {RRA, ZPX}, // 70
    {SEI, IMP}, {ADC, ABY}, {NOP, IMP}, {RRA, ABY}, {NOP, ABX}, {ADC, ABX}, {ROR, ABX}, {RRA, ABX},
    {NOP, IMM}, {STA, IZX}, {NOP, IMM}, {SAX, IZX}, {STY, ZPG}, {STA, ZPG}, {STX, ZPG}, {SAX, ZPG}, // 80
    {DEY, IMP}, {NOP, IMM}, {TXA, IMP}, {ANE, IMM}, {STY, ABS}, {STA, ABS}, {STX, ABS}, {SAX, ABS},
    {BCC, REL}, {STA, IZY}, {JAM, IMP}, {SHA, IZY}, {STY, ZPX}, {STA, ZPX}, {STX, ZPY}, {SAX, ZPY}, // 90
    {TYA, IMP}, {STA, ABY}, {TXS, IMP}, {SHS, ABY}, {SHY, ABX}, {STA, ABX}, {SHX, ABY}, {SHA, ABY},
    {LDY, IMM}, {LDA, IZX}, {LDX, IMM}, {LAX, IZX}, {LDY, ZPG}, {LDA, ZPG}, {LDX, ZPG}, {LAX, ZPG}, // A0
    {TAY, IMP}, {LDA, IMM}, {TAX, IMP}, {LXA, IMM}, {LDY, ABS}, {LDA, ABS}, {LDX, ABS}, {LAX, ABS},
    {BCS, REL}, {LDA, IZY}, {JAM, IMP}, {LAX, IZY}, {LDY, ZPX}, {LDA, ZPX}, {LDX, ZPY}, {LAX, ZPY}, // B0
    {CLV, IMP}, {LDA, ABY}, {TSX, IMP}, {LAS, ABY}, {LDY, ABX}, {LDA, ABX}, {LDX, ABY}, {LAX, ABY},
    {CPY, IMM}, {CMP, IZX}, {NOP, IMM}, {DCP, IZX}, {CPY, ZPG}, {CMP, ZPG}, {DEC, ZPG}, {DCP, ZPG}, // C0
    {INY, IMP}, {CMP, IMM}, {DEX, IMP}, {SBX, IMM}, {CPY, ABS}, {CMP, ABS}, {DEC, ABS}, {DCP, ABS},
    {BNE, REL}, {CMP, IZY}, {JAM, IMP}, {DCP, IZY}, {NOP, ZPX}, {CMP, ZPX}, {DEC, ZPX}, {DCP, ZPX}, // D0
    {CLD, IMP}, {CMP, ABY}, {NOP, IMP}, {DCP, ABY}, {NOP, ABX}, {CMP, ABX}, {DEC, ABX}, {DCP, ABX},
    {CPX, IMM}, {SBC, IZX}, {NOP, IMM}, {ISB, IZX}, {CPX, ZPG}, {SBC, ZPG}, {INC, ZPG}, {ISB, ZPG}, // E0
    {INX, IMP}, {SBC, IMM}, {NOP, IMP}, {SBC, IMM}, {CPX, ABS}, {SBC, ABS}, {INC, ABS}, {ISB, ABS},
    {BEQ, REL}, {SBC, IZY}, {JAM, IMP}, {ISB, IZY}, {NOP, ZPX}, {SBC, ZPX}, {INC, ZPX}, {ISB, ZPX}, // F0
    {SED, IMP}, {SBC, ABY}, {NOP, IMP}, {ISB, ABY}, {NOP, ABX}, {SBC, ABX}, {INC, ABX}, {ISB, ABX},
    }};
    // clang-format on
}();

constexpr bool m65xx_is_jam(u8 opcode) {
    return M65XX_OPCODES[opcode].operation == M65xxOperation::JAM;
}
