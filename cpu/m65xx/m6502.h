// The 1541 drive's 6502, timed by whole instructions: its registers, and what it needs from the drive,
// which defines the hooks.
#pragma once

#include <array>

#include "cpu/m65xx/m65xx_alu.h"

inline u16 m6502_pc = 0;
inline u8 m6502_a = 0, m6502_x = 0, m6502_y = 0;
inline u8 m6502_s = 0;
inline u8 m6502_p = 0;    // N and Z are up to date only between runs
inline int m6502_irq = 0; // the VIAs' request line, 0 or 1
inline int m6502_int = 0; // that line as the last instruction latched it
inline int m6502_t = 0;   // cycles run ahead of the C64; the drive's scheduler keeps it

// Resets the registers, but not the request line.
void m6502_reset();

// Runs instructions and interrupt entries until `budget` cycles have passed; the last one may run past it.
// But an instruction whose access to a device that is timed to the cycle would fall past the budget is left
// for the next run, which then begins with it. A budget of 0 or less runs exactly one instruction or
// interrupt entry, whatever it accesses.
void m6502_main(int budget);

// ---- The drive's side

// The address space. The core reads the RAM, which shows twice, and the ROM directly.
inline std::array<u8, 64 * KB> c1541_mem;
inline constexpr u16 C1541_RAM_SIZE = 0x0800;
inline constexpr u16 C1541_IO_START = 0x1000, C1541_IO_END = 0x2000;
inline constexpr u16 C1541_ROM_START = 0xC000;

u8 m6502_recv(u16 address);             // $1000-$BFFF
void m6502_send(u16 address, u8 value); // $1000-$1FFF

// For m6502_recv and m6502_send, before an access that others must see in its own cycle: whether that
// cycle lies past the run's budget (a read-modify-write's counts from its last write, the one that changes
// something). If so, the core takes the instruction back and ends the run before it, and the hook must
// change nothing; what a read returns is thrown away.
bool m6502_access_waits();
void m6502_sync(int cycles); // ends every run, with the cycles that it took
void c1541_reset();          // the whole drive, m6502_reset included; a JAM opcode calls it

// Cycles until the next byte has passed under the head. The core counts it down after every instruction
// and, at zero or below, calls m6502_byte_ready. The drive may also set it, from any of its hooks.
inline int m6502_byte_t = 0;

// Turns the disc on by one byte and adds the next one's cycles to m6502_byte_t (any large number will do
// while the motor is off). Returns whether the byte-ready line pulses, which sets the processor's V flag.
bool m6502_byte_ready();
