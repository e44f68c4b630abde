// The 1541 disc drive, device 8: its firmware, its share of the time and its end of the serial bus.
// The processor, the memory and c1541_reset are declared in cpu/m65xx/m6502.h.
#pragma once

#include "cpu/m65xx/m6502.h"
#include "devices/disc_settings.h"

inline constexpr char C1541_FIRMWARE[] = "c1541.rom";

// Loads the firmware of that name from the program's folder. Without it the drive stays off the bus.
int bdos_load(const char* name);

// Runs the drive through its cycles that begin before this one of the C64's, some sixteen since the last.
void m6510_62500hz_disc();

// After a snapshot has set the processor, the VIAs' registers and disc_track.
void c1541_restore();

// For the status display.
bool c1541_motor_on();
bool c1541_led_on();

// ---- The serial bus, as the second CIA's port A sees it

// A write takes its time to reach the other end: the output of the chip after its cycle, the bus drivers,
// the cable and the input of the chip at the other end. So each end sees what the other did to the lines
// from its own next cycle on, each of the drive's cycles falling in the C64 cycle in which it begins.
//
// A fast loader that moves two bits at a time works only while the round trip lies in a window. The C64 pulls
// CLK with its write in cycle T and reads the port at T + 14, 22, 30 and 38, while the drive looks every 7 of
// its cycles and puts out its pairs 6, 14, 22 and 30 of them after the look that saw CLK. A C64 cycle
// lasts 1.01497 us and a drive cycle 1 us. The look may come up to 7 us after CLK has reached the drive, so
// that the first pair is there by T + 14 only if the round trip is at most 14 x 1.01497 - 6 - 7 = 1.21 us.
// And the drive gains 30 x 0.01497 = 0.45 us by T + 30, by which the third pair must not have given way to
// the fourth: the round trip must be longer than that. Here it is one C64 cycle, 1.01 us, 0.56 us inside the
// one edge and 0.19 us inside the other.
//
// So before the port or its directions are written, the drive is brought up to the end of the C64's present
// cycle, and before a read (which c64_peeks_c1541 does itself) up to its start: it has made each access to
// its bus's VIA in a cycle that begins earlier, and none after.
void c1541_catch_up();

u8 c64_peeks_c1541();   // CLK in bit 6 and DATA in bit 7, set while high
void c64_pokes_c1541(); // the port or its directions have been written
