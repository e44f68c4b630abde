// The YM recorder: one set of AY registers for every frame, saved as a YM3 file for music players.
// The file holds each register's values in one run, so the frames wait in a temporary file until the end.
#pragma once

#include <array>

#include "framework/helpers/file.h"
#include "framework/helpers/types.h"

// Registers 0 to 13 of an AY clocked at 2 MHz. The last is 0xFF unless the envelope restarts.
inline constexpr int YM3_REGISTERS = 14;
using Ym3Frame = std::array<u8, YM3_REGISTERS>;

inline FileWriter ym3_file;  // open while recording
inline int ym3_nextfile = 1; // the number from which the next recording's name is sought

// Fails while another recording runs.
int ym3_create(const char* path);

// Records one frame; does nothing unless a recording runs. The first frame that cannot be stored is
// reported, and the recording takes no more.
void ym3_append(const Ym3Frame& frame);

// Returns 1 when nothing was being recorded. If the file cannot be completed, that is reported and the
// frames stay in the temporary file, whose name is the recording's followed by "$".
int ym3_close();

// Records the present state of the machine's sound chip, once a frame while ym3_file is open.
// The AY's is in ym3_ay.cpp; a machine with another chip defines its own.
void ym3_write();
