// The test machine's menu, which tests also need to find their way through it.
#pragma once

#include "framework/session/menu_lines.h"

inline std::string testbed_menu() {
    return session_join({"File\n"
                         "0x8300 Open any file..\tF3\n"
                         "0x8200 Save memory..\tF2\n"
                         "0x0700 Remove disc\tCtrl-F7\n",
                         MENU_LINES_EXIT,
                         "Edit\n"
                         "0x0500 Reset emulation\tCtrl-F5\n",
                         MENU_LINES_PAUSE, "Settings\n", MENU_LINES_SPEED, "=\n", MENU_LINES_JOYSTICK,
                         "=\n"
                         "0x0900 Tape speed-up\tCtrl-F9\n"
                         "0x8501 60 Hz\n",
                         MENU_LINES_COMMON});
}
