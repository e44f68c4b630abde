// How a recorder starts its file.
#pragma once

#include "framework/helpers/file.h"
#include "framework/helpers/write_back.h"

// Creates the next numbered file, counting from `number`, and leaves the number it took there.
// Writes `start` into it; if either fails, no file remains, the user is told and the result is null.
// The stream has no buffer, so each later write tells truly how much has reached the file.
File session_createnext(const char* format, u32& number, ByteView start, WriteBackMedium medium);
