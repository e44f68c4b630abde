// The file behind every tape deck: a buffered byte reader with absolute positions, and the matching
// writer for recordings. It knows no tape format and links without the player.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>

#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"
#include "parameters.h"

inline std::FILE* tape = nullptr; // null while the deck is empty
inline session_string tape_path;  // the last tape inserted; it outlives the tape

inline std::array<u8, TAPE_BUFFER_SIZE> tape_buffer; // read ahead, or waiting to be written
inline int tape_offset = 0;                          // the next position in it
inline int tape_length = 0;                          // the bytes read into it

inline int tape_filesize = 0;
inline int tape_filetell = 0; // the position of the next byte
inline int tape_filebase = 0; // and of the first block or sample, where a rewind goes

// ---- Opening and closing. No file may be open already; tape_path is left to the caller.

// Measures the file and buffers its first bytes, with zeros after a short file. False, and nothing is
// open, when it is unreadable or empty.
bool tape_file_open(const char* path);
bool tape_file_create(const char* path);

// Closes the file, if any, and clears the buffer, the size and the position. It does not write the buffer.
void tape_file_close();

// ---- Reading

// Both keep within 0 to tape_filesize and return the new position.
int tape_seek(i64 position);
int tape_skip(i64 count);

// The next 1, 2, 3 and 4 bytes, lowest first; -1 when the file ends before the value does.
int tape_getc();
int tape_getcc();
int tape_getccc();
int tape_getcccc();

// The next byte, or -1, without passing it.
int tape_peekc();

// Whether the file holds `signature` at `position`. The tape stays where it is.
bool tape_matches(int position, std::string_view signature);

// What tape_getcccc makes of a four-letter name.
constexpr int tape_tag(const char (&name)[5]) {
    return name[0] | name[1] << 8 | name[2] << 16 | name[3] << 24;
}

// ---- Writing

void tape_putc(int byte);
void tape_putcccc(u32 value);
void tape_puts(std::string_view text);

// Writes out the bytes waiting in the buffer. The user is told of the first failure, at which the file ends.
void tape_file_flush();
