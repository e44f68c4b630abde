// The modal dialogs: message boxes, the list box, the line editor and the key prompt. Texts are UTF-8.
// Each presents the emulated picture again before it returns.
#pragma once

#include "framework/helpers/scratch.h"
#include "framework/ui/modal.h"

// ---- Message boxes. Line feeds separate the lines, and a tab moves on to the next multiple of 8 columns.

// These wait for Return, Space, Escape or a click. The text or the caption being null gives -1, else 0.
int session_ui_text(const char* text, const char* caption, bool with_icon);
int session_message(const char* text, const char* caption);
int session_aboutme(const char* text, const char* caption); // with the program's icon
int session_error(const char* text);                        // captioned "Error!"

// Asks for the key that is to stand for `text`: its scancode (1 to 255), or UI_CANCELLED.
int session_ui_scan(const char* text);

// ---- List box. A list is NUL-terminated entries closed by an empty one, as in "YES\0NO\0".

inline constexpr int UI_NO_SELECTION = -1;

// The position of the entry chosen, which is also copied into session_parmtr, or UI_CANCELLED.
// Tab and the right button call `callback`, if there is one. With `hover`, which suits short lists, the
// highlight follows the mouse and one click chooses.
int session_ui_list(int selection, const char* list, const char* caption, int (*callback)(), bool hover);
int session_list(int selection, const char* list, const char* caption);

// ---- Line editor

inline constexpr int UI_LINE_LIMIT = UI_WIDEST_TEXT - 1; // characters; the cursor needs a cell after them

// Edits session_parmtr and returns its length in bytes, or UI_CANCELLED, as it does at once for a text
// that is over the limit to begin with.
int session_ui_line(const char* caption);
