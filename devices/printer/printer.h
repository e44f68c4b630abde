// The printer: what the emulated machine prints goes to a text file, either byte for byte or, from a
// printer that draws dots, as one line of characters for each row of them.
#pragma once

#include <array>

#include "framework/helpers/file.h"
#include "framework/helpers/types.h"

inline FileWriter printer; // open while the output is being recorded

inline std::array<u8, 260> printer_t{}; // what has not been written yet
inline int printer_p = 0;               // and how much of it
inline u8 printer_z = 0;                // the last value on the port that carries the strobe

// The first write that fails is reported, and the file takes no more.
int printer_create(const char* path);
void printer_close(); // harmless when nothing is open

// Bytes as they come. printer_put flushes a full buffer itself.
void printer_put(u8 value);
void printer_flush();

// Lines. The first character put only starts the line and is not printed; the 256 after it fill it.
void printer_put_in_line(u8 character);
void printer_writeline(); // ends the line, without its trailing spaces
void printer_line();      // the same, unless no line was started
