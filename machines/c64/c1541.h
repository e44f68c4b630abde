// The 1541 disc drive, device 8: its firmware, its share of the time and its end of the serial bus.
// The processor, the memory and c1541_reset are declared in cpu/m65xx/m6502.h.
#pragma once

#include "cpu/m65xx/m6502.h"
#include "devices/disc_settings.h"

inline constexpr char C1541_FIRMWARE[] = "c1541.rom";

// Loads the firmware of that name from the program's folder. Without it the drive stays off the bus.
int bdos_load(const char* name);

// Runs the drive for sixteen cycles.
void m6510_62500hz_disc();

// After a snapshot has set the processor, the VIAs' registers and disc_track.
void c1541_restore();

// For the status display.
bool c1541_motor_on();
bool c1541_led_on();

// ---- The serial bus, as the second CIA's port A sees it

// Each end sees what the other does to the lines in the very cycle that it happens, since fast loaders leave
// no cycle to spare. So before the port or its directions are written, and before a read (which
// c64_peeks_c1541 does itself), the drive is brought up to the C64's present cycle: it has made each access
// to its bus's VIA that falls in an earlier cycle, and none from that cycle on.
void c1541_catch_up();

u8 c64_peeks_c1541();   // CLK in bit 6 and DATA in bit 7, set while high
void c64_pokes_c1541(); // the port or its directions have been written
