// The disassembler of the 6502 family, undocumented opcodes included.
// It takes its bytes from a reader, so it serves the C64 and the drive alike and never touches I/O.
#pragma once

#include <span>

#include "framework/helpers/types.h"

// Writes the instruction at `address`, at most 12 characters and a NUL, and returns the address after it.
u16 debug_dasm_any(std::span<char> text, u16 address, u8 (*reader)(u16));
