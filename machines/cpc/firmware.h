// Where the ROMs come from: a model's firmware, a Plus cartridge, the disc ROM and a Dandanator card, or
// a description file that lists ROMs and settings. bios_load and bios_reload are in common/machine.h.
#pragma once

#include "machines/common/firmware.h"

// Loads the disc ROM from the program's folder. Its page stays empty unless the file has just its size.
int amsdos_load(const char* name);

// ---- Between firmware.cpp and description.cpp

// Loads the firmware of type_id from the program's folder, even if that model has one already.
int bios_load_default();

// A file without the header that the disc system puts in front of a binary, if it has one.
inline constexpr int AMSDOS_HEADER_SIZE = 128;
ByteView bios_ignore_amsdos(ByteView file);

int bios_load_description(const char* path);
