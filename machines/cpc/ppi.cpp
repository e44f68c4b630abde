// The PPI's three ports, and the sound chip's bus behind them.
#include "machines/cpc/ppi.h"

#include "devices/printer/printer.h"
#include "devices/psg/psg.h"
#include "devices/tape/tape.h"
#include "framework/audio/audio_frame.h"
#include "machines/common/machine.h"
#include "machines/cpc/autorun.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/raster.h"
#include "machines/cpc/sound.h"
#include "machines/cpc/tape_traps.h"

namespace {

enum Register { PORT_A, PORT_B, PORT_C, CONTROL };
constexpr int REGISTER_SHIFT = 8, REGISTER_MASK = 3; // A8 and A9 choose the register

constexpr u8 CONTROL_C_LOW_INPUT = 0x01, CONTROL_B_INPUT = 0x02, CONTROL_A_INPUT = 0x10;
constexpr u8 CONTROL_SETS_MODE = 0x80; // otherwise it sets or clears a bit of port C
constexpr int CONTROL_BIT_SHIFT = 1, CONTROL_BIT_MASK = 7;
constexpr u8 CONTROL_BIT_SET = 0x01;

// The links say Amstrad and 50 Hz.
constexpr u8 PORT_B_VSYNC = 0x01, PORT_B_LINKS = 0x1E, PORT_B_PRINTER_BUSY = 0x40, PORT_B_TAPE_INPUT = 0x80;

// ---- The sound chip, whose bus the top two bits of port C control

enum PsgFunction { PSG_INACTIVE, PSG_READ, PSG_WRITE, PSG_SELECT };
constexpr int PORT_C_PSG_SHIFT = 6;

int psg_function() {
    return pio_port_c >> PORT_C_PSG_SHIFT;
}

// The keyboard is wired to the chip's own port, and a pressed key reads as 0.
u8 keyboard_row() {
    return ~autorun_kbd_bit(pio_port_c & PORT_C_KEYBOARD_ROW);
}

// A program that plays music while the tape runs is not to be sped up, nor drowned by the tape.
void notice_music() {
    tape_song = (audio_disabled & AUDIO_DISABLED_USER) || tape_delay ? 0 : TAPE_SONG_FRAMES;
}

void port_a_send(u8 value) {
    pio_port_a = value;
    if (psg_function() == PSG_SELECT) psg_index = value;
    if (psg_function() != PSG_WRITE) return;
    psg_table_sendto(psg_index, value);
    if (audio_is_music(psg_index, value)) notice_music();
}

void port_c_send(u8 value) {
    pio_port_c = value;
    switch (psg_function()) {
    case PSG_READ: pio_port_a = keyboard_row(); break;
    case PSG_WRITE:
        psg_table_sendto(psg_index, pio_port_a);
        if (psg_index < PSG_NOISE) notice_music();
        break;
    case PSG_SELECT: psg_index = pio_port_a; break;
    }
    pio_tape_output_update();
}

// A real 8255 clears its ports with every change of mode; the imitation in the ASIC does not.
void mode_send(u8 value) {
    pio_control = value;
    if (!plus_fitted()) {
        pio_port_a = pio_port_b = pio_port_c = 0;
    } else if (value & CONTROL_A_INPUT) {
        pio_port_a = NOBODY_ANSWERS;
        if (psg_function() == PSG_SELECT) psg_index = pio_port_a;
    }
}

void control_send(u8 value) {
    if (value & CONTROL_SETS_MODE) {
        mode_send(value);
    } else {
        const int bit = value >> CONTROL_BIT_SHIFT & CONTROL_BIT_MASK;
        pio_port_c = (pio_port_c & ~(1 << bit)) | (value & CONTROL_BIT_SET) << bit;
        if (psg_function() == PSG_READ) pio_port_a = keyboard_row();
    }
    pio_tape_output_update();
}

// While a DMA channel loads a register, it has the PPI to itself.
void wait_for_dma() {
    if (!plus_fitted() || plus_dma_index < DMA_STAGE_EXECUTE || plus_dma_delay <= 1) return;
    const int wait = plus_dma_delay - 1;
    z80_loss += wait;
    z80_sync(wait);
}

// ---- Reads

u8 port_a_recv() {
    const bool keyboard_selected = psg_index == PSG_PORT_A;
    if ((pio_control & CONTROL_A_INPUT) || (plus_fitted() && keyboard_selected)) {
        const bool scans = keyboard_selected && !(psg_table[PSG_MIXER] & PSG_MIXER_PORT_A_OUTPUT);
        pio_port_a = scans ? keyboard_row() : psg_table_recv();
    }
    return pio_port_a;
}

bool vsync_line() {
    // Type 2 loses the pulse when HSYNC ends together with the line.
    if (crtc_status & CRTC_VSYNC)
        return crtc_type != 2 ||
               crtc_table[R2_HSYNC_POSITION] + crtc_limit_r3x != crtc_table[R0_LINE_TOTAL] + 1;

    // Interlaced video halves the frame, and so gives a second pulse at the interrupt in mid-screen.
    constexpr int MIDDLE_TOP = 260, MIDDLE_BOTTOM = 363, PULSE_LINES = 3;
    return (crtc_table[R8_MODE] & R8_INTERLACE_VIDEO) && irq_timer < PULSE_LINES &&
           video_pos_y >= MIDDLE_TOP && video_pos_y <= MIDDLE_BOTTOM;
}

u8 port_b_recv() {
    if (!plus_fitted() && !(pio_control & CONTROL_B_INPUT)) return pio_port_b;
    if (tape && tape_fastload && tape_loud) z80_tape_trap();
    u8 value = PORT_B_LINKS;
    if (vsync_line()) value |= PORT_B_VSYNC;
    if (!printer.is_open()) value |= PORT_B_PRINTER_BUSY;
    if (tape_status > tape_delay) value |= PORT_B_TAPE_INPUT;
    return value;
}

} // namespace

void pio_reset() {
    pio_port_a = pio_port_b = pio_port_c = pio_control = 0;
    tape_delay = 0;
}

void pio_send(u16 port, u8 value) {
    wait_for_dma();
    switch (port >> REGISTER_SHIFT & REGISTER_MASK) {
    case PORT_A: port_a_send(value); break;
    case PORT_B: pio_port_b = value; break;
    case PORT_C: port_c_send(value); break;
    case CONTROL: control_send(value); break;
    }
}

u8 pio_recv(u16 port) {
    switch (port >> REGISTER_SHIFT & REGISTER_MASK) {
    case PORT_A: return port_a_recv();
    case PORT_B: return port_b_recv();
    case PORT_C: return pio_control & CONTROL_C_LOW_INPUT ? pio_port_c | PORT_C_KEYBOARD_ROW : pio_port_c;
    default: return NOBODY_ANSWERS;
    }
}

void pio_tape_output_update() {
    tape_output = tape_is_recording() && (pio_port_c & PORT_C_TAPE_OUTPUT);
}
