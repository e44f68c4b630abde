// The TR-DOS disc interface: its firmware, and the TRD and SCL images that it puts into the WD1793's drives.
// The processor pages the firmware in and out through the hooks of cpu/z80/machine_zx.h.
#pragma once

#include <array>

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

inline std::array<u8, 16 * KB> trdos_rom{}; // its first byte is 0 while none is loaded
inline session_string trdos_path;           // the image last opened

// The catalogue, with which every image begins. An entry starts with the name and a one-letter extension.
inline constexpr int TRDOS_ENTRIES = 128, TRDOS_ENTRY_SIZE = 16;
inline constexpr int TRDOS_NAME_SIZE = 8;

// Loads the firmware of that name from the program's folder.
int trdos_load(const char* name);

// Empties the drive, even when it fails. An SCL image is always protected.
int trdos_open(const char* path, int drive, bool canwrite);

// Empties the drive, writing a changed image back.
void trdos_close(int drive);

// Writes a blank image of 80 tracks on two sides.
int trdos_create(const char* path);
