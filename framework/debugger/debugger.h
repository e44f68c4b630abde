// The debugger as the session sees it: a layer of its own, drawn on request over a copy of the picture,
// and a handler that is offered every key, character and click while it is open.
#pragma once

#include "framework/debugger/debug_state.h"
#include "framework/helpers/session_string.h"
#include "framework/ui/draw.h"

inline ViewLayer debug_frame;

// Where the dialogs start: the last memory file or register log, and the last printed listing.
inline session_string debug_binary, debug_source;

// Draws the whole layer.
void session_debug_show();

// The debugger's codes for keys. Typed characters above the space stand for themselves.
enum DebugKey {
    DEBUG_KEY_SHIFT_TAB = 8,
    DEBUG_KEY_TAB = 9,
    DEBUG_KEY_DOWN = 10,
    DEBUG_KEY_UP = 11,
    DEBUG_KEY_SHIFT_RETURN = 12,
    DEBUG_KEY_RETURN = 13,
    DEBUG_KEY_LEFT = 14,
    DEBUG_KEY_RIGHT = 15,
    DEBUG_KEY_HOME = 16,
    DEBUG_KEY_END = 17,
    DEBUG_KEY_PAGE_DOWN = 18,
    DEBUG_KEY_PAGE_UP = 19,
    DEBUG_KEY_ESCAPE = 27,
    DEBUG_KEY_CLICK = 29, // at session_maus_x, session_maus_y
    DEBUG_KEY_SHIFT_SPACE = 31,
    DEBUG_KEY_SPACE = 32,
};

// The code for an SDL scancode under the present session_shift, or 0. The scancode -1 is a click.
int debug_xlat(int scancode);

// Carries out a command; false for a code that is none, which is then the machine's to handle.
bool session_debug_user(int code);

// Writes out and closes the register log; 0 unless some of it was lost.
int debug_close();
