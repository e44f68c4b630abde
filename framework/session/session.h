// The life of a program, in the order in which its main function calls it: session_prae, the machine's
// set-up, session_arguments, the firmware, session_start, the main loop, session_byebye, session_post.
#pragma once

#include <span>
#include <string_view>

#include "framework/config/settings.h"
#include "framework/helpers/session_string.h"
#include "framework/session/input.h"
#include "framework/session/pacing.h"
#include "framework/state.h"

// The program's name and version, and the machine's status, which session_clean keeps up to date.
extern const char* const session_caption;
inline session_string session_info;

// ---- Start-up

// Finds the program's folder and reads the configuration file. The path is argv[0], which is the last
// resort for the folder. Returns 0, or 1 after printing that the folder cannot be found, as when its path
// is too long to keep: then no other folder stands in for it, and the program ends having written nothing.
int session_prae(const char* program_path);

// Opens the window, the menu, the joystick and the sound device. Returns null, or what went wrong.
const char* session_create(std::string_view menu_text);

// session_create, the machine's keys (on top of the function keys), its palette and the window's size.
// Returns 0, or 1 after printing what went wrong.
int session_start(std::string_view menu_text, std::span<const KeyBinding> keys);

// Prints an error for which there is no window, and returns the exit code 1. Control characters in it,
// as a file's name may have, are shown as their codes.
int printferror(const char* text);

// ---- The main loop: this, then the processor until session_signal is set, then session_update

// Handles the host's events, waiting for them while paused or debugging. Returns true to quit.
bool session_listen();

// ---- Shutdown

void session_byebye();

// Closes the recordings and saves the settings. Returns the exit code: 1 if a write-back has failed.
int session_post();
