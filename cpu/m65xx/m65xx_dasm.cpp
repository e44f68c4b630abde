// The 6502 disassembler: a mnemonic, then the operand in the notation of its addressing mode.
#include "cpu/m65xx/m65xx_dasm.h"

#include <cstdio>

#include "cpu/m65xx/m65xx_opcodes.h"

namespace {

constexpr int MNEMONIC_STRIDE = 4; // three letters and a space

struct Notation {
    int length; // of the instruction
    const char* format;
};

// In the order of M65xxMode.
constexpr Notation NOTATIONS[] = {
    {1, "%.3s"},            // IMP
    {1, "%.3s  A"},         // ACC
    {2, "%.3s  #$%02X"},    // IMM
    {2, "%.3s  $%02X"},     // ZPG
    {2, "%.3s  $%02X,X"},   // ZPX
    {2, "%.3s  $%02X,Y"},   // ZPY
    {2, "%.3s  ($%02X,X)"}, // IZX
    {2, "%.3s  ($%02X),Y"}, // IZY
    {2, "%.3s  $%04X"},     // REL
    {3, "%.3s  $%04X"},     // ABS
    {3, "%.3s  $%04X,X"},   // ABX
    {3, "%.3s  $%04X,Y"},   // ABY
    {3, "%.3s  ($%04X)"},   // IND
};

} // namespace

u16 debug_dasm_any(std::span<char> text, u16 address, u8 (*reader)(u16)) {
    const auto [operation, mode] = M65XX_OPCODES[reader(address)];
    const auto [length, format] = NOTATIONS[int(mode)];
    const u16 next = address + length;

    u16 operand = length > 1 ? reader(address + 1) : 0;
    if (length > 2) operand |= reader(address + 2) << 8;
    if (mode == M65xxMode::REL) operand = next + i8(operand);
    std::snprintf(text.data(), text.size(), format, &M65XX_MNEMONICS[MNEMONIC_STRIDE * int(operation)],
                  operand);
    return next;
}
