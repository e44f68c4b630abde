// The menu commands that every machine has for its files, firmware, discs, tape and clock, with their
// lines of the menu text. A machine hands COMMON_COMMANDS to the session after its own table.
#pragma once

#include <span>
#include <string_view>

#include "framework/session/commands.h"
#include "machines/common/machine.h"

// Ties the lines of the menu to the code that runs them through shared numbers. Each constant here
// is the key of a row in a command table, and the same number, spelt out in hexadecimal, begins
// the matching line of menu text. The compiler does not compare the two, so a number has to be
// changed in both places. In the lines with a function key the number follows the key: 0x8300 is
// F3, 0xC300 Shift-F3 and 0x0300 Ctrl-F3.
inline constexpr int MENU_OPEN_ANY = 0x8300;
inline constexpr int MENU_LOAD_SNAPSHOT = 0xC300, MENU_LOAD_LAST_SNAPSHOT = 0x0300;
inline constexpr int MENU_SAVE_SNAPSHOT = 0x8200, MENU_SAVE_LAST_SNAPSHOT = 0x0200;
inline constexpr int MENU_STRICT_SNAPSHOTS = 0x851F;

inline constexpr int MENU_FIRMWARE = 0x8500, MENU_RESET = 0x0500;
// The clock's choices take consecutive numbers from MENU_CPU_CLOCK, 0x0601 to 0x0604 in the text
// below. MENU_POWER_BOOST comes right after them, so a fifth choice would collide with it.
inline constexpr int MENU_NEXT_CPU_CLOCK = 0x0600, MENU_CPU_CLOCK = 0x0601, MENU_POWER_BOOST = 0x0605;

// For drive A; MENU_SHIFT makes them drive B's.
inline constexpr int MENU_INSERT_DISC = 0x8700, MENU_CREATE_DISC = 0x8701, MENU_REMOVE_DISC = 0x0700;
inline constexpr int MENU_ENABLE_DRIVES = 0x8510, MENU_STRICT_DISC_WRITES = 0x8590;
inline constexpr int MENU_READ_ONLY_DISCS = 0x8591;

inline constexpr int MENU_INSERT_TAPE = 0x8800, MENU_RECORD_TAPE = 0xC800, MENU_BROWSE_TAPE = 0x8801;
inline constexpr int MENU_REMOVE_TAPE = 0x0800, MENU_TAPE_POLARITY = 0x4801;
inline constexpr int MENU_TAPE_SPEED_UP = 0x0900, MENU_TAPE_ANALYSIS = 0x4900, MENU_TAPE_REWIND = 0x0901;

extern const std::span<const MenuCommand> COMMON_COMMANDS;

// ---- For the tables of the machines that have them

inline constexpr int MENU_PLAY_TAPE = 0x4800;
// The Dandanator's table uses these two numbers as well, so a machine cannot offer both that card
// and a cartridge slot under them.
inline constexpr int MENU_INSERT_CARTRIDGE = 0xC500, MENU_REMOVE_CARTRIDGE = 0x4500;
inline constexpr int MENU_CUSTOM_PALETTE = 0x8B08, MENU_RESET_PALETTE = 0x8B18;
inline constexpr int MENU_PRINTER = 0x852F;

void command_printer();
bool command_printer_checked();
// A ready-made row for a machine's own table, since COMMON_COMMANDS has none for the printer.
inline constexpr MenuCommand PRINTER_COMMAND = {MENU_PRINTER, command_printer, command_printer_checked};

// ---- Menu text

inline constexpr std::string_view MENU_LINES_SNAPSHOTS = "0x8300 Open any file..\tF3\n"
                                                         "0xC300 Load snapshot..\tShift-F3\n"
                                                         "0x0300 Load last snapshot\tCtrl-F3\n"
                                                         "0x8200 Save snapshot..\tF2\n"
                                                         "0x0200 Save last snapshot\tCtrl-F2\n";
inline constexpr std::string_view MENU_LINES_TAPE = "0x8800 Insert tape..\tF8\n"
                                                    "0xC800 Record tape..\tShift-F8\n"
                                                    "0x8801 Browse tape..\n"
                                                    "0x0800 Remove tape\tCtrl-F8\n";
// COMMON_COMMANDS has no row for this number: a machine that shows the line must supply the action
// itself.
inline constexpr std::string_view MENU_LINE_PLAY_TAPE = "0x4800 Play tape\tCtrl-Shift-F8\n";
// Needs only the text, as COMMON_COMMANDS already holds the switch.
inline constexpr std::string_view MENU_LINE_TAPE_POLARITY = "0x4801 Flip tape polarity\n";
inline constexpr std::string_view MENU_LINES_FIRMWARE = "0x8500 Select firmware..\tF5\n"
                                                        "0x0500 Reset emulation\tCtrl-F5\n";
inline constexpr std::string_view MENU_LINES_CPU_CLOCK = "0x0601 1x CPU clock\n"
                                                         "0x0602 2x CPU clock\n"
                                                         "0x0603 4x CPU clock\n"
                                                         "0x0604 8x CPU clock\n";

// The end of the Settings menu.
inline constexpr std::string_view MENU_LINES_MEDIA_SETTINGS = "0x8590 Strict disc writes\n"
                                                              "0x8591 Read-only disc by default\n"
                                                              "0x0900 Tape speed-up\tCtrl-F9\n"
                                                              "0x4900 Tape analysis\tCtrl-Shift-F9\n"
                                                              "0x0901 Tape auto-rewind\n"
                                                              "0x0605 Power-up boost\n";
