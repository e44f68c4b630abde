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

// Brings the drive up to the C64's present cycle, before the port or its directions are written. The bus has
// pulses that leave only a cycle or two to spare, so its edges cannot wait for the next slot.
void c1541_catch_up();

u8 c64_peeks_c1541();   // CLK in bit 6 and DATA in bit 7, set while high
void c64_pokes_c1541(); // the port or its directions have been written
