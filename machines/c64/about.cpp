// How the program presents itself: its icon, its help box and its about box.
#include "framework/framework.h"
#include "framework/session/icon.h"
#include "framework/session/menu_lines.h"

// A blue screen in its lighter border, with a prompt and the cursor, above a beige keyboard.
// clang-format off
constinit const Icon session_icon32xx16 = icon_draw(
    {{'b', 0x87E}, {'B', 0x43A}, {'#', 0xCB9}, {'=', 0x987}, {'o', 0x432}, {'f', 0xD94}},
    {
        "  bbbbbbbbbbbb  ",
        "  bBBBBBBBBBBb  ",
        "  bBbbbbbBbBBb  ",
        "  bBBBBBBBBBBb  ",
        "  bBbbBBBBBBBb  ",
        "  bBbbBBBBBBBb  ",
        "  bBBBBBBBBBBb  ",
        "  bBBBBBBBBBBb  ",
        "  bbbbbbbbbbbb  ",
        "                ",
        " ############## ",
        "#ooooooooooo#ff#",
        "##ooooooooo##ff#",
        "####ooooo#######",
        "================",
        " ============== ",
    });
// clang-format on

std::string session_helptext() {
    return session_join({HELP_LINES_FIRST,
                         "F5\tLoad firmware..\t\t^F5\tReset emulation\n"
                         "\t(shift: load cart..)\t\t(shift: eject cart)\n"
                         "F6\tToggle realtime\t\t^F6\tNext CPU speed\n"
                         "\t(shift: ..disc cnt.)\t\t(shift: previous..)\n"
                         "F7\tInsert disc into 8:..\t^F7\tEject disc from 8:\n"
                         "F8\tInsert tape..\t\t^F8\tRemove tape\n"
                         "\t(shift: record..)\t\t(shift: play/stop)\n",
                         HELP_LINES_LAST});
}

std::string session_abouttext() {
    return "An emulator of the PAL Commodore 64,\n"
           "with its cassette deck and a 1541 disc drive.\n"
           "\n"
           "Escape is RUN/STOP, End is RESTORE, Tab is CTRL\n"
           "and Ctrl is C=. The keypad has F1 to F8.\n"
           "F10 opens the menu, and F1 lists the keys.";
}
