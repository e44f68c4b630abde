/*
 * Holds what each Z80 opcode should cost on three machines, and steps the core through the whole
 * opcode map to check it. step_every_opcode picks a row for each encoding; step_opcode then runs
 * it sixteen times from states made by arrange, verifies PC and any return address, and passes the
 * matching Cost to the caller's check. That check compares the Cost with its own machine's timing.
 * The processor's globals and memory are overwritten on the way, so nothing in them survives a
 * call.
 */
#include "tests/cpu/z80/costs.h"

#include <random>
#include <sstream>

#include "framework/framework.h"
#include "tests/cpu/z80/flat_machine.h"

namespace {

// JUMPS excuses a row from ending at the next instruction. UNLISTED_PREFIX marks rows whose
// disassembled length leaves out the prefix, which step_opcode adds again.
enum Trait { EARLY = 1, EARLY_IF_TAKEN = 2, JUMPS = 4, UNLISTED_PREFIX = 8 };

// taken_cycles is appended to cycles, while taken_msx and taken_cpc replace their counterparts:
// "020" costs 9 on the MSX, or 14 in total when it branches. A null taken_cycles means a single
// cost.
struct Row {
    const char* opcodes; // in octal, with "." for any digit, "e" for an even one and "o" for an odd one
    const char* cycles;  // after the opcode fetches
    int msx, cpc;
    int traits = 0;
    const char* taken_cycles = nullptr; // added when it branches or repeats
    int taken_msx = 0, taken_cpc = 0;
};

// In each table the first match counts.
const std::vector<Row> PLAIN = {
    {"166 351", "", 5, 1, JUMPS},
    {"0e1", "pc+1:3 pc+2:3", 11, 3},
    {"303 3.2", "pc+1:3 pc+2:3", 11, 3, JUMPS},
    {"002 012", "bc:3", 8, 2},
    {"022 032", "de:3", 8, 2},
    {"0.3 371", "ir:1x2", 7, 2, EARLY},
    {"064 065", "hl:3 hl:1! hl:3", 12, 3},
    {"066", "pc+1:3 hl:3", 11, 3},
    {"0.6 3.6", "pc+1:3", 8, 2},
    {"0o1", "ir:1x7", 12, 3},
    {"020", "ir:1 pc+1:3", 9, 3, 0, "pc+1:1x5", 14, 4},
    {"030", "pc+1:3 pc+1:1x5", 13, 3, JUMPS},
    {"040 050 060 070", "pc+1:3", 8, 2, 0, "pc+1:1x5", 13, 3},
    {"042 052", "pc+1:3 pc+2:3 nn:3 nn+1:3", 17, 5},
    {"062 072", "pc+1:3 pc+2:3 nn:3", 14, 4},
    {"1.6 16. 2.6", "hl:3", 8, 2},
    {"3.0", "ir:1", 6, 2, EARLY, "sp:3 sp+1:3", 12, 4},
    {"3e5", "ir:1 sp-1:3 sp-2:3", 12, 4},
    {"3.7", "ir:1 sp-1:3 sp-2:3", 12, 4, JUMPS},
    {"3e1", "sp:3 sp+1:3", 11, 3},
    {"311", "sp:3 sp+1:3", 11, 3, JUMPS},
    {"315 3.4", "pc+1:3 pc+2:3", 11, 3, 0, "pc+2:1! sp-1:3 sp-2:3", 18, 5},
    {"323 333", "pc+1:3 io:4", 12, 3},
    {"343", "sp:3 sp+1:3 sp+1:1! sp+1:3 sp:3 sp:1x2", 20, 6, EARLY},
    {"...", "", 5, 1},
};

// BIT on (HL) reads without writing back and has to stand first, since "..6" would match it as
// well.
const std::vector<Row> BITS = {
    {"1.6", "hl:3 hl:1!", 14, 3},
    {"..6", "hl:3 hl:1! hl:3", 17, 4},
    {"...", "", 10, 2},
};

// Single and repeating block instructions share a row. LDI ends at the next instruction and gets
// the plain cost; LDIR gets the taken one when it goes back to its own start.
const std::vector<Row> EXTENDED = {
    {"1.0 1.1", "io:4", 14, 4},
    {"1.2", "ir:1x7", 17, 4},
    {"1.3", "pc+2:3 pc+3:3 nn:3 nn+1:3", 22, 6},
    {"1.5", "sp:3 sp+1:3", 16, 4, JUMPS},
    {"107 117 127 137", "ir:1", 11, 3, EARLY},
    {"147 157", "hl:3 hl:1x4 hl:3", 20, 5},
    {"167 177", "", 11, 2},
    {"240 250 260 270", "hl:3 de:3 de:1x2", 18, 5, EARLY | EARLY_IF_TAKEN, "de:1x5", 23, 6},
    {"241 251 261 271", "hl:3 hl:1x5", 18, 4, EARLY_IF_TAKEN, "hl:1x5", 23, 6},
    {"242 252 262 272", "ir:1 io:4 hl:3", 18, 5, 0, "hl:1x5", 23, 6},
    {"243 253 263 273", "ir:1 hl:3 io:4", 18, 5, 0, "io:1x5", 23, 6},
    {"...", "", 10, 2},
};

// A prefix with no effect on the opcode behind it counts as an instruction of its own. Its MSX
// cost of 5 also tells step_opcode that there was a single fetch.
const Row LONE_PREFIX = {"166", "", 5, 1};

const std::vector<Row> INDEXED = {
    LONE_PREFIX,
    {"0o1", "ir:1x7", 17, 4},
    {"041", "pc+2:3 pc+3:3", 16, 4},
    {"042 052", "pc+2:3 pc+3:3 nn:3 nn+1:3", 22, 6},
    {"043 053 371", "ir:1x2", 12, 3, EARLY},
    {"0.3", "ir:1x2", 10, 3, EARLY | UNLISTED_PREFIX},
    {"046 056", "pc+2:3", 13, 3},
    {"064 065", "pc+2:3 pc+2:1x5 x+d:3 x+d:1! x+d:3", 25, 6},
    {"066", "pc+2:3 pc+3:3 pc+3:1x2 x+d:3", 21, 6},
    {"1.6 16. 2.6", "pc+2:3 pc+2:1x5 x+d:3", 21, 5},
    {"044 045 054 055 1.4 1.5 14. 15. 2.4 2.5", "", 10, 2},
    {"351", "", 10, 2, JUMPS},
    {"3.0", "ir:1", 14, 3, EARLY | UNLISTED_PREFIX, "sp:3 sp+1:3", 20, 5},
    {"341", "sp:3 sp+1:3", 16, 4},
    {"345", "ir:1 sp-1:3 sp-2:3", 17, 5},
    {"343", "sp:3 sp+1:3 sp+1:1! sp+1:3 sp:3 sp:1x2", 25, 7, EARLY},
    {"...", "", 5, 1},
};

// The last byte selects the operation but is read like an operand, in 3 T-states and two single
// ones, so there are two opcode fetches and not three. The BIT rows lack the final write.
const std::vector<Row> INDEXED_BITS = {
    {"1..", "pc+2:3 pc+3:3 pc+3:1x2 x+d:3 x+d:1!", 22, 6},
    {"...", "pc+2:3 pc+3:3 pc+3:1x2 x+d:3 x+d:1! x+d:3", 25, 7},
};

bool digit_matches(char pattern, int digit) {
    return pattern == '.' || pattern == '0' + digit || pattern == (digit & 1 ? 'o' : 'e');
}

// The opcode is compared digit by digit in octal: 34 hex is 064, which "064 065" matches. A table
// must end with "...", which accepts whatever is left.
const Row& find_row(const std::vector<Row>& table, int opcode) {
    for (const Row& row : table) {
        std::istringstream patterns(row.opcodes);
        for (std::string digits; patterns >> digits;)
            if (digit_matches(digits[0], opcode >> 6) && digit_matches(digits[1], opcode >> 3 & 7) &&
                digit_matches(digits[2], opcode & 7))
                return row;
    }
    return table.back();
}

// The default seed makes the numbers repeat from run to run, as long as the tests come in the same
// order.
std::minstd_rand random_numbers;

u16 near_a_border() {
    const int page = random_numbers() % 4;
    // The result lies from 4 below a 16K border to 1 above it, such as 3FFC to 4001, and page 0
    // wraps to FFFC. Instructions and words thus often straddle two pages with different waits.
    return page * 0x4000 + random_numbers() % 6 - 4;
}

// Lays the instruction out among random registers, and returns the addresses that it may use.
Addresses arrange(Bytes code, int round) {
    for (u16* pair : {&z80_pc, &z80_bc, &z80_de, &z80_hl, &z80_sp, &z80_ir, &z80_ix}) *pair = near_a_border();
    // With IY equal to IX, "x+d" is right for both prefixes.
    z80_iy = z80_ix;
    z80_int = Z80_INT_NONE;
    // Flags all set in odd rounds and all clear in even ones let each condition be both met and
    // missed.
    z80_af = (near_a_border() & 0xFF00) | (round & 1 ? 0xFF : 0x00);
    // B = 1 in round 0 ends DJNZ and the block inputs and outputs; BC = 1 in round 1 ends LDIR and
    // CPIR.
    if (round < 2) z80_bc = round ? 0x0001 : 0x0100; // the ends of loops
    const u16 operand = near_a_border();
    const bool block_output = code[0] == 0xED && (code[1] & 0xE7) == 0xA3;
    // A one-byte code takes its port from A and the operand. Block outputs decrement B before the
    // access, so their port is 0100 below BC.
    const u16 port = code.size() == 1 ? z80_a() << 8 | (operand & 0xFF) : z80_bc - (block_output ? 0x100 : 0);
    // Two random bytes follow whatever the code is. They must be in place before code[2] is read
    // below, which is then the displacement, or the fixed 02 of an indexed bit instruction.
    code.insert(code.end(), {static_cast<u8>(operand), static_cast<u8>(operand >> 8)});
    for (unsigned i = 0; i < code.size(); ++i) z80_poke(z80_pc + i, code[i]);
    Addresses at = {{"bc", z80_bc}, {"de", z80_de}, {"hl", z80_hl},        {"ir", z80_ir}, {"io", port},
                    {"pc", z80_pc}, {"sp", z80_sp}, {"nn+1", operand + 1}, {"nn", operand}};
    for (int i : {1, 2, 3}) {
        at["pc+" + std::to_string(i)] = z80_pc + i;
        at["sp+" + std::to_string(i)] = z80_sp + i;
        at["sp-" + std::to_string(i)] = z80_sp - i;
    }
    at["x+d"] = z80_ix + static_cast<i8>(code[2]);
    return at;
}

void step_opcode(const Bytes& code, const Row& row,
                 const std::function<void(const Cost&, const Addresses&)>& check) {
    SCOPED_TRACE(testing::PrintToString(code));
    const bool one_fetch = row.msx == LONE_PREFIX.msx || code.size() == 1;
    for (int round = 0; round < 16; ++round) {
        const Addresses at = arrange(code, round);
        std::array<char, DEBUG_LINE_SIZE> text;
        const u16 next = debug_dasm(text, z80_pc) + (row.traits & UNLISTED_PREFIX ? 1 : 0);
        // A branch to the next instruction could not be told from none.
        if (row.taken_cycles && (at.at("nn") == next || debug_pull(z80_sp) == next || at.at("nn") % 256 == 0))
            continue;
        // Kept from before the run, as the instruction may change these registers and the word on
        // the stack.
        const u16 start = z80_pc, stack = z80_sp, popped = debug_pull(z80_sp), hl = z80_hl;
        run();
        if (!row.taken_cycles && !(row.traits & JUMPS)) {
            ASSERT_EQ(z80_pc, next) << text.data();
        }
        // A branch shows its length in the return address that it leaves, or in its relative target.
        if (z80_pc != next) {
            // An RST names its target in the opcode: FF & 38 = 38.
            const bool restart = code.size() == 1 && (code[0] & 0xC7) == 0xC7 && z80_pc == (code[0] & 0x38);
            const u16 relative = next + static_cast<i8>(z80_peek(next - 1));
            EXPECT_TRUE(restart || z80_pc == start || z80_pc == at.at("nn") || z80_pc == popped ||
                        z80_pc == hl || z80_pc == z80_ix || z80_pc == relative)
                << text.data();
            // A word was pushed on the way, so this was a call and the word must be the address
            // after it. The cast keeps the comparison right when SP wraps below 0.
            if (z80_sp == u16(stack - 2)) {
                EXPECT_EQ(debug_pull(z80_sp), next) << text.data();
            }
        }
        // PC alone tells a branch or a repeat from none, which is why the rounds where both would
        // end at the same address were skipped.
        const bool taken = row.taken_cycles && z80_pc != next;
        const std::string cycles = std::string(one_fetch ? "pc:4 " : "pc:4 pc+1:4 ") + row.cycles;
        check(taken ? Cost{cycles + " " + row.taken_cycles, row.taken_msx, row.taken_cpc,
                           (row.traits & EARLY_IF_TAKEN) != 0}
                    : Cost{cycles, row.msx, row.cpc, (row.traits & EARLY) != 0},
              at);
    }
}

} // namespace

void step_every_opcode(const std::function<void(const Cost&, const Addresses&)>& check) {
    // The counter is an int because a u8 would wrap to 0 and never reach 256.
    for (int byte = 0; byte < 256; ++byte) {
        const u8 opcode = byte;
        if (opcode != 0xCB && opcode != 0xDD && opcode != 0xED && opcode != 0xFD)
            step_opcode({opcode}, find_row(PLAIN, opcode), check);
        step_opcode({0xCB, opcode}, find_row(BITS, opcode), check);
        step_opcode({0xED, opcode}, find_row(EXTENDED, opcode), check);
        for (const u8 prefix : {0xDD, 0xFD}) {
            // DD CB and FD CB are followed by a displacement, so they go through the four-byte
            // form below with their own table.
            if (opcode != 0xCB) step_opcode({prefix, opcode}, find_row(INDEXED, opcode), check);
            step_opcode({prefix, 0xCB, 0x02, opcode}, find_row(INDEXED_BITS, opcode), check);
        }
    }
}
