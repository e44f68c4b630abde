// The port decoder, the PPI, the PSG's input port and the kanji ROM's address counter.
#include "machines/msx/ports.h"

#include <utility>

#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
#include "devices/tape/tape.h"
#include "devices/wd1793/wd1793.h"
#include "framework/state.h"
#include "machines/common/machine.h"
#include "machines/msx/autorun.h"
#include "machines/msx/cmos.h"
#include "machines/msx/firmware.h"
#include "machines/msx/keyboard.h"
#include "machines/msx/opll.h"
#include "machines/msx/optional_roms.h"
#include "machines/msx/raster.h"
#include "machines/msx/sound.h"
#include "machines/msx/tape_traps.h"
#include "machines/msx/vdp_commands.h"

namespace {

// Only the low byte of the address is decoded.
enum Port : u8 {
    PORT_PSG2_SELECT = 0x10,
    PORT_PSG2_WRITE = 0x11,
    PORT_PSG2_READ = 0x12,
    PORT_OPLL_SELECT = 0x7C,
    PORT_OPLL_WRITE = 0x7D,
    PORT_PRINTER_CONTROL = 0x90,
    PORT_PRINTER_DATA = 0x91,
    PORT_VDP = 0x98, // eight
    PORT_PSG_SELECT = 0xA0,
    PORT_PSG_WRITE = 0xA1,
    PORT_PSG_READ = 0xA2,
    PORT_PIO = 0xA8, // four, and their mirrors
    PORT_CLOCK_SELECT = 0xB4,
    PORT_CLOCK_DATA = 0xB5,
    PORT_JIS1_LOW = 0xD8,
    PORT_JIS1_HIGH = 0xD9, // either high one also gives the data
    PORT_JIS2_LOW = 0xDA,
    PORT_JIS2_HIGH = 0xDB,
    PORT_WARM_START = 0xF4,
    PORT_DEVICE_SWITCHES = 0xF5,
    PORT_MAPPER = 0xFC, // four
};

constexpr u8 NOTHING = 0xFF; // what a port reads when no device answers
constexpr u8 GROUP_OF_EIGHT = 7;
constexpr u8 DEVICE_SWITCHES_RESET = 0xFF;

bool is_among_eight(u8 port, Port first) {
    return (port & ~GROUP_OF_EIGHT) == first;
}

// ---- The PPI

enum PioRegister { PIO_A, PIO_B, PIO_C, PIO_CONTROL };
constexpr u8 PIO_MIRROR = 0x04, PIO_REGISTER = 0x03;
constexpr u8 PIO_BIT_SHIFT = 1, PIO_BIT_NUMBER = 7, PIO_BIT_SET = 0x01; // a control byte that sets or clears
constexpr u8 NO_KEYS = 0xFF;
constexpr u8 PIO_SET_MODE = 0x80; // in a control byte; without it the byte sets or clears a bit of port C

bool pio_answers(u8 port) {
    return is_among_eight(port, PORT_PIO) && !(port & PIO_MIRROR && msx_is_plain());
}

void pio_send_c(u8 value) {
    if ((std::exchange(pio_port_c, value) ^ value) & PIO_CLICK) keyclick_send(value & PIO_CLICK);
    pio_tape_output_update();
}

void pio_send_control(u8 value) {
    const u8 bit = u8(1 << (value >> PIO_BIT_SHIFT & PIO_BIT_NUMBER));
    if (value & PIO_SET_MODE)
        pio_control = value;
    else
        pio_send_c(value & PIO_BIT_SET ? pio_port_c | bit : pio_port_c & ~bit);
}

void pio_send(int index, u8 value) {
    switch (index) {
    case PIO_A: pio_port_a = value; return mmu_update();
    case PIO_B: pio_port_b = value; return;
    case PIO_C: return pio_send_c(value);
    case PIO_CONTROL: return pio_send_control(value);
    }
}

u8 pio_recv(int index) {
    switch (index) {
    case PIO_A: return pio_port_a;
    case PIO_B: return autorun_is_typing() ? NO_KEYS : u8(~kbd_bit[pio_port_c & PIO_KEYBOARD_ROW]);
    case PIO_C: return pio_port_c;
    default: return pio_control;
    }
}

// ---- The PSG's port A: the joystick that its port B selects, the keyboard's layout and the cassette

u8 psg_port_recv() {
    constexpr u8 SECOND_JOYSTICK = 0x40;
    constexpr u8 SWITCHES_OPEN = 0x3F, KEYBOARD_LAYOUT = 0x40, TAPE_INPUT = 0x80;

    const bool selected = bool(psg_table[PSG_PORT_B] & SECOND_JOYSTICK) == joystick_bit;
    u8 value = SWITCHES_OPEN;
    if (selected && !autorun_is_typing()) value &= ~joy_bits;
    if (bios_region() & REGION_DATE_ORDER) value |= KEYBOARD_LAYOUT;
    if (tape_fastload && tape) z80_tape_trap();
    if (pio_motor_runs() && tape_status) value |= TAPE_INPUT;
    return value;
}

// ---- The kanji ROM: two halves of 4096 characters, each of 32 bytes

constexpr int KANJI_LOW_SHIFT = 5, KANJI_HIGH_SHIFT = 11; // a character's 32 bytes sit below
constexpr u32 KANJI_BYTE = 0x1F, KANJI_LOW = 0x3F << KANJI_LOW_SHIFT, KANJI_HIGH = 0x3F << KANJI_HIGH_SHIFT;

void kanji_send_low(u32 half, u8 value) {
    kanji_p = half | (kanji_p & KANJI_HIGH) | (value << KANJI_LOW_SHIFT & KANJI_LOW);
}

void kanji_send_high(u32 half, u8 value) {
    kanji_p = half | (kanji_p & KANJI_LOW) | (value << KANJI_HIGH_SHIFT & KANJI_HIGH);
}

u8 kanji_recv() {
    const u8 value = kanji_rom[kanji_p];
    kanji_p = (kanji_p & ~KANJI_BYTE) | ((kanji_p + 1) & KANJI_BYTE);
    return value;
}

// ---- Others

// The printer takes the byte when the strobe rises.
void printer_strobe(u8 value) {
    if (std::exchange(printer_z, value) < value && printer.is_open()) printer_put(printer_t[printer_p]);
}

u8 printer_status() {
    constexpr u8 BUSY = 0x02;
    return printer.is_open() ? NOTHING & ~BUSY : NOTHING;
}

// Some makers inverted this port. Their firmware follows the read with a CPL, which is how we know.
u8 warm_start_recv() {
    constexpr u8 CPL = 0x2F, WARM = 0x80;
    const u8 value = std::exchange(msx2p_flags, u8(msx2p_flags | WARM));
    return z80_peek(z80_pc) == CPL ? u8(~value) : value;
}

} // namespace

void pio_tape_output_update() {
    tape_output = pio_port_c & PIO_TAPE_OUTPUT && tape_is_recording();
}

void pio_reset() {
    pio_port_a = pio_port_b = pio_port_c = 0;
    pio_control = PIO_CONTROL_RESET;
    tape_output = 0;
}

void ioctl_reset() {
    kanji_p = 0;
    msx2p_flags = 0;
    ioctl_flags = DEVICE_SWITCHES_RESET;
}

void z80_send(u16 address, u8 value) {
    const u8 port = u8(address);
    if (is_among_eight(port, PORT_VDP)) return vdp_send(port, value);
    if (pio_answers(port)) return pio_send(port & PIO_REGISTER, value);
    if (port >= PORT_MAPPER) return mapper_send(port - PORT_MAPPER, value);

    switch (port) {
    case PORT_PSG_SELECT: psg_index = value; break;
    case PORT_PSG_WRITE: psg_table_sendto(psg_index, value); break;
    case PORT_PSG2_SELECT:
        if (!playcity_disabled) playcity_select(0, value);
        break;
    case PORT_PSG2_WRITE:
        if (!playcity_disabled) playcity_send(0, value);
        break;
    case PORT_OPLL_SELECT:
        if (opll_internal) opll_setindex(value);
        break;
    case PORT_OPLL_WRITE:
        if (opll_internal) opll_sendbyte(value);
        break;
    case PORT_PRINTER_CONTROL: printer_strobe(value); break;
    case PORT_PRINTER_DATA: printer_t[printer_p] = value; break;
    case PORT_CLOCK_SELECT: cmos_table_select(value); break;
    case PORT_CLOCK_DATA: cmos_table_send(value); break;
    case PORT_JIS1_LOW: kanji_send_low(0, value); break;
    case PORT_JIS1_HIGH: kanji_send_high(0, value); break;
    case PORT_JIS2_LOW:
        if (kanji_has_jis2()) kanji_send_low(KANJI_JIS2, value);
        break;
    case PORT_JIS2_HIGH:
        if (kanji_has_jis2()) kanji_send_high(KANJI_JIS2, value);
        break;
    case PORT_DEVICE_SWITCHES: ioctl_flags = value; break;
    }
}

u8 z80_recv(u16 address) {
    const u8 port = u8(address);
    if (is_among_eight(port, PORT_VDP)) return vdp_recv(port);
    if (pio_answers(port)) return pio_recv(port & PIO_REGISTER);
    if (port >= PORT_MAPPER) return mapper_recv(port - PORT_MAPPER);

    switch (port) {
    case PORT_PSG_READ: return psg_index == PSG_PORT_A ? psg_port_recv() : psg_table_recv();
    case PORT_PSG2_READ: return playcity_disabled ? NOTHING : playcity_recv(0);
    case PORT_PRINTER_CONTROL: return printer_status();
    case PORT_CLOCK_DATA: return cmos_table_recv();
    case PORT_JIS1_HIGH: return bios_is_japanese() ? kanji_recv() : NOTHING;
    case PORT_JIS2_HIGH: return kanji_has_jis2() ? kanji_recv() : NOTHING;
    case PORT_WARM_START: return warm_start_recv();
    default: return NOTHING;
    }
}

// The command engine and the tape keep pace with a faster processor; sound and picture keep real time.
void z80_sync(int time) {
    main_t += time;
    vdp_blit_main(time);
    diskette_main(time);
    if (pio_motor_runs() && tape) {
        audio_dirty = true;
        tape_main(time);
    }

    const int real_time = multi_scale(time);
    if (real_time <= 0) return;
    audio_advance(real_time);
    video_main(real_time);
}
