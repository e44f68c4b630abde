// The REU's four transfers, and how they share the bus with the processor.
#include <vector>

#include "tests/cpu/m65xx/test_board.h"

namespace {

constexpr u8 STASH = 0, FETCH = 1, SWAP = 2, VERIFY = 3;
// Four bytes from here end at 1301, so a transfer crosses a page and its address counter must
// carry into the high byte: 12FE + 4 = 1302.
constexpr u16 C64_BLOCK = 0x12FE;
constexpr int REU_BLOCK = 0x01FFFD; // its fourth byte lies beyond the memory

class Reu : public BoardTest {
protected:
    Reu() { ram_cap = 0x01FFFF; }

    // The live counters are set directly, while the address and length registers keep what they
    // held. The autoload case, which reloads from those registers, therefore expects seven zeros.
    static void start(u8 command, u16 address, int offset, int size) {
        reu_table[REU_COMMAND] = REU_COMMAND_EXECUTE | command;
        reu_word = address;
        reu_addr = offset;
        reu_size = size;
    }

    static Bytes block(int first, int size = 4) { return {&mem_ram[first], &mem_ram[first + size]}; }
    // Seven bytes, low bytes first: two of C64 address, three of expansion address, two of length.
    static Bytes counters() { return {&reu_table[REU_C64_ADDRESS], &reu_table[REU_LENGTH + 2]}; }
};

TEST_F(Reu, MovesAndComparesBlocks) {
    struct Case {
        u8 command, control;
        Bytes c64, expansion, counters;
        int cycles;
        u8 status = REU_STATUS_DONE;
    };
    const Bytes c64{1, 2, 3, 4}, expansion{1, 6, 7, 8}, ends{0x02, 0x13, 0x01, 0x00, 0x02, 1, 0};
    // The byte beyond the memory reads as FF and cannot be written, so a stash leaves the 8 in
    // place. Verify meets 2 against 6 at the second byte and stops after 2 cycles with the
    // addresses just past it, at 1300 and 01FFFF.
    const Case cases[] = {
        {STASH, 0, c64, {1, 2, 3, 8}, ends, 4},
        {FETCH, 0, {1, 6, 7, 0xFF}, expansion, ends, 4},
        {SWAP, 0, {1, 6, 7, 0xFF}, {1, 2, 3, 8}, ends, 8},
        {VERIFY, 0, c64, expansion, {0x00, 0x13, 0xFF, 0xFF, 0x01, 1, 0}, 2, 0x60},
        {STASH, REU_CONTROL_FIX_C64, c64, {1, 1, 1, 8}, {0xFE, 0x12, 0x01, 0x00, 0x02, 1, 0}, 4},
        {FETCH, REU_CONTROL_FIX_RAM, {1, 1, 1, 1}, expansion, {0x02, 0x13, 0xFD, 0xFF, 0x01, 1, 0}, 4},
        {VERIFY | REU_COMMAND_AUTOLOAD, 0xC0, c64, expansion, Bytes(7, 0), 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        m6510_reset();
        load(c64, C64_BLOCK);
        std::ranges::copy(expansion, &mem_ram[MEM_EXPANSION_START + REU_BLOCK]);
        reu_table[REU_CONTROL] = test.control;
        start(test.command, C64_BLOCK, REU_BLOCK, 4);
        m6510_main(100);
        EXPECT_EQ(block(C64_BLOCK), test.c64);
        EXPECT_EQ(block(MEM_EXPANSION_START + REU_BLOCK), test.expansion);
        EXPECT_EQ(counters(), test.counters);
        EXPECT_EQ(board.cycles, test.cycles);
        EXPECT_EQ(reu_table[REU_STATUS], test.status);
        // A transfer that writes to the expansion raises this mark, here as far as the last
        // address, 01FFFF. Fetch and verify leave it at 0.
        EXPECT_EQ(ram_dirty, test.expansion == expansion ? 0 : ram_cap);
    }
}

TEST_F(Reu, SpansRunsWrapsAndUsesTheBusLikeTheProcessor) {
    trace_every_access();
    mem_ram[MEM_EXPANSION_START] = 0x55;
    // Both addresses wrap after one byte, to 0000 and to offset 0. The first expansion byte lies
    // beyond ram_cap, so FF is stored and the C64 read is a bare tick; the second byte brings the
    // 55.
    start(SWAP, 0xFFFF, REU_ADDR_MASK, 2);
    step();
    EXPECT_EQ(board.trace, "r wFFFF=FF");
    EXPECT_EQ(reu_table[REU_STATUS], 0);
    step();
    EXPECT_EQ(board.trace, "r wFFFF=FF r0000 w0000=55");
    EXPECT_EQ(reu_size, 0);
}

TEST_F(Reu, TakesItsBudgetInBytesAndEndsWithoutAnInstruction) {
    load({0xEA});
    start(STASH, 0x1000, 0, 16);
    std::vector<int> moved;
    for (int call = 0; call < 4; ++call) {
        const int before = reu_size;
        // The fourth call has one byte left to move. It returns with four cycles of its budget
        // unspent, and the NOP at CODE does not run.
        m6510_main(5);
        moved.push_back(before - reu_size);
    }
    EXPECT_EQ(moved, (std::vector<int>{5, 5, 5, 1}));
    EXPECT_EQ(board.cycles, 16);
    EXPECT_EQ(m6510_pc, CODE);
    EXPECT_EQ(reu_table[REU_STATUS], REU_STATUS_DONE);
}

TEST_F(Reu, OnlyAbsoluteStoresHandOverTheBusAtOnce) {
    mmu_bit[0xDF] = MMU_BIT_SEND;
    board.on_send = [](u16) { reu_size = 1; };
    for (const u8 opcode : {0x8C, 0x8D, 0x8E, 0x8F, 0x9D}) {
        reu_size = 0;
        load({opcode, 0x01, 0xDF, 0xEA});
        m6510_main(6);
        // After 8C, 8D and 8E the transfer comes before the NOP, so PC stays at CODE + 3. After 8F
        // and 9D the NOP still runs.
        EXPECT_EQ(m6510_pc, CODE + (opcode <= 0x8E ? 3 : 4));
    }
}

TEST_F(Reu, ItsOwnWritesNeverRestartIt) {
    for (const u16 trigger : {0xFF00, 0xDF01})
        for (const u8 command : {FETCH, SWAP}) {
            const auto restart = [=] { start(command, trigger - 1, 0, 3); };
            mmu_bit[trigger >> 8] = MMU_BIT_SEND;
            // The second byte of the block lands on the trigger. Were the restart to hold, the
            // cycles would exceed 3 or 6. The captures are by value because the hook stays in the
            // global board after this pass.
            board.on_send = [=](u16 address) {
                if (address == trigger) restart();
            };
            std::ranges::copy(Bytes{1, 2, 3}, &mem_ram[MEM_EXPANSION_START]);
            load({0, 0, 0}, trigger - 1);
            restart();
            m6510_main(100);
            EXPECT_EQ(reu_size, 0);
            EXPECT_EQ(board.cycles, command == SWAP ? 6 : 3);
            EXPECT_EQ(block(trigger - 1, 3), (Bytes{1, 2, 3}));
        }
}

} // namespace
