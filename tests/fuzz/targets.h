// What the fuzzer feeds: each target takes any bytes at all, and must neither crash nor hang.
// scripts/fuzz searches for inputs that do; the tests replay those in tests/fuzz/cases.
#pragma once

#include "framework/helpers/types.h"

// Opens the file that the input describes (see loader_input.h), and then puts it to use.
// Returns whether a loader took it.
bool fuzz_loader(ByteView input);

// Starts the machine with this configuration file, and saves it again.
void fuzz_config(ByteView input);

// Lists and extracts the members of a ZIP or GZIP file. Returns how many came out whole.
int fuzz_archive(ByteView input);
