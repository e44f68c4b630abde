/*
 * Types keys into the debugger, clicks on it, and checks registers, memory, breakpoint marks,
 * written files and cells of the text screen. The Debugger fixture starts a test stopped at $8000,
 * before a loop that calls $8009 three times and ends in a jump to itself at $8007. Within a test
 * the keys build on one another: active panel, cursor and last search carry over to the next line.
 */
#include "framework/debugger/prompts.h"
#include "framework/debugger/screen.h"
#include "framework/video/video_frame.h"
#include "tests/framework/debugger/debugging.h"

namespace {

TEST(DebuggerNumbers, AreWorkedOutFromLeftToRight) {
    // There is no precedence: in 1|2^7-1, 1|2 is 3, 3^7 is 4 and 4-1 is 3. A dot makes a number
    // decimal, a missing left operand counts as 0, a character such as G ends the reading, and the
    // low 32 bits are kept.
    const std::pair<const char*, u32> cases[] = {
        {"", 0},
        {"C000 + .16", 0xC010},
        {"ff00 & F0F0", 0xF000},
        {"10G2", 0x10},
        {"1|2^7-1", 3},
        {"-1", 0xFFFFFFFF},
        {".1A", 1},
        {"123456789", 0x23456789},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(session_debug_eval(text), value) << text;
}

TEST_F(Debugger, ABreakpointStopsOncePerPass) {
    type("g8009\n.");
    EXPECT_EQ(text(0, 0, 6), "8009:@");
    for (int pass = 0; pass < 3; ++pass) {
        type("\x1B");
        ASSERT_TRUE(stopped());
        EXPECT_EQ(z80_pc, 0x8009);
        // The stop comes before INC C runs, so C is one less than the number of calls so far.
        EXPECT_EQ(z80_c(), pass);
    }
    debug_point[0x1234] = DEBUG_POINT_TRAP | DEBUG_POINT_BREAK;
    // z removes the breakpoint just set at $8007, where the program ends up, but leaves the trap
    // bit of a mark that has both.
    type("g8007\n.z\x1B");
    EXPECT_FALSE(stopped());
    EXPECT_EQ(debug_point[0x1234], DEBUG_POINT_TRAP);
}

TEST_F(Debugger, StepsAndRuns) {
    // Each entry goes on from where the last one stopped. Space makes single steps, so two of them
    // from $8005 take the DJNZ back and enter the CALL. Enter runs a CALL through, u runs until
    // the routine returns, r runs to the cursor and j moves the program counter there.
    const std::pair<const char*, u16> steps[] = {
        {" ", 0x8002}, {"\n", 0x8005},       {"  ", 0x8009},
        {"u", 0x8005}, {"g8007\nr", 0x8007}, {"g8000\nj", 0x8000},
    };
    for (const auto& [keys, pc] : steps) {
        type(keys);
        ASSERT_TRUE(stopped()) << keys;
        EXPECT_EQ(z80_pc, pc) << keys;
    }
    video_pos_y = 100;
    run(Script().press(SDL_SCANCODE_SPACE, KMOD_SHIFT));
    EXPECT_EQ(text(15, 34, 11), "XY 0000,102");
    run(Script().press(SDL_SCANCODE_RETURN, KMOD_SHIFT));
    EXPECT_EQ(text(15, 34, 11), "XY 0000,000");
    type("q");
    EXPECT_TRUE(debug_inter && !stopped());
}

TEST_F(Debugger, DigitsEditEachPanel) {
    type("3e7\t");
    run(Script().press(SDL_SCANCODE_DOWN).press(SDL_SCANCODE_DOWN).press(SDL_SCANCODE_RIGHT).type("abc"));
    // In the stack panel the digits fill words, highest digit first: 5678 is stored as 78 56, and
    // the 9 becomes the top digit of the next word, stored as 00 90.
    type("\tg3FFF\n1234\t56789");
    EXPECT_EQ(memory(0x8000, 2), (Bytes{0x3E, 0x73}));
    EXPECT_EQ(z80_bc, 0x0ABC);
    EXPECT_EQ(memory(0x3FFF, 2), (Bytes{0x00, 0x34})); // the first is ROM
    EXPECT_EQ(memory(0xF000, 4), (Bytes{0x78, 0x56, 0x00, 0x90}));

    desk_video_ram[0x9000] = 0x0F;
    type("\t\t\tmg9000\na");
    EXPECT_EQ(desk_video_ram[0x9000], 0xAF);
    EXPECT_EQ(desk_memory[0x9000], 0x00);
}

TEST_F(Debugger, CursorKeysAndClicks) {
    const auto click = [](int row, int column) {
        return Script().click(64 + column * 8 + 4, 48 + row * 12 + 6);
    };
    run(click(2, 10));
    EXPECT_EQ(debug_panel0_w, 0x8005);
    run(Script().wheel(-1).press(SDL_SCANCODE_END).press(SDL_SCANCODE_LEFT));
    EXPECT_EQ(text(0, 0, 8), "7FFF: 0[0]");
    // With 0000 on row 24, row 25 begins at 0010 and column 10 is the second digit of 0012. The
    // wheel goes back $100, wrapping to FF12, and Right passes on to FF13.
    run(click(25, 10).wheel(1).press(SDL_SCANCODE_RIGHT));
    EXPECT_EQ(debug_panel2_w, 0xFF13);
    run(click(21, 61));
    EXPECT_EQ(text(16, 55, 9), "F00A:0[0]00");
    run(click(15, 55));
    EXPECT_EQ(text(14, 55, 9), "SP = [F]000");

    // What the debugger has no use for goes to the machine.
    run(click(3, 40).press(SDL_SCANCODE_F5).character("s").character("h").capture("help").type("\x1B"));
    EXPECT_THAT(desk_commands, testing::ElementsAre(DEBUG_KEY_CLICK, 0x8500));
    EXPECT_TRUE(captured("help").shows("Escape  Exit debugger"));
    // The Escape closed the help and not the debugger.
    EXPECT_TRUE(stopped());
}

TEST_F(Debugger, FillsAndSearches) {
    type("\t\tg9000\ny10000\ny.3\n\x1By.3\n168\n");
    EXPECT_EQ(memory(0x9000, 4), (Bytes{'h', 'h', 'h', 0}));
    EXPECT_EQ(debug_panel2_w, 0x9003);

    store(0x7000, {'H', 'H', 'H'});
    // Searches start from the cursor and wrap: from $9003 the first comes round to $7000, where
    // HHH counts as hhh. $ introduces hex bytes, read up to the z. After hh is found at $9000, N
    // looks backwards and meets $7001.
    const std::pair<const char*, u16> searches[] = {
        {"shhh\n", 0x7000}, {"n", 0x9000}, {"s$0cC9z1\n", 0x8009}, {"sabsent\n", 0x8009}, {"shh\nN", 0x7001},
    };
    for (const auto& [keys, found] : searches) {
        type(keys);
        EXPECT_EQ(debug_panel2_w, found) << keys;
    }
    type("\t\tg0\nn"); // the disassembly minds letter case
    EXPECT_EQ(debug_panel0_w, 0x9000);
}

TEST_F(Debugger, MemoryGoesToAndComesFromFiles) {
    store(0xFFFE, {1, 2});
    store(0x0000, {3});
    type("gFFFE\no0\no10001\no3\n\nout\n");
    EXPECT_EQ(read_file(folder.path("out")), (Bytes{1, 2, 3}));

    folder.run("gzip out && ln -s /dev/zero endless");
    type("gA000\nie\nio\n");
    EXPECT_EQ(memory(0xA000, 4), (Bytes{1, 2, 3, 0}));

    // Video RAM wraps after $1FFFF, so the file's bytes land at $1FFFF, 0 and 1. The dump of
    // $20000 bytes starts at the same cursor and therefore with them.
    type("wmg1FFFF\ni\no20000\n*\nvideo\n");
    const Bytes video = read_file(folder.path("video"));
    ASSERT_EQ(video.size(), 0x20000u);
    EXPECT_EQ(Bytes(video.begin(), video.begin() + 4), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(desk_video_ram[1], 3);
}

TEST_F(Debugger, PrintsListings) {
    // Lengths count bytes: 3 reaches into the CALL at $8002, which is printed whole, and decimal
    // 17 gives a full row of 16 and one more.
    type("p3\n\ncode\n\t\tg8000\np.17\n*\ndump\n");
    EXPECT_EQ(read_text(folder.path("code.txt")), "$8000: 0603     LD   B,$03\n"
                                                  "$8002: CD0980   CALL $8009\n");
    EXPECT_EQ(read_text(folder.path("dump.txt")),
              "$8000: $06,$03,$CD,$09,$80,$10,$FB,$18,$FE,$0C,$C9,$00,$00,$00,$00,$00\n"
              "$8010: $00\n");
}

TEST_F(Debugger, TellsOfFilesThatDoNotFit) {
    const std::pair<const char*, const char*> cases[] = {
        {"o3\n\nout\n", "Cannot save file!"},
        {"p3\n\ncode\n", "Cannot save file!"},
        {"g8007\n.g8009\nlb\n\x1B\nlog\nk", "Cannot save register log!"},
    };
    const FullDisc full(2);
    for (const auto& [keys, message] : cases) {
        run(Script().type(keys).wait(2).capture(keys).type("\n"));
        EXPECT_TRUE(captured(keys).shows(message)) << keys;
    }
}

TEST_F(Debugger, LogsARegister) {
    // Neither bc nor a space is taken as a register to log, so the breakpoint stays. The later b
    // takes its place, and one run then passes $8009 three times.
    type("g8007\n.g8009\n.lbc\nl \n");
    EXPECT_EQ(text(0, 0, 6), "8009:@");
    type("lb\n");
    EXPECT_EQ(text(0, 0, 6), "8009:B");
    type("\x1B\nlog\nk");
    EXPECT_EQ(read_file(folder.path("log")), (Bytes{3, 2, 1}));

    // Declining to name a file drops the mark.
    type("g8000\nj\x1B\x1B");
    EXPECT_EQ(z80_pc, 0x8007);
    EXPECT_EQ(debug_point[0x8009], 0);
}

} // namespace
