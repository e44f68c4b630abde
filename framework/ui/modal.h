// What every dialog does alike: freezing the picture behind itself, waiting for one event at a time,
// and showing the picture again. The machine does not run meanwhile.
#pragma once

#include "framework/ui/draw.h"

// The box being shown, and the last mouse position counted from its corner, all in cells.
inline int session_ui_base_x = 0, session_ui_base_y = 0;
inline int session_ui_size_x = 0, session_ui_size_y = 0;
inline int session_ui_maus_x = 0, session_ui_maus_y = 0;

inline int session_ui_char = 0;       // the Latin-1 character typed with the last event, or 0
inline bool session_ui_shift = false; // Shift was held at the last key press
inline bool session_ui_char0 = false; // the next typed character belongs to a key that a dialog took

// Copies the visible part of the emulated frame.
void session_backupvideo(ViewLayer& layer);

void session_ui_init(); // releases the keys, pauses the sound and freezes the picture in the menu layer
void session_ui_loop(); // wipes what was drawn over that picture
void session_ui_show(); // presents the menu layer
void session_ui_exit(); // presents the picture again

// Makes a box the current one and draws its bevel and its caption, below which its contents begin.
void session_ui_drawbox(std::string_view caption, int x, int y, int w, int h);
bool session_ui_maus_inside();

// Waits for an event: a key's SDL scancode, or one of the codes below. Closing the window is Escape,
// and the wheel is Page Up and Page Down.
int session_ui_exchange();
inline constexpr int UI_EVENT_NO_KEY = 0; // as when a character was typed
inline constexpr int UI_EVENT_MOTION = -1, UI_EVENT_CLICK = -2, UI_EVENT_RIGHT_CLICK = -3;

// Waits for a key that can be assigned to something and returns its scancode; UI_CANCELLED for Escape or
// a click outside the current box, and 0 when there is no answer yet.
int session_ui_redefine();
inline constexpr int UI_CANCELLED = -1;
