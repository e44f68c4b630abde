// The pull-down menu bar, and the check and radio marks with which a machine shows its settings there.
// Codes are compared whole, their Shift and Ctrl bits included.
#pragma once

#include <string_view>

#include "framework/ui/menu_text.h"

inline int session_ui_menusize = 0; // the bar's width in cells; 0 when there is no menu

// Parses the program's menu text. One that session_menu_fits refuses gives no menu.
void session_ui_makemenu(std::string_view menu_text);

// Lets the user choose. The code, or 0, is returned and left in session_event, with its Shift bit moved
// into session_shift.
int session_ui_menubar();

// Of the items with codes from `low` to `high`, the one that equals `value` gets the glyph `mark_on` and
// the others `mark_off`.
void session_menuflags(int value, int low, int high, u8 mark_off, u8 mark_on);
void session_menucheck(int code, bool checked);
void session_menuradio(int value, int low, int high);

// Whether the item shows a mark that is on.
bool session_menumarked(int code);
