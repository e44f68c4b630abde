// How the program presents itself: its icon, its help box and its about box.
#include "framework/framework.h"
#include "framework/session/icon.h"
#include "framework/session/menu_lines.h"

// A black case with grey rubber keys and four stripes across its corner.
// clang-format off
constinit const Icon session_icon32xx16 = icon_draw(
    {{'#', 0x222}, {'=', 0x444}, {'o', 0x9AB}, {'w', 0xFFF}, {'R', 0xE22}, {'Y', 0xFD0}, {'G', 0x2C3}, {'B', 0x2BF}},
    {
        "                ",
        "                ",
        " ============== ",
        "=#wwww##########",
        "=###############",
        "================",
        "=##############R",
        "=#o#o#o#o#o#o#RY",
        "=############RYG",
        "=##o#o#o#o##RYGB",
        "=##########RYGB#",
        "=#o#o#ooo#RYGB##",
        "=########RYGB###",
        " #######RYGB### ",
        "                ",
        "                ",
    });
// clang-format on

std::string session_helptext() {
    // The adjacent literals have no commas between them, so the compiler makes them one element
    // between the two shared ones; a stray comma would split it. Each row ends in its own line
    // break, which keeps the shared last lines off the final row. With tab stops every eight
    // columns, the second key falls at column 32 and its text at 40: "Load firmware.." ends at 23
    // and needs two tabs, "Insert disc into A:.." ends at 29 and needs one.
    return session_join({HELP_LINES_FIRST,
                         "F5\tLoad firmware..\t\t^F5\tReset emulation\n"
                         "\t(shift: Dandanator..)\t\t(shift: remove it)\n"
                         "F6\tToggle realtime\t\t^F6\tNext CPU clock\n"
                         "\t(shift: Pentagon)\t\t(shift: previous..)\n"
                         "F7\tInsert disc into A:..\t^F7\tRemove disc from A:\n"
                         "\t(shift: ..into B:)\t\t(shift: ..from B:)\n"
                         "F8\tInsert tape..\t\t^F8\tRemove tape\n"
                         "\t(shift: record..)\t\t(shift: play/stop)\n",
                         HELP_LINES_LAST});
}

// Builds a new string from fixed text at each call, so it doesn't follow the model that is
// currently selected.
std::string session_abouttext() {
    return "An emulator of the ZX Spectrum 16K, 48K, 128K,\n"
           "+2, +2A and +3, and of the Pentagon.\n"
           "\n"
           "Shift is CAPS SHIFT and Ctrl is SYMBOL SHIFT.\n"
           "F10 opens the menu, and F1 lists the keys.";
}
