// Palette files: one colour a line, as red, green and blue in hexadecimal.
#pragma once

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"

inline session_string palette_path; // the file last loaded

// Fills `colours` from a file that holds exactly that many and returns 0, or changes nothing: -1.
// A file of more than a few hundred lines, comments and all, is no palette.
int palette_file_load(const char* path, std::span<Pixel> colours);
