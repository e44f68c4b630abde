// T64 archives: a directory of programs and their bytes, with no signal to play. While one is in the
// deck, tape_filesize is the number of its entries and tape_filetell the current one.
#pragma once

#include <string>

// Whether the file just opened in the deck is an archive. If so, its directory is kept.
bool t64_open();

// An entry's line of the catalogue.
std::string t64_describe(int index);

// Does the KERNAL's LOAD from tape, by its variables in the zero page. Returns 0 if a program was loaded.
int t64_loadfile();
