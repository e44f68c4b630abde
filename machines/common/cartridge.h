// The cartridge slot of the MSX and the C64, as the menu, the autorun and the configuration file meet it.
#pragma once

#include "framework/helpers/session_string.h"

inline session_string cart_path; // the file last inserted

// Each machine's cartridge.cpp defines these two. Resetting the machine is up to the caller, and a file
// that is refused leaves the old cartridge in place.
int cart_insert(const char* path);
void cart_remove();

// A cartridge would start before anything else.
void restart_without_cartridge();

// Lets the user choose a file, and restarts the machine with it. Returns whether that came about.
bool command_insert_cartridge(const char* pattern, const char* caption);
