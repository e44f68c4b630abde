// How the program presents itself: its icon, its help box and its about box.
#include "framework/framework.h"
#include "framework/session/icon.h"
#include "framework/session/menu_lines.h"

// A dark case with pale keys and blue cursor keys, and a red cartridge standing in its slot.
// clang-format off
constinit const Icon session_icon32xx16 = icon_draw(
    {{'#', 0x334}, {'=', 0x667}, {'o', 0xDDD}, {'B', 0x49F}, {'R', 0xD22}, {'Y', 0xFD4}, {'G', 0x3E4}},
    {
        "                ",
        "        RRRRRR  ",
        "        RYYYYR  ",
        "        RYYYYR  ",
        "        RRRRRR  ",
        " ======#RRRRRR# ",
        "================",
        "#G##############",
        "################",
        "#o#o#o#o#o###B##",
        "############B#B#",
        "##o#o#o#o#o##B##",
        "################",
        "#o#oooooo#o#####",
        " ############## ",
        "                ",
    });
// clang-format on

std::string session_helptext() {
    return session_join({HELP_LINES_FIRST,
                         "F5\tLoad firmware..\t\t^F5\tReset emulation\n"
                         "\t(shift: load cart..)\t\t(shift: eject cart)\n"
                         "F6\tToggle realtime\t\t^F6\tNext CPU speed\n"
                         "\t(shift: ..disc cnt.)\t\t(shift: previous..)\n"
                         "F7\tInsert disc into A:..\t^F7\tEject disc from A:\n"
                         "\t(shift: ..into B:)\t\t(shift: ..from B:)\n"
                         "F8\tInsert tape..\t\t^F8\tRemove tape\n"
                         "\t(shift: record..)\n",
                         HELP_LINES_LAST});
}

std::string session_abouttext() {
    return "An emulator of the MSX 1/2/2+.\n"
           "\n"
           "Keypad 1 to 5 are F1 to F5, and 6 is SELECT.\n"
           "Page Up is CODE, Page Down GRAPH and End STOP.\n"
           "F10 opens the menu, and F1 lists the keys.";
}
