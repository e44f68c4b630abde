// The Spectrum's ways to a printer: the ZX Printer of the 48K, and the RS232 socket
// of the 128K and the +2, which hangs on the AY's port A.
#pragma once

#include "framework/helpers/types.h"

void zx_printer_send(u8 value);
u8 zx_printer_recv();

// Whether the AY's selected register leads to a printer.
bool rs232_selected();

// Returns false for a value that is not meant for the printer.
bool rs232_send(u8 value);
u8 rs232_recv();
