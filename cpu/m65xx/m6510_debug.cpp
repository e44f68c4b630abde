// The 6510 as the debugger sees it: the operations of framework.h that differ between processors.
// Memory is reached through the maps alone, so looking at it disturbs no chip.
#include <algorithm>
#include <cstdio>

#include "cpu/debug_common.h"
#include "cpu/m65xx/m6510.h"
#include "cpu/m65xx/m6510_bus.h"
#include "cpu/m65xx/m65xx_dasm.h"
#include "cpu/m65xx/m65xx_opcodes.h"
#include "framework/debugger/debug_state.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/state.h"

namespace {

// The bytes that a call takes, and a break with the one that it skips.
constexpr int JSR_LENGTH = 3, BRK_LENGTH = 2;

// The register panel: the flags, PC, the registers of one byte, and the request lines.
struct ByteRegister {
    char letter;
    u8* value;
};
constexpr std::array<ByteRegister, 5> BYTE_REGISTERS{
    {{'P', &m6510_p}, {'A', &m6510_a}, {'X', &m6510_x}, {'Y', &m6510_y}, {'S', &m6510_s}}};
constexpr int LINE_FLAGS = 0, LINE_PC = 1, LINE_FIRST_BYTE = 2;
constexpr int LINE_REQUESTS = LINE_FIRST_BYTE + BYTE_REGISTERS.size();

const ByteRegister* byte_register(int line) {
    return line >= LINE_FIRST_BYTE && line < LINE_REQUESTS ? &BYTE_REGISTERS[line - LINE_FIRST_BYTE]
                                                           : nullptr;
}

} // namespace

std::string_view debug_list() {
    return " PAXYS";
}

u16 debug_where() {
    return m6510_pc;
}

void debug_jump(u16 address) {
    m6510_pc = address;
}

u16 debug_this() {
    return m6510_pc;
}

u16 debug_that() {
    return M65XX_STACK + m6510_s;
}

u8 debug_peek(u16 address) {
    return mmu_rom[address >> 8][address];
}

void debug_poke(u16 address, u8 value) {
    mmu_ram[address >> 8][address] = value;
}

// S points at the free byte below the last one pushed.
u16 debug_pull(u16 address) {
    debug_match = address == debug_that();
    return debug_peek(address + 2) << 8 | debug_peek(address + 1);
}

void debug_push(u16 address, u16 value) {
    debug_poke(address + 2, value >> 8);
    debug_poke(address + 1, value & 0xFF);
}

void debug_step() {
    m6510_main(0);
    debug_reset();
}

void debug_leap() {
    switch (M65XX_OPCODES[debug_peek(m6510_pc)].operation) {
    case M65xxOperation::JSR: debug_drop(m6510_pc + JSR_LENGTH); break;
    case M65xxOperation::BRK: debug_drop(m6510_pc + BRK_LENGTH); break;
    default: debug_step();
    }
}

void debug_fall() {
    session_signal &= ~SESSION_SIGNAL_DEBUG;
    debug_trap_sp = m6510_s;
}

void debug_regs(DebugLine text, int line) {
    if (line == debug_panel1_w) {
        debug_panel1_w = std::clamp(line, LINE_PC, LINE_REQUESTS - 1);
        debug_panel1_x = std::clamp(debug_panel1_x, debug_panel1_w == LINE_PC ? 0 : DEBUG_LAST_NIBBLE - 1,
                                    DEBUG_LAST_NIBBLE);
    }
    if (line == LINE_FLAGS)
        debug_flags_line(text, "NV-B:DIZC", m6510_p);
    else if (line == LINE_PC)
        std::snprintf(text.data(), text.size(), "PC = %04X", m6510_pc);
    else if (const ByteRegister* shown = byte_register(line))
        std::snprintf(text.data(), text.size(), "%c  =   %02X", shown->letter, *shown->value);
    else if (line == LINE_REQUESTS)
        std::snprintf(text.data(), text.size(), "NMI%c IRQ%c", debug_sign(m6510_irq & M6510_IRQ_NMI),
                      debug_sign(m6510_irq & (M6510_IRQ_VICII | M6510_IRQ_CIA)));
    else
        text[0] = '\0';
}

void debug_regz(int digit) {
    if (const ByteRegister* edited = byte_register(debug_panel1_w))
        *edited->value = debug_type_digit(*edited->value, digit);
    else if (const u16 typed = debug_type_digit(m6510_pc, digit); debug_panel1_w == LINE_PC)
        m6510_pc = typed;
}

u16 debug_dasm(DebugLine text, u16 address) {
    debug_match = address == m6510_pc;
    return debug_dasm_any(text, address, debug_peek);
}
