// Bytes and numbers on a plain stream, for files that stay open and are never in memory as a whole.
// The names count the bytes: "ii" is a little-endian pair and "mmmm" a big-endian four.
#pragma once

#include <cstdio>

#include "framework/helpers/types.h"

// Both go on until all bytes have moved or a call moves none, and return how many did.
std::size_t fread1(ByteSpan target, std::FILE* file);
std::size_t fwrite1(ByteView source, std::FILE* file);

// Goes back to the first byte. Unlike std::rewind, it tells whether that worked.
[[nodiscard]] inline bool stream_rewind(std::FILE* file) {
    return std::fseek(file, 0, SEEK_SET) == 0;
}

// -1 when the file ends within the number.
int fgetii(std::FILE* file);
int fgetiii(std::FILE* file);
int fgetiiii(std::FILE* file);
int fgetmm(std::FILE* file);
int fgetmmm(std::FILE* file);
int fgetmmmm(std::FILE* file);

// -1 on failure; otherwise the little-endian ones return the value and the big-endian ones its last byte.
int fputii(int value, std::FILE* file);
int fputiii(int value, std::FILE* file);
int fputiiii(int value, std::FILE* file);
int fputmm(int value, std::FILE* file);
int fputmmm(int value, std::FILE* file);
int fputmmmm(int value, std::FILE* file);
