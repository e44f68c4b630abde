// The Z80's side of the debugger: memory, stepping and the register panel.

#include <algorithm>
#include <array>
#include <cstdio>

#include "cpu/debug_common.h"
#include "cpu/z80/opcodes.h"
#include "cpu/z80/z80_machine.h"
#include "framework/debugger/debug_state.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/state.h"

namespace {

// Instructions that the debugger runs through rather than into, by length.
constexpr int CALL_LENGTH = 3, LOOP_LENGTH = 2;

struct PanelRegister {
    const char* name;
    // Points at the live register, so the panel shows and edits it without a copy.
    u16* value;
};

// The panel's lines between the flags and the interrupt state.
constexpr PanelRegister PANEL_REGISTERS[] = {
    {"PC", &z80_pc},   {"AF", &z80_af},   {"BC", &z80_bc},   {"DE", &z80_de},   {"HL", &z80_hl},
    {"AF'", &z80_af2}, {"BC'", &z80_bc2}, {"DE'", &z80_de2}, {"HL'", &z80_hl2}, {"IX", &z80_ix},
    {"IY", &z80_iy},   {"IR", &z80_ir},   {"WZ", &z80_wz},   {"SP", &z80_sp},
};
constexpr int FLAGS_LINE = 0, FIRST_REGISTER_LINE = 1, LAST_REGISTER_LINE = std::size(PANEL_REGISTERS);
constexpr int INTERRUPT_LINE = LAST_REGISTER_LINE + 1;

const PanelRegister* register_on_line(int line) {
    if (line < FIRST_REGISTER_LINE || line > LAST_REGISTER_LINE) return nullptr;
    return &PANEL_REGISTERS[line - FIRST_REGISTER_LINE];
}

// The length of the instruction at PC if it calls, loops or waits; otherwise 0.
int length_to_run_through() {
    const u8 byte = z80_peek(z80_pc);
    const Z80Opcode op = byte, next = z80_peek(z80_pc + 1);
    // Column 4 holds the conditional calls, such as C4. They count whether or not the condition
    // holds, because the code after them is at PC + 3 either way.
    if (byte == Z80_CALL || (op.group == 3 && op.column == 4)) return CALL_LENGTH;
    if (byte == Z80_HALT || (op.group == 3 && op.column == 7)) return 1;
    // The second byte matters only after the ED prefix: ED B0 (LDIR) repeats, while ED A0 (LDI)
    // does not and gives 0.
    if (byte == Z80_DJNZ || (byte == Z80_PREFIX_EXTENDED && next.is_block() && next.block_repeats()))
        return LOOP_LENGTH;
    return 0;
}

} // namespace

std::string_view debug_list() {
    return " BCDEHLA";
}

u16 debug_where() {
    return z80_pc;
}

// Moving PC ends a HALT, or the next interrupt would step over the byte at the new address.
void debug_jump(u16 address) {
    if (address != z80_pc && z80_int == Z80_INT_HALTED) z80_int = Z80_INT_MASKABLE;
    z80_pc = address;
}

u16 debug_this() {
    return z80_pc;
}

u16 debug_that() {
    return z80_sp;
}

u8 debug_peek(u16 address) {
    return z80_peek(address);
}

void debug_poke(u16 address, u8 value) {
    // Writes go through mmu_ram and reads through mmu_rom, so where the two show different pages
    // the value does not read back.
    z80_poke(address, value);
}

u16 debug_pull(u16 address) {
    debug_match = address == z80_sp;
    return z80_peek_word(address);
}

void debug_push(u16 address, u16 value) {
    // Low byte last but at the lower address, as z80_peek_word expects: 1234 at 8000 puts 34 there
    // and 12 at 8001.
    z80_poke(address + 1, z80_high(value));
    z80_poke(address, z80_low(value));
}

void debug_step() {
    z80_main(0);
    debug_reset();
}

void debug_leap() {
    // A CALL at 8000 hands 8003 to debug_drop; a JP has length 0 and is stepped.
    if (const int length = length_to_run_through())
        debug_drop(z80_pc + length);
    else
        debug_step();
}

void debug_fall() {
    session_signal &= ~SESSION_SIGNAL_DEBUG;
    debug_trap_sp = z80_sp;
}

void debug_clean() {}

void debug_regs(DebugLine text, int line) {
    // Drawing the cursor's own line pulls it back onto a register: from the flags to PC, from the
    // interrupt state to SP.
    if (line == debug_panel1_w) {
        debug_panel1_w = std::clamp(line, FIRST_REGISTER_LINE, LAST_REGISTER_LINE);
        debug_panel1_x = std::clamp(debug_panel1_x, 0, DEBUG_LAST_NIBBLE);
    }
    if (line == FLAGS_LINE)
        debug_flags_line(text, "SZYH:XVNC", z80_f());
    else if (const PanelRegister* shown = register_on_line(line))
        std::snprintf(text.data(), text.size(), "%-3s= %04X", shown->name, *shown->value);
    else if (line == INTERRUPT_LINE)
        std::snprintf(text.data(), text.size(), "IM %c %cI %c", '0' + z80_imd, z80_low(z80_iff) ? 'E' : 'D',
                      debug_sign(z80_irq));
    else
        text[0] = '\0';
}

void debug_regz(int digit) {
    const PanelRegister* edited = register_on_line(debug_panel1_w);
    const u16 value = debug_type_digit(edited ? *edited->value : 0, digit);
    if (!edited) return;
    // PC changes through debug_jump, so that typing a new address also ends a HALT.
    if (edited->value == &z80_pc)
        debug_jump(value);
    else
        *edited->value = value;
}
