// What the instructions compute and how long they take, on both cores.
#include <algorithm>

#include <zlib.h>

#include "cpu/m65xx/m65xx_opcodes.h"
#include "framework/framework.h"
#include "tests/cpu/m65xx/test_board.h"
#include "tests/support/files.h"

namespace {

using Instructions = BoardTest;

// The fields are int so that they print as numbers, where a u8 would go to the stream as a
// character.
struct Registers {
    int a, x, y, s, p;
    bool operator==(const Registers&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Registers& r) {
        return out << std::hex << "A=" << r.a << " X=" << r.x << " Y=" << r.y << " S=" << r.s << " P=" << r.p;
    }
};

// Both cores get the same state, so one expectation serves for both. The program counters are not
// touched here: the tests rely on load for them.
void set_registers(const Registers& registers) {
    m6510_a = m6502_a = registers.a;
    m6510_x = m6502_x = registers.x;
    m6510_y = m6502_y = registers.y;
    m6510_s = m6502_s = registers.s;
    m6510_p = m6502_p = registers.p;
}

Registers c64_registers() {
    return {m6510_a, m6510_x, m6510_y, m6510_s, m6510_p};
}

Registers drive_registers() {
    return {m6502_a, m6502_x, m6502_y, m6502_s, m6502_p};
}

// Reads four bits as two's complement: 7 stays 7, 8 becomes -8 and 15 becomes -1.
int signed_digit(int digit) {
    return digit < 8 ? digit : digit - 16;
}

// The chip's adder as it is built: two halves of four bits, each with a decimal corrector after it.
// It subtracts by adding the complement.
Registers adder_model(int a, int operand, int status, bool subtracts) {
    const bool decimal = status & M65XX_D;
    const int b = subtracts ? operand ^ 0xFF : operand;
    const int carry_in = status & M65XX_C;
    // Only a decimal addition carries above 9. A decimal subtraction carries as a binary one does,
    // and so gets its C from the uncorrected sum.
    const int limit = decimal && !subtracts ? 9 : 15;
    int low = a % 16 + b % 16 + carry_in;
    const bool half_carry = low > limit;
    int high = a / 16 + b / 16 + half_carry;
    const bool carry = high > limit;
    // V comes from the upper halves taken as signed digits: $50 + $50 gives 5 + 5 = 10, which is
    // above 7, so V is set.
    const int signed_high = signed_digit(a / 16) + signed_digit(b / 16) + half_carry;

    int flags = 0x30 | (status & M65XX_D) | carry;
    // N is taken after the half carry but before the decimal correction, and Z from the plain
    // binary sum. In decimal, $99 + $01 gives $00 with C and N set and Z clear: the upper half is
    // 9 + 0 + 1 = 10, which has bit 3, and the binary sum is $9A.
    if (high & 8) flags |= M65XX_N;
    if (signed_high < -8 || signed_high > 7) flags |= M65XX_V;
    if ((a + b + carry_in) % 256 == 0) flags |= M65XX_Z;
    // An addition corrects a half that carried, a subtraction one that did not; adding 10 takes 6
    // away modulo 16. Decimal $19 + $28 has a lower half of 17, which becomes 23 and leaves 7, for
    // $47. Decimal $10 - $01 with C set adds $FE: the lower half is 15, does not carry and becomes
    // 25, which leaves 9, for $09.
    if (decimal && half_carry != subtracts) low += subtracts ? 10 : 6;
    if (decimal && carry != subtracts) high += subtracts ? 10 : 6;
    return {high % 16 * 16 + low % 16, 0, 0, 0, flags};
}

TEST_F(Instructions, AddAndSubtractAsTheAdderDoesForEveryOperand) {
    // The opcodes are the immediate ADC and SBC. Status $C3 sets N, V, Z and C, and $CB adds D, so
    // both carries are tried in binary and in decimal, and flags left over from before have to be
    // replaced.
    for (const u8 opcode : {0x69, 0xE9})
        for (const int status : {0x00, 0xC3, 0x08, 0xCB})
            for (int pair = 0; pair < 0x10000; ++pair) {
                const u8 a = pair >> 8, operand = pair & 0xFF;
                load({opcode, operand});
                set_registers({a, 0, 0, 0, status});
                step();
                step_drive();
                const Registers expected = adder_model(a, operand, status, opcode == 0xE9);
                // An assertion, not an expectation, so that a fault stops at its first operand
                // instead of being reported for thousands of them. The plus prints the opcode as a
                // number.
                ASSERT_EQ(c64_registers(), expected) << +opcode << " " << pair << " " << status;
                ASSERT_EQ(drive_registers(), expected) << +opcode << " " << pair << " " << status;
            }
}

// RRA adds what ROR leaves in memory, with the carry that falls out; ISB subtracts the incremented value.
TEST_F(Instructions, RraAndIsbAddAndSubtractAsTheAdderDoes) {
    for (const u8 opcode : {0x67, 0xE7})
        for (const int status : {0x00, 0xC3, 0x08, 0xCB})
            for (int pair = 0; pair < 0x10000; ++pair) {
                const u8 a = pair >> 8, cell = pair & 0xFF;
                // The cell goes in first, because execution starts at the address of the latest
                // load.
                load({cell}, 0x10);
                load({opcode, 0x10});
                set_registers({a, 0, 0, 0, status});
                step();
                step_drive();
                const bool adds = opcode == 0x67;
                // With C set, RRA turns a cell of $03 into $81 and hands the adder a carry of 1,
                // the bit shifted out. For ISB the u8 wraps $FF to $00.
                const u8 operand = adds ? (status & M65XX_C) << 7 | cell >> 1 : cell + 1;
                const int carry = adds ? cell & M65XX_C : status & M65XX_C;
                const Registers expected = adder_model(a, operand, (status & ~M65XX_C) | carry, !adds);
                ASSERT_EQ(c64_registers(), expected) << +opcode << " " << pair << " " << status;
                ASSERT_EQ(drive_registers(), expected) << +opcode << " " << pair << " " << status;
                // The memory is checked as well, since the result must also be written back.
                ASSERT_EQ(mem_ram[0x10], operand);
                ASSERT_EQ(c1541_mem[0x10], operand);
            }
}

// The NMOS cycle counts. '+' adds one across a page, 'b' is a branch and '-' is JAM.
constexpr std::string_view CYCLES = "7 6 - 8 3 3 5 5 3 2 2 2 4 4 6 6 "
                                    "b 5+- 8 4 4 6 6 2 4+2 7 4+4+7 7 "
                                    "6 6 - 8 3 3 5 5 4 2 2 2 4 4 6 6 "
                                    "b 5+- 8 4 4 6 6 2 4+2 7 4+4+7 7 "
                                    "6 6 - 8 3 3 5 5 3 2 2 2 3 4 6 6 "
                                    "b 5+- 8 4 4 6 6 2 4+2 7 4+4+7 7 "
                                    "6 6 - 8 3 3 5 5 4 2 2 2 5 4 6 6 "
                                    "b 5+- 8 4 4 6 6 2 4+2 7 4+4+7 7 "
                                    "2 6 2 6 3 3 3 3 2 2 2 2 4 4 4 4 "
                                    "b 6 - 6 4 4 4 4 2 5 2 5 5 5 5 5 "
                                    "2 6 2 6 3 3 3 3 2 2 2 2 4 4 4 4 "
                                    "b 5+- 5+4 4 4 4 2 4+2 4+4+4+4+4+"
                                    "2 6 2 8 3 3 5 5 2 2 2 2 4 4 6 6 "
                                    "b 5+- 8 4 4 6 6 2 4+2 7 4+4+7 7 "
                                    "2 6 2 8 3 3 5 5 2 2 2 2 4 4 6 6 "
                                    "b 5+- 8 4 4 6 6 2 4+2 7 4+4+7 7 ";

TEST_F(Instructions, TakeTheirCyclesAndSampleTheLinesBeforeTheLast) {
    // The lines count the cycles, in bits that ask for nothing while I is set.
    board.on_cycle = [] { m6510_irq = board.cycles; };
    for (int opcode = 0; opcode < 256; ++opcode)
        for (const int index : {0x0F, 0x10}) {
            // Each opcode has two characters, the count or kind and then '+' or a space. $1D is
            // found at 58: 4 cycles, or 5 across a page.
            const char kind = CYCLES[2 * opcode];
            ASSERT_EQ(M65XX_OPCODES[opcode].operation == M65xxOperation::JAM, kind == '-');
            // Branches depend on flags and distance, and have a test of their own below.
            if (kind == '-' || kind == 'b') continue;
            SCOPED_TRACE(opcode);
            load({0xF0, 0x04}, 0x00F0);
            load({static_cast<u8>(opcode), 0xF0, 0x04});
            if (opcode == 0x58) load({0x58, 0x78}); // CLI keeps what it sampled only before SEI
            set_registers({0, index, index, 0x80, M65XX_I});
            m6510_int = 0;
            std::array<char, DEBUG_LINE_SIZE> text;
            // The disassembler supplies the length of the instruction, so that the program counter
            // can be checked without another table.
            const u16 next = debug_dasm(text, CODE);

            const int cycles = kind - '0' + (CYCLES[2 * opcode + 1] == '+' && index == 0x10);
            EXPECT_EQ(step(), cycles);
            EXPECT_EQ(step_drive(), cycles);
            // The line held the number of the cycle at each sample, so the value latched tells
            // when it was taken: a two-cycle instruction must leave 1.
            EXPECT_EQ(m6510_int, cycles - 1);
            // These set the program counter themselves, so the next address in the listing says
            // nothing about where they end.
            const bool jumps =
                std::string_view("BRK JMP JSR RTI RTS").find({text.data(), 3}) != std::string::npos;
            if (jumps) continue;
            EXPECT_EQ(m6510_pc, next);
            EXPECT_EQ(m6502_pc, next);
        }
}

TEST_F(Instructions, BranchOnTheirFlagAndPayForDistance) {
    struct Jump {
        u16 from;
        int offset;
        bool crosses; // into another page than that of the next instruction
    };
    // The distance counts from the next instruction. From CODE that is $0202, so -2 stays in the
    // page at $0200 and -3 leaves it for $01FF. From $02FD it is $02FF, and +2 leads to $0301.
    constexpr Jump JUMPS[] = {{CODE, 2, false}, {CODE, -2, false}, {CODE, -3, true}, {0x02FD, 2, true}};
    // Two neighbouring conditions share a flag. The even one branches when it is clear, the odd
    // one when it is set: $10 is BPL and $30 is BMI.
    constexpr u8 FLAGS[] = {M65XX_N, M65XX_V, M65XX_C, M65XX_Z};
    for (int condition = 0; condition < 8; ++condition)
        for (const bool set : {false, true})
            for (const auto [from, offset, crosses] : JUMPS) {
                load({static_cast<u8>(condition << 5 | 0x10), static_cast<u8>(offset)}, from);
                const u8 flag = FLAGS[condition / 2];
                // Clearing the flag sets all the others, so a branch that looked at the wrong one
                // would go the wrong way.
                set_registers({0, 0, 0, 0, set ? flag : ~flag});
                const bool taken = set == (condition & 1);
                const int cycles = 2 + taken + (taken && crosses);
                EXPECT_EQ(step(), cycles) << condition;
                EXPECT_EQ(step_drive(), cycles) << condition;
                EXPECT_EQ(m6510_pc, from + 2 + (taken ? offset : 0));
                EXPECT_EQ(m6502_pc, m6510_pc);
            }
}

TEST_F(Instructions, HaveTheirEffects) {
    struct Case {
        const char* name;
        Bytes code;
        Registers before, after;
        u8 cell_before = 0, cell_after = 0; // at $10
    };
    // SAX adds $20 to $F0 and stays in the zero page, at $10. RRA decimal rotates $03 to $01 with
    // C set, and 8 + 1 + 1 gives $10. For ARR decimal, $55 rotates to $2A and both digits are
    // adjusted, which makes $80; $44 with C set rotates to $A2 and neither is.
    const Case cases[] = {
        {"BIT", {0x24, 0x10}, {0x0F, 0, 0, 0, 0x30}, {0x0F, 0, 0, 0, 0xF2}, 0xC0, 0xC0},
        {"CPX", {0xE0, 0x81}, {0, 0x01, 0x81, 0, 0x31}, {0, 0x01, 0x81, 0, 0xB0}},
        {"CPY", {0xC0, 0x81}, {0, 0x01, 0x81, 0, 0x30}, {0, 0x01, 0x81, 0, 0x33}},
        {"TXS", {0x9A}, {0, 0x80, 0, 0, 0x32}, {0, 0x80, 0, 0x80, 0x32}},
        {"TSX", {0xBA}, {0, 0, 0, 0x80, 0x32}, {0, 0x80, 0, 0x80, 0xB0}},
        {"CLV", {0xB8}, {0, 0, 0, 0, 0xFF}, {0, 0, 0, 0, 0xBF}},
        {"CLD", {0xD8}, {0, 0, 0, 0, 0xFF}, {0, 0, 0, 0, 0xF7}},
        {"SED", {0xF8}, {0, 0, 0, 0, 0x00}, {0, 0, 0, 0, 0x38}},
        {"SLO", {0x07, 0x10}, {0x41, 0, 0, 0, 0x30}, {0xC3, 0, 0, 0, 0xB1}, 0xC1, 0x82},
        {"RLA", {0x27, 0x10}, {0x0F, 0, 0, 0, 0x31}, {0x03, 0, 0, 0, 0x30}, 0x41, 0x83},
        {"SRE", {0x47, 0x10}, {0x40, 0, 0, 0, 0x30}, {0x00, 0, 0, 0, 0x33}, 0x81, 0x40},
        {"RRA", {0x67, 0x10}, {0x01, 0, 0, 0, 0x31}, {0x83, 0, 0, 0, 0xB0}, 0x03, 0x81},
        {"RRA decimal", {0x67, 0x10}, {0x08, 0, 0, 0, 0x38}, {0x10, 0, 0, 0, 0x38}, 0x03, 0x01},
        {"DCP", {0xC7, 0x10}, {0xFF, 0, 0, 0, 0x30}, {0xFF, 0, 0, 0, 0x33}, 0x00, 0xFF},
        {"ISB decimal", {0xE7, 0x10}, {0x10, 0, 0, 0, 0x39}, {0x00, 0, 0, 0, 0x39}, 0x09, 0x0A},
        {"SAX wraps", {0x97, 0xF0}, {0x3C, 0xF0, 0x20, 0, 0x32}, {0x3C, 0xF0, 0x20, 0, 0x32}, 0, 0x30},
        {"LAX", {0xA7, 0x10}, {0, 0, 0, 0, 0x32}, {0x80, 0x80, 0, 0, 0xB0}, 0x80, 0x80},
        {"LAS", {0xBB, 0x0F, 0x00}, {0, 0, 1, 0xF3, 0x30}, {0x92, 0x92, 1, 0x92, 0xB0}, 0x9E, 0x9E},
        {"SHS", {0x9B, 0x0F, 0x00}, {0x31, 0x0F, 1, 0, 0x30}, {0x31, 0x0F, 1, 0x01, 0x30}, 0, 0x01},
        {"ANC", {0x0B, 0x81}, {0xF0, 0, 0, 0, 0x30}, {0x80, 0, 0, 0, 0xB1}},
        {"ASR", {0x4B, 0x0F}, {0xF3, 0, 0, 0, 0xB0}, {0x01, 0, 0, 0, 0x31}},
        {"ARR", {0x6B, 0xFF}, {0xFF, 0, 0, 0, 0x71}, {0xFF, 0, 0, 0, 0xB1}},
        {"ARR overflows", {0x6B, 0x41}, {0xFF, 0, 0, 0, 0x30}, {0x20, 0, 0, 0, 0x70}},
        {"ARR decimal", {0x6B, 0x55}, {0xFF, 0, 0, 0, 0x38}, {0x80, 0, 0, 0, 0x79}},
        {"ARR decimal, no adjustment", {0x6B, 0x44}, {0xFF, 0, 0, 0, 0x39}, {0xA2, 0, 0, 0, 0xF8}},
        {"LXA", {0xAB, 0xFF}, {0x00, 0, 0, 0, 0x30}, {0xEE, 0xEE, 0, 0, 0xB0}},
        {"SBX", {0xCB, 0x01}, {0x0F, 0xF0, 0, 0, 0x79}, {0x0F, 0xFF, 0, 0, 0xF8}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Written even when it is zero, so that the cell of the case before does not remain. For
        // cases that never name the cell, the check after the run shows that it was left alone.
        load({test.cell_before}, 0x10);
        load(test.code);
        set_registers(test.before);
        step();
        step_drive();
        EXPECT_EQ(c64_registers(), test.after);
        EXPECT_EQ(drive_registers(), test.after);
        EXPECT_EQ(mem_ram[0x10], test.cell_after);
        EXPECT_EQ(c1541_mem[0x10], test.cell_after);
    }
}

TEST_F(Instructions, AneDependsOnTheTapeExceptInTheDrive) {
    for (const bool tape : {false, true}) {
        board.tape = tape;
        load({0x8B, 0x7F});
        // With A zero, only the chip's own constant masked by $FD and $7F is left, and the tape
        // shows in bit 0: $6D against $6C.
        set_registers({0, 0xFD, 0, 0, 0});
        step();
        step_drive();
        EXPECT_EQ(m6510_a, tape ? 0x6D : 0x6C);
        EXPECT_EQ(m6502_a, 0x6D);
    }
}

TEST_F(Instructions, RunASieveASortAndACrc) {
    // The data runs from $03C0 to $04BF, over a page boundary, and ends before the primes.
    constexpr u16 PROGRAM = 0xE000, END = PROGRAM + 3, CRC = 0x20, DATA = 0x03C0, PRIMES = 0x0500;
    Bytes data = random_bytes(256);
    load(data, DATA);
    load(read_file(program_path("m65xx/workout.bin")), PROGRAM);
    m6510_main(3'000'000);
    m6502_main(3'000'000);
    // The program has to come to rest at END within the budget. Without that the memory below
    // would mean nothing, hence the assertions.
    ASSERT_EQ(m6510_pc, END);
    ASSERT_EQ(m6502_pc, END);
    // Both cores must agree on the total time, not only on the results.
    EXPECT_EQ(m6502_t, board.cycles);

    // Taken before the sort, which reorders the same bytes in place.
    const u32 crc = crc32(0, data.data(), data.size());
    std::ranges::sort(data);
    Bytes primes;
    for (int number = 2; number < 256; ++number)
        if (std::ranges::none_of(primes, [&](int prime) { return number % prime == 0; }))
            primes.push_back(number);
    // The program's list of primes ends in a zero.
    primes.push_back(0);
    for (const ByteView memory : {ByteView(mem_ram), ByteView(c1541_mem)}) {
        for (int byte = 0; byte < 4; ++byte) EXPECT_EQ(memory[CRC + byte], (crc >> 8 * byte) & 0xFF);
        EXPECT_TRUE(std::ranges::equal(memory.subspan(DATA, data.size()), data));
        EXPECT_TRUE(std::ranges::equal(memory.subspan(PRIMES, primes.size()), primes));
    }
}

} // namespace
