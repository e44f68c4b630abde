// The two 6526 CIAs, numbered 0 and 1 here. The first has the keyboard, the joysticks, the cassette's
// read line and the IRQ; the second the VIC-II's bank, the serial bus and the NMI.
#pragma once

#include <array>
#include <span>

#include "machines/c64/memory.h"

// ---- Registers

inline constexpr int CIA_COUNT = 2, CIA_REGISTERS = 16;
inline constexpr int CIA_SPAN = 0x100; // the second chip is a page above the first

// As last written, which makes 4 to 7 the timers' latches, 8 to 11 the alarm and 13 the interrupt mask.
constexpr std::span<u8, CIA_REGISTERS> cia_table(int n) {
    return std::span<u8, CIA_REGISTERS>(mem_i_o.data() + MEM_I_O_CIA + CIA_SPAN * n, CIA_REGISTERS);
}

inline constexpr int CIA_PORT_A = 0, CIA_PORT_B = 1, CIA_DIRECTION_A = 2;
inline constexpr int CIA_TIMER_A = 4, CIA_TIMER_B = 6; // the low byte, then the high one
inline constexpr int CIA_TENTHS = 8, CIA_SECONDS = 9, CIA_MINUTES = 10, CIA_HOURS = 11;
inline constexpr int CIA_SERIAL = 12, CIA_INTERRUPTS = 13, CIA_CONTROL_A = 14, CIA_CONTROL_B = 15;

void cia_reset();
u8 cia_recv(int n, int index);
void cia_send(int n, int index, u8 value);

inline bool cia_nouveau = true; // setting: the later model

// ---- Ports

// What the chip drives on a port. The lines that are inputs float high.
inline u8 cia_port_output(int n, int port) {
    return u8(cia_table(n)[port] | ~cia_table(n)[port + CIA_DIRECTION_A]);
}

// A bit for each key held: the eight rows of the matrix, a row that the chip does not see, and the joystick.
inline constexpr int KBD_JOYSTICK_ROW = 9;
inline std::array<u8, KBD_JOYSTICK_ROW + 1> kbd_bits;

// ---- Interrupts

inline constexpr u8 CIA_IRQ_TIMER_A = 0x01, CIA_IRQ_TIMER_B = 0x02, CIA_IRQ_ALARM = 0x04;
inline constexpr u8 CIA_IRQ_SERIAL = 0x08, CIA_IRQ_FLAG = 0x10, CIA_IRQ_RAISED = 0x80;
inline std::array<u8, CIA_COUNT> cia_port_13; // the flags

// Sets a flag and, if the mask allows, raises the chip's line.
void cia_interrupt(int n, u8 source);

// ---- Timers. From outside the chips, call cycles_sync before reading or changing any of this.

inline constexpr u8 CIA_STATE_STOPPED = 1, CIA_STATE_COUNTING = 2, CIA_STATE_STOPPING = 3;
inline constexpr u8 CIA_STATE_STARTING = 6, CIA_STATE_LOAD_STOP = 9, CIA_STATE_LOAD_COUNT = 10;
inline constexpr u8 CIA_STATE_LOAD_START = 14;
inline std::array<u8, CIA_COUNT> cia_state_a, cia_state_b;
inline std::array<int, CIA_COUNT> cia_count_a, cia_count_b;

// A write to the control register that has yet to take effect: this plus the byte, or else zero.
inline constexpr int CIA_EVENT = 0x100;
inline std::array<int, CIA_COUNT> cia_event_a, cia_event_b;

// After a snapshot has set the control registers: works out the states and what each timer counts.
void cia_restore(int n);

// For how many more cycles the timers merely count down, and so need no stepping.
int cia_quiet_cycles();

// Counts down to main_t, and has the next cycle stepped.
void cia_sync();

// Steps the timers through the cycle that follows main_t.
void cia_step();

// ---- The serial register

inline std::array<u8, CIA_COUNT> cia_serialz;  // bytes waiting to be shifted out, up to two
inline std::array<int, CIA_COUNT> cia_serials; // timer A's underflows until the first of them is

// ---- Time of day

// Tenths, then seconds, minutes and hours in BCD; bit 7 of the hours is PM.
inline constexpr int CIA_CLOCK_REGISTERS = CIA_HOURS + 1 - CIA_TENTHS;
inline std::array<std::array<u8, CIA_CLOCK_REGISTERS>, CIA_COUNT> cia_hhmmssd;
inline std::array<bool, CIA_COUNT> cia_port_11; // the clock is halted between the hours and the tenths
inline u8 vicii_n_cia = 1;                      // frames until the next tenth

// At every frame start: the mains frequency drives the clocks.
void cia_frame();
