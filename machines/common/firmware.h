// The ROMs in the program's folder: the models' own firmware, and that of the drives and other extras.
#pragma once

#include <string_view>

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

// On a machine of several models, the one whose firmware is in mem_rom.
inline constexpr u8 NO_MODEL = 99;
inline u8 old_type_id = NO_MODEL;

// The path of a file in that folder. One that would be too long is empty, which nothing opens.
session_string rom_path(std::string_view name);

// Fills as much of `rom` as the file has, and tells whether that was all of both.
enum class RomFile { MISSING, OTHER_SIZE, FITS };
RomFile rom_load(std::string_view name, ByteSpan rom);
