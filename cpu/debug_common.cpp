// The debugger's operations that are the same for every processor.
#include "cpu/debug_common.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "framework/debugger/debug_state.h"
#include "framework/helpers/digits.h"
#include "framework/state.h"
#include "parameters.h"

namespace {

// Four bytes as pairs of digits, and one more for the null or the padding space.
constexpr int BYTES_COLUMN_WIDTH = 9;
constexpr u8 TOP_FLAG = 0x80; // the flags are listed from bit 7 down

u16 next_instruction(u16 address) {
    std::array<char, DEBUG_LINE_SIZE> unused;
    return debug_dasm(unused, address);
}

} // namespace

void debug_reset() {
    debug_inter = false;
    debug_trap_sp = DEBUG_TRAP_SP_OFF;
    // The mark that debug_drop set can be found only through debug_trap_pc.
    debug_point[debug_trap_pc] &= ~DEBUG_POINT_RUN_TO;
    debug_panel0_w = debug_this();
    debug_panel0_x = 0;
    debug_panel3_w = debug_that();
    debug_panel3_x = 0;
}

void debug_drop(u16 address) {
    session_signal &= ~SESSION_SIGNAL_DEBUG;
    debug_point[address] |= DEBUG_POINT_RUN_TO;
    debug_trap_pc = address;
}

u16 debug_longdasm(DebugLine text, u16 address) {
    std::array<char, DEBUG_LINE_SIZE> instruction;
    const u16 next = debug_dasm(instruction, address);
    std::array<char, BYTES_COLUMN_WIDTH> bytes{};
    // Both addresses are 16 bits wide, so an instruction that wraps from $FFFF to $0000 still ends
    // at `next`.
    for (int i = 0; i < CPU_LONGEST_INSTRUCTION && address != next; ++i)
        std::snprintf(&bytes[BYTE_DIGITS * i], BYTE_DIGITS + 1, "%02X", debug_peek(address++));
    // The precision cuts a long instruction so that column, text and null fit the line.
    std::snprintf(text.data(), text.size(), "%-*s%.*s", BYTES_COLUMN_WIDTH, bytes.data(),
                  DEBUG_LINE_SIZE - BYTES_COLUMN_WIDTH - 1, instruction.data());
    return next;
}

// Code cannot be read backwards: take the farthest address whose instruction reaches the present top.
void debug_panel0_rewind(int count) {
    for (; count > 0; --count) {
        // The signed difference keeps the order across the wrap: with the top at $0001, an
        // instruction ending at $FFFF gives -2 and the search goes on. It stops at the latest one
        // byte before the top. The instruction found may also end past the top.
        u16 start = debug_panel0_w - CPU_LONGEST_INSTRUCTION;
        while (i16(next_instruction(start) - debug_panel0_w) < 0) ++start;
        debug_panel0_w = start;
    }
}

void debug_panel0_fastfw(int count) {
    for (; count > 0; --count) debug_panel0_w = next_instruction(debug_panel0_w);
}

// A colon is copied without using up a bit: "SZYH:XVNC" with flags $81 gives "S---:---C". The text
// needs room for the letters and a null.
void debug_flags_line(DebugLine text, std::string_view letters, u8 flags) {
    int bit = TOP_FLAG;
    const auto end = std::ranges::transform(letters, text.begin(), [&](char letter) {
                         if (letter == ':') return letter;
                         const bool set = flags & bit;
                         bit >>= 1;
                         return set ? letter : '-';
                     }).out;
    *end = '\0';
}

// Nibbles count from the left: typing $A at nibble 1 of $1234 shifts by 8 bits and gives $1A34.
// After the last nibble the cursor returns to the first. The digit must be below 16, or it spills
// into its neighbour.
u16 debug_type_digit(u16 value, int digit) {
    const int nibble = debug_panel1_x & DEBUG_LAST_NIBBLE;
    const int shift = (DEBUG_LAST_NIBBLE - nibble) * NIBBLE_BITS;
    debug_panel1_x = (nibble + 1) & DEBUG_LAST_NIBBLE;
    return (value & ~(NIBBLE << shift)) | digit << shift;
}
