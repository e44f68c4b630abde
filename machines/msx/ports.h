// The processor's ports, and the 8255 PPI behind four of them: slots, keyboard, cassette and keyclick.
// z80_send, z80_recv and z80_sync are defined here.
#pragma once

#include "machines/msx/memory.h"

// Port A is with the slots, in memory.h. Port B reads the keyboard, whatever was written to it.
inline constexpr u8 PIO_CONTROL_RESET = 0x82;
inline u8 pio_port_b = 0, pio_port_c = 0, pio_control = PIO_CONTROL_RESET;

inline constexpr u8 PIO_KEYBOARD_ROW = 0x0F, PIO_MOTOR_OFF = 0x10, PIO_TAPE_OUTPUT = 0x20, PIO_CLICK = 0x80;

inline bool pio_motor_runs() {
    return !(pio_port_c & PIO_MOTOR_OFF);
}

// Passes port C's cassette output on to the tape, if one is being recorded.
void pio_tape_output_update();

void pio_reset();

inline u8 ioctl_flags = 0xFF; // port 0xF5, with which the firmware switches built-in devices off
inline u8 msx2p_flags = 0;    // port 0xF4, which tells an MSX2+ a warm start from a cold one
inline u32 kanji_p = 0;       // the next byte of the kanji ROM

void ioctl_reset();
