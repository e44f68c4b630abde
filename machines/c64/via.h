// The drive's two 6522 VIAs, numbered 0 and 1 here: their registers, timer 1 and the interrupt line that
// they share. What is wired to their ports is in c1541.cpp.
#pragma once

#include <span>

#include "cpu/m65xx/m6502.h"

inline constexpr int VIA_BUS = 0, VIA_DISC = 1, VIA_COUNT = 2;
inline constexpr u16 VIA_START = 0x1800, VIA_SPAN = 0x400; // each repeats all through its span
inline constexpr int VIA_REGISTERS = 16;

constexpr std::span<u8, VIA_REGISTERS> via_table(int n) {
    return std::span<u8, VIA_REGISTERS>(c1541_mem.data() + VIA_START + VIA_SPAN * n, VIA_REGISTERS);
}

inline constexpr int VIA_PORT_B = 0, VIA_PORT_A = 1, VIA_DIRECTION_B = 2;
inline constexpr int VIA_TIMER_1 = 4, VIA_LATCH_1 = 6, VIA_TIMER_2 = 8; // the low byte, then the high one
inline constexpr int VIA_PERIPHERAL = 12, VIA_FLAGS = 13, VIA_ENABLED = 14;
inline constexpr int VIA_PORT_A_QUIET = 15; // port A without its handshake

inline constexpr u8 VIA_IRQ_CA1 = 0x02, VIA_IRQ_TIMER_2 = 0x20, VIA_IRQ_TIMER_1 = 0x40;

void via_reset();

// `inputs` is the level of the pins, for a read of one of the ports.
u8 via_recv(int n, int index, u8 inputs);
void via_send(int n, int index, u8 value);

inline u8 via_port_b_output(int n) {
    return via_table(n)[VIA_PORT_B] & via_table(n)[VIA_DIRECTION_B];
}

void via_interrupt(int n, u8 source);

// Sets m6502_irq while either chip has a flag that is enabled.
void via_update_irq();

// Runs both chips' timer 1.
void via_count(int cycles);
