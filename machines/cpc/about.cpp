// How the program presents itself: its icon, its help box and its about box.
#include "framework/framework.h"
#include "framework/session/icon.h"
#include "framework/session/menu_lines.h"

// A monitor with yellow lines on blue, over a dark keyboard with red, green and blue keys.
// clang-format off
constinit const Icon session_icon32xx16 = icon_draw(
    {{'#', 0x333}, {'=', 0x666}, {'o', 0xAAA}, {'.', 0x009}, {'Y', 0xFF0}, {'R', 0xE22}, {'G', 0x2C3}, {'B', 0x39F}},
    {
        "  ============  ",
        "  =..........#  ",
        "  =.YYY.YYYY.#  ",
        "  =..........#  ",
        "  =.YYYYY....#  ",
        "  =..........#  ",
        "  =.YY.......#  ",
        "  =.YY.......#  ",
        "  =###########  ",
        "     ######     ",
        "================",
        "=Ro#o#o#o#BB#==#",
        "=#########BB#==#",
        "=G#o#o#o#o#G####",
        "=##ooooooo###RR#",
        " ############## ",
    });
// clang-format on

std::string session_helptext() {
    return session_join({HELP_LINES_FIRST,
                         "F5\tLoad firmware..\t\t^F5\tReset emulation\n"
                         "\t(shift: load Dntr..)\t\t(shift: eject Dntr)\n"
                         "F6\tToggle realtime\t\t^F6\tNext CPU speed\n"
                         "\t(shift: ..CRTC)\t\t\t(shift: previous..)\n"
                         "F7\tInsert disc into A:..\t^F7\tEject disc from A:\n"
                         "\t(shift: ..into B:)\t\t(shift: ..from B:)\n"
                         "F8\tInsert tape..\t\t^F8\tRemove tape\n"
                         "\t(shift: record..)\n",
                         HELP_LINES_LAST});
}

std::string session_abouttext() {
    return "An emulator of the Amstrad CPC 464, 664 and 6128,\n"
           "and of the Plus range.\n"
           "\n"
           "Insert is COPY, and the keypad has f0 to f9.\n"
           "F10 opens the menu, and F1 lists the keys.";
}
