// The lines of the menu text and of the help text that all programs share.
// A machine strings them together with its own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

std::string session_join(std::initializer_list<std::string_view> texts);

// The end of the File menu.
inline constexpr std::string_view MENU_LINES_EXIT = "=\n"
                                                    "0x0080 E_xit\n";

// For the Edit menu.
inline constexpr std::string_view MENU_LINES_PAUSE = "0x8F00 Pause\tPause\n"
                                                     "0x8900 Debug\tF9\n";

// For the Settings menu.
inline constexpr std::string_view MENU_LINES_SPEED = "0x8601 1x real speed\n"
                                                     "0x8602 2x real speed\n"
                                                     "0x8603 3x real speed\n"
                                                     "0x8604 4x real speed\n"
                                                     "0x8600 Run at full throttle\tF6\n";
inline constexpr std::string_view MENU_LINES_JOYSTICK = "0x0400 Virtual joystick\tCtrl-F4\n"
                                                        "0x0401 Redefine virtual joystick\n";

// The last four menus, whole: Audio, Video, Window and Help.
std::string session_common_menus();

// The help text's first lines (F1 to F4) and its last (from F9 on).
inline constexpr std::string_view HELP_LINES_FIRST = "F1\tHelp..\t\t\t^F1\tAbout..\t\n"
                                                     "F2\tSave snapshot..\t\t^F2\tSave last snapshot\n"
                                                     "F3\tOpen any file..\t\t^F3\tLoad last snapshot\n"
                                                     "F4\tToggle sound\t\t^F4\tToggle joystick\n";
inline constexpr std::string_view HELP_LINES_LAST = "F9\tDebug\t\t\t^F9\tToggle fast tape\n"
                                                    "\t(shift: view status)\t\t(shift: ..fast load)\n"
                                                    "F10\tMenu\n"
                                                    "F11\tNext palette\t\t^F11\tNext scanlines\n"
                                                    "\t(shift: previous..)\t\t(shift: ..filter)\n"
                                                    "F12\tSave screenshot\t\t^F12\tRecord wavefile\n"
                                                    "\t(shift: record film)\t\t(shift: ..YM file)\n"
                                                    "Num.+\tRaise frameskip\t\tNum.*\tMax frameskip\n"
                                                    "Num.-\tLower frameskip\t\tNum./\tNo frameskip\n"
                                                    "Pause\tPause/continue\t\t*Return\tMaximize/restore\t\n"
                                                    "*Up\tIncrease zoom\t\t*Down\tDecrease zoom\n"
                                                    "*Right\tSpeed action up\t\t*Left\tSlow action down";
