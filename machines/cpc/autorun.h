// Starting a tape or a disc for the user, by typing the command for it.
#pragma once

#include "framework/helpers/types.h"

// One row of the keyboard as the machine sees it: the typist's while it types, else litegun_kbd_bit.
u8 autorun_kbd_bit(int row);
