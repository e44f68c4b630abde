// The two uPD765 drives of the CPC and the Spectrum +3 as the user meets them: in the menu and the status.
#pragma once

#include <array>

#include "devices/fdc765/dsk_image.h"
#include "machines/common/commands.h"
#include "machines/common/machine.h"

// Fits the uPD765 drives into the common menu. dsk_system supplies the functions behind insert,
// create and remove, whose rows are in COMMON_COMMANDS, so the table here adds only the flipping
// of sides.
DiscSystem dsk_system();
void dsk_show_status();

inline constexpr int MENU_FLIP_DISC = 0x0701;

// Each row inverts its own drive's flag and shows it as the tick.
inline constexpr std::array<MenuCommand, 2> DSK_COMMANDS{{
    {MENU_FLIP_DISC, [] { disc_flip[0] = !disc_flip[0]; }, [] { return disc_flip[0]; }},
    {MENU_FLIP_DISC | MENU_SHIFT, [] { disc_flip[1] = !disc_flip[1]; }, [] { return disc_flip[1]; }},
}};

// Drive B's numbers are drive A's with MENU_SHIFT added: 0x0701 becomes 0x4701.
inline constexpr std::string_view MENU_LINES_DSK = "0x8700 Insert disc into A:..\tF7\n"
                                                   "0x8701 Create disc in A:..\n"
                                                   "0x0701 Flip disc sides in A:\n"
                                                   "0x0700 Remove disc from A:\tCtrl-F7\n"
                                                   "0xC700 Insert disc into B:..\tShift-F7\n"
                                                   "0xC701 Create disc in B:..\n"
                                                   "0x4701 Flip disc sides in B:\n"
                                                   "0x4700 Remove disc from B:\tCtrl-Shift-F7\n";
