// The members of a ZIP or GZIP archive, one after another. One archive is open at a time:
//     if (puff_open(path) == 0) while (puff_head() == 0) use(puff_name);
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "framework/helpers/types.h"

// The names that archives have.
inline constexpr std::string_view puff_pattern = "*.gz;*.zip";

// The current member's name. A GZIP file's only member is named after the file, less its extension.
inline std::string puff_name;

// 0 when the archive is open, 1 when the file is no archive, -1 when it cannot be opened.
int puff_open(const char* path);

// Steps to the next member: 0 when there is one, 1 when not (the archive is closed), -1 with none open.
int puff_head();

// Writes the current member's content to `target` a piece at a time, so that its size does not matter to
// memory. Returns whether it could be extracted and had the stated size and CRC-32; if not, `target` may
// hold part of it.
bool puff_body(std::FILE* target);

void puff_close();

// Whether the archive opened last has, among the members read so far, any that were passed over because
// their names are too long to keep.
bool puff_left_out();
