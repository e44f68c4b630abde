// The test machine's processor, and its side of the debugger.
#include <algorithm>
#include <cstdio>

#include "cpu/debug_common.h"
#include "framework/debugger/debug_state.h"
#include "framework/state.h"
#include "tests/framework/machine/testbed.h"

namespace {

// The pattern is a printf format with at most one operand, and the length includes the opcode
// byte.
struct Instruction {
    const char* pattern;
    int length;
};

// Indexed by opcode, so the order has to match the OP_ constants.
constexpr Instruction INSTRUCTIONS[] = {{"NOP", 1},         {"LOAD $%02X", 2}, {"INC A", 1},
                                        {"STORE $%04X", 3}, {"JUMP $%04X", 3}, {"CALL $%04X", 3},
                                        {"RETURN", 1},      {"BREAK", 1}};

// The accumulator is kept in 16 bits, so INC carries past FF, but STORE and the register log take
// its low byte.
u16 pc = 0, sp = 0, accumulator = 0;

// The register panel's lines.
constexpr std::pair<const char*, u16*> REGISTERS[] = {{"PC", &pc}, {"SP", &sp}, {"A ", &accumulator}};

Instruction instruction_at(u16 address) {
    const u8 opcode = testbed_memory[address];
    // Opcodes beyond the table count as NOP, which keeps the length at 1 and the program counter
    // moving.
    return INSTRUCTIONS[opcode < std::size(INSTRUCTIONS) ? opcode : 0];
}

u16 word_at(u16 address) {
    // Low byte first; the cast makes a word at FFFF take its high byte from 0000.
    return u16(testbed_memory[address] | testbed_memory[u16(address + 1)] << 8);
}

u16 operand_at(u16 address) {
    // Instructions of one byte get a word too, which execute() and their patterns ignore.
    return instruction_at(address).length == 2 ? testbed_memory[u16(address + 1)] : word_at(address + 1);
}

// Returns whether the instruction asks for the debugger.
bool execute() {
    const u8 opcode = testbed_memory[pc];
    const u16 operand = operand_at(pc);
    // Moved on before the switch, so CALL pushes the address of the instruction after it and JUMP
    // simply overwrites it.
    pc += instruction_at(pc).length;
    switch (opcode) {
    case OP_LOAD: accumulator = operand; break;
    case OP_INC: ++accumulator; break;
    case OP_STORE: testbed_memory[operand] = u8(accumulator); break;
    case OP_CALL: debug_push(sp -= 2, pc); [[fallthrough]];
    case OP_JUMP: pc = operand; break;
    case OP_RETURN:
        pc = word_at(sp);
        sp += 2;
        // Asks for the debugger once the stack rises above the level noted by debug_fall(). From
        // BFFE a return to C000 stops, while a nested return from BFFC to BFFE does not.
        return sp > debug_trap_sp;
    case OP_BREAK: return debug_break;
    }
    return false;
}

} // namespace

void testbed_reset() {
    // Loads 41, then loops from 0002: call the routine at 0010, which adds 1, store the result at
    // 8000 and jump back. The first pass stores 42. Memory outside the two pieces is left alone.
    constexpr u8 MAIN[] = {OP_LOAD, 0x41, OP_CALL, 0x10, 0x00, OP_STORE, 0x00, 0x80, OP_JUMP, 0x02, 0x00};
    constexpr u8 ROUTINE[] = {OP_INC, OP_RETURN};
    std::ranges::copy(MAIN, &testbed_memory[0x00]);
    std::ranges::copy(ROUTINE, &testbed_memory[0x10]);
    pc = accumulator = 0;
    sp = 0xC000;
    debug_reset();
}

void testbed_instruction() {
    const bool stopped = execute();
    ++main_t;
    testbed_scanline();

    // Looks at the marks of the next instruction, so a breakpoint stops before it runs. The
    // reference lets a log mark be dropped when debug_logbyte() returns true.
    u8& marks = debug_point[pc];
    if (marks & DEBUG_POINT_LOG && debug_logbyte(u8(accumulator))) marks &= ~DEBUG_POINT_LOG;
    if (stopped || marks & (DEBUG_POINT_RUN_TO | DEBUG_POINT_BREAK)) {
        session_signal |= SESSION_SIGNAL_DEBUG;
        debug_reset();
    }
}

std::string_view debug_list() {
    return " A";
}

u16 debug_where() {
    return pc;
}

void debug_jump(u16 address) {
    pc = address;
}

u16 debug_this() {
    return pc;
}

u16 debug_that() {
    return sp;
}

u8 debug_peek(u16 address) {
    return testbed_memory[address];
}

void debug_poke(u16 address, u8 value) {
    testbed_memory[address] = value;
}

u16 debug_pull(u16 address) {
    // Besides returning the word, tells the caller whether this is the top of the stack.
    debug_match = address == sp;
    return word_at(address);
}

void debug_push(u16 address, u16 value) {
    debug_poke(address + 1, u8(value >> 8));
    debug_poke(address, u8(value));
}

void debug_step() {
    testbed_instruction();
    debug_reset();
}

void debug_leap() {
    // A CALL is run up to the instruction behind it, from 0002 to 0005 for example; anything else
    // is a single step.
    if (testbed_memory[pc] == OP_CALL)
        debug_drop(pc + instruction_at(pc).length);
    else
        debug_step();
}

void debug_fall() {
    session_signal &= ~SESSION_SIGNAL_DEBUG;
    // The level against which RETURN checks the stack, so the run ends when the current routine
    // returns.
    debug_trap_sp = sp;
}

void debug_clean() {}

void debug_regs(DebugLine text, int line) {
    // Lines below the last register stay empty.
    text[0] = '\0';
    if (line < std::ssize(REGISTERS))
        std::snprintf(text.data(), text.size(), "%s = %04X", REGISTERS[line].first, *REGISTERS[line].second);
}

void debug_regz(int digit) {
    if (debug_panel1_w >= std::size(REGISTERS)) return;
    u16& value = *REGISTERS[debug_panel1_w].second;
    value = debug_type_digit(value, digit);
}

u16 debug_dasm(DebugLine text, u16 address) {
    // Marks the line of the program counter. The result is the address of the next line, wrapping
    // at 64K.
    debug_match = address == pc;
    std::snprintf(text.data(), text.size(), instruction_at(address).pattern, operand_at(address));
    return address + instruction_at(address).length;
}
