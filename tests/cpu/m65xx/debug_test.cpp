// The disassembler and the 6510's side of the debugger.
#include "cpu/m65xx/m65xx_opcodes.h"
#include "framework/framework.h"
#include "tests/cpu/m65xx/test_board.h"
#include "tests/support/files.h"

namespace {

using Debugger = BoardTest;

// debug_regs, debug_dasm and debug_longdasm overwrite this text, so it has to be compared or
// copied before the next call.
std::array<char, DEBUG_LINE_SIZE> line;

std::string register_panel() {
    std::string panel;
    for (int row = 0; row < 9; ++row) {
        debug_regs(line, row);
        panel += std::string(line.data()) + "|";
    }
    return panel;
}

TEST_F(Debugger, TheAssemblerTurnsTheListingBackIntoTheOpcodes) {
    std::string source = "* = $200\n";
    Bytes code;
    for (int opcode = 0; opcode < 256; ++opcode) {
        // An assembler picks one of the opcodes that share a name and a mode, and gives BRK no operand.
        const M65xxOperation operation = M65XX_OPCODES[opcode].operation;
        if (operation == M65xxOperation::NOP || operation == M65xxOperation::JAM) continue;
        // $2B is a second ANC beside $0B, and $EB a second SBC beside $E9.
        if (opcode == 0x00 || opcode == 0x2B || opcode == 0xEB) continue;
        // A branch is listed by its target, here address + 2 + $34, so the address has to advance
        // with the collected code for the assembler to find the same distance.
        const u16 address = CODE + code.size();
        load({static_cast<u8>(opcode), 0x34, 0x12}, address);
        const u16 next = debug_dasm(line, address);
        // Keeps only the bytes the disassembler consumed: $01 takes two, so its $12 is dropped and
        // $03, the next opcode kept, goes to $0202.
        code.insert(code.end(), &mem_ram[address], &mem_ram[next]);
        source += " " + std::string(line.data()) + "\n";
    }
    using Spellings = std::pair<std::string_view, std::string_view>;
    // No replacement contains the spelling it replaces, so searching from the start each time
    // comes to an end.
    for (const auto& [ours, its] : {Spellings{"ISB", "ISC"}, {"SHS", "TAS"}, {"  A\n", "\n"}})
        for (auto at = source.find(ours); at != std::string::npos; at = source.find(ours))
            source.replace(at, ours.size(), its);
    const TempFolder folder;
    folder.write("all.asm", source);
    folder.run("acme --cpu 6510 -f plain -o all.bin all.asm");
    EXPECT_EQ(read_file(folder.path("all.bin")), code);
}

TEST_F(Debugger, ListsBytesAndTextRoundTheEndOfMemory) {
    const std::pair<Bytes, std::string> cases[] = {
        {{0x20, 0xD2, 0xFF}, "20D2FF   JSR  $FFD2"},
        {{0x10, 0x7F}, "107F     BPL  $007F"},
        {{0xD0, 0xFE}, "D0FE     BNE  $FFFE"},
        {{0x00, 0xEA}, "00EA     BRK  #$EA"},
        {{0x0A}, "0A       ASL  A"},
        {{0x02}, "02       JAM"},
    };
    for (const auto& [code, text] : cases) {
        // Two bytes fit below the top, so the third byte of JSR lies at $0000. The branches count
        // from $0000 too: $FE is -2 and leads back to $FFFE.
        load(code, 0xFFFE);
        EXPECT_EQ(debug_longdasm(line, 0xFFFE), (0xFFFE + code.size()) & 0xFFFF);
        EXPECT_EQ(line.data(), text);
        EXPECT_TRUE(debug_match);
    }
    // Loaded as LDA #$01 and NOP, but going back from $1003 finds $01 $EA, a two-byte ORA ($EA,X)
    // that also ends there, and prefers it to the NOP at $1002.
    load({0xA9, 0x01, 0xEA}, 0x1000);
    debug_panel0_w = 0x1003;
    debug_panel0_rewind(1);
    EXPECT_EQ(debug_panel0_w, 0x1001);
    EXPECT_FALSE(debug_match);
}

TEST_F(Debugger, ShowsAndEditsTheRegisters) {
    m6510_pc = 0xC000;
    m6510_p = 0xB5;
    m6510_irq = M6510_IRQ_CIA;
    debug_panel1_w = 0;
    EXPECT_EQ(register_panel(),
              "N--B:-I-C|PC = C000|P  =   B5|A  =   00|X  =   00|Y  =   00|S  =   FF|NMI- IRQ*||");
    debug_regz(1);
    debug_regz(2);
    EXPECT_EQ(m6510_pc, 0x1200);

    // Three digits go into a register of two: the third takes the place of the first, which leaves
    // $32. The panel is redrawn before each digit.
    debug_panel1_w = 8;
    for (const int digit : {1, 2, 3}) {
        register_panel();
        debug_regz(digit);
    }
    EXPECT_EQ(m6510_s, 0x32);
}

TEST_F(Debugger, ReadsTheRomWritesTheRamAndLeavesTheChipsAlone) {
    const Bytes rom(256, 0x11);
    mmu_rom[0x02] = ReadPage(rom.data(), 0x0200);
    trace_every_access();
    m6510_s = 0xFE;
    // The word lies at $01FF and $0200, beyond the stack page. $AB reaches the RAM under the ROM,
    // while the pull reads the ROM's $11 there.
    debug_push(0x01FE, 0xABCD);
    EXPECT_EQ(debug_pull(0x01FE), 0x11CD);
    EXPECT_TRUE(debug_match);
    EXPECT_EQ(mem_ram[0x0200], 0xAB);
    EXPECT_EQ(board.trace, "");
}

TEST_F(Debugger, LeapsOverCallsAndFallsOutOfThem) {
    load({0x20, 0x04, 0x03, 0xEA, 0x60}, 0x0300); // a routine that calls its own RTS first
    load({0x40}, IRQ_HANDLER);
    load({0x20, 0x00, 0x03, 0x00, 0x00, 0xEA, 0x20, 0x00, 0x03, 0xEA}); // JSR, BRK, NOP, JSR
    // Runs the processor only if the command has closed the debugger. The 1000 cycles bound a
    // command that would never stop.
    const auto resume = [](void (*command)()) {
        session_signal = SESSION_SIGNAL_DEBUG;
        command();
        if (!debugger_open()) m6510_main(1000);
        EXPECT_TRUE(debugger_open());
        debug_reset();
        return m6510_pc;
    };
    // The first leap passes both RTS of the routine, the second comes back from BRK past its
    // padding byte, and the third is a plain NOP.
    EXPECT_EQ(resume(debug_leap), CODE + 3);
    EXPECT_EQ(resume(debug_leap), CODE + 5);
    EXPECT_EQ(resume(debug_leap), CODE + 6);
    EXPECT_EQ(resume(debug_step), 0x0300);
    EXPECT_EQ(resume(debug_fall), CODE + 9);
}

} // namespace
