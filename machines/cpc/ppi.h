// The 8255 PPI, through which the processor reaches the sound chip, the keyboard, the tape deck
// and the VSYNC line.
#pragma once

#include "framework/helpers/types.h"

inline u8 pio_port_a = 0; // the sound chip's data bus
inline u8 pio_port_b = 0;

inline u8 pio_port_c = 0;
inline constexpr u8 PORT_C_KEYBOARD_ROW = 0x0F, PORT_C_TAPE_MOTOR = 0x10, PORT_C_TAPE_OUTPUT = 0x20;

inline u8 pio_control = 0; // the last mode byte

// Frames until the tape is up to speed. The main loop counts it down while the motor runs, and else up.
inline int tape_delay = 0;

void pio_reset();

// A8 and A9 choose the register.
void pio_send(u16 port, u8 value);
u8 pio_recv(u16 port);

// Passes port C's output line on to a tape that is being recorded.
void pio_tape_output_update();
