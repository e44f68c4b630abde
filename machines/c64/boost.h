// Shortcuts through the KERNAL: a brief memory test, no waiting for the tape's keys, and LOAD from a T64.
// The processor calls m6510_magick at their addresses.
#pragma once

// Marks those addresses, and the autorun's.
void boost_setup();
