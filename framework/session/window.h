// The window: its size, its title, and the presentation of one of the three layers in it
// (the emulated frame, the menu layer, the debugger).
#pragma once

union SDL_Event;

// Returns false if there can be no window; SDL's error text then tells why.
bool session_window_open();
void session_window_close();

// Applies session_fullblit and session_zoomblit. Returns 0 for full screen, else the zoom plus one.
int session_resize();

// The picture is the debugger's while that is open, else the emulated one.
inline constexpr int SESSION_LAYER_MENU = 0, SESSION_LAYER_PICTURE = 1;
void session_redraw(int layer);

// Whether the event calls for presenting again: the window was uncovered or has a new size.
bool session_window_stale(const SDL_Event& event);

// Where in the window the view was last presented.
inline int session_r_x = 0, session_r_y = 0, session_r_w = 0, session_r_h = 0;

// A position in the window as one in the view; -1 before anything has been presented.
int session_view_x(int window_x);
int session_view_y(int window_y);

// Shows the caption, the machine's status and this text.
void session_title(const char* text);

// "SDL" with the accelerated renderer, "sdl" without it.
const char* session_blitinfo();
