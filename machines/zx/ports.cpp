// The devices behind each address line, and keeping them in step with the processor.
#include "machines/zx/ports.h"

#include <utility>

#include "devices/dandanator/protocol.h"
#include "devices/fdc765/fdc765.h"
#include "devices/printer/printer.h"
#include "devices/tape/tape.h"
#include "devices/wd1793/wd1793.h"
#include "framework/audio/audio_frame.h"
#include "framework/state.h"
#include "machines/common/machine.h"
#include "machines/zx/boost.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/palette.h"
#include "machines/zx/printers.h"
#include "machines/zx/raster.h"
#include "machines/zx/sound.h"
#include "machines/zx/tape_traps.h"

namespace {

// The address lines. Each of the first three selects a group of devices while it is low.
constexpr u16 A0 = 0x0001, A1 = 0x0002, A2 = 0x0004, A5 = 0x0020, A6 = 0x0040, A7 = 0x0080;
constexpr u16 A8 = 0x0100, A14 = 0x4000, A15 = 0x8000;

// With all of these high the machine's own devices keep quiet, and leave the port to the interfaces.
constexpr u16 INTERFACE_LINES = 0x001F;

constexpr u16 PORT_ULAPLUS_SELECT = 0xBF3B, PORT_ULAPLUS_DATA = 0xFF3B;
constexpr u16 PORT_ZX_PRINTER_LAST = 0xBEFF;

// The +2A/+3's own ports, by their top four lines.
enum Plus3Port { PLUS3_CENTRONICS, PLUS3_PAGING, PLUS3_DISC_STATUS, PLUS3_DISC_DATA };
constexpr int PLUS3_PORT_SHIFT = 12;

// ---- The TR-DOS interface

enum TrdosPort { TRDOS_COMMAND = 0, TRDOS_TRACK = A5, TRDOS_SECTOR = A6 }; // and with both, the data

constexpr u8 TRDOS_DRIVE = 0x03, TRDOS_NO_RESET = 0x04, TRDOS_FIRST_SIDE = 0x10;
u8 trdos_system = TRDOS_NO_RESET; // the interface's own register

void trdos_system_send(u8 value) {
    if (value & ~std::exchange(trdos_system, value) & TRDOS_NO_RESET)
        diskette_status = diskette_cursor[diskette_drive % DISKETTE_DRIVES] == 0 ? DISKETTE_TRACK_0 : 0;
    diskette_drive = value & TRDOS_DRIVE;
    diskette_side = !(value & TRDOS_FIRST_SIDE);
}

void trdos_send(u16 port, u8 value) {
    if (port & A7) return trdos_system_send(value);
    switch (port & (A6 | A5)) {
    case TRDOS_COMMAND: diskette_motor = true; return diskette_send_command(value);
    case TRDOS_TRACK: return diskette_send_track(value);
    case TRDOS_SECTOR: return diskette_send_sector(value);
    default: return diskette_send_data(value);
    }
}

u8 trdos_recv(u16 port) {
    if (port & A7) return diskette_recv_requests();
    switch (port & (A6 | A5)) {
    case TRDOS_COMMAND: return diskette_recv_status();
    case TRDOS_TRACK: return diskette_track;
    case TRDOS_SECTOR: return diskette_sector;
    default: return diskette_recv_data();
    }
}

// ---- A0: the ULA

void ula_send(u8 value) {
    ula_v1 = value;
    ula_border_update();
    if (ula_pentagon) ula_border_retouch();
    tape_output = tape_is_recording() && value & ULA_MIC;
    beeper_send(value);
    boost_border_written();
}

u8 ula_recv(u16 port) {
    // A program that reads the keyboard is not in the middle of a command for the Dandanator.
    dandanator_drop_command();

    u8 low_bits = 0;
    for (int row = 0; row < KBD_ROWS; ++row)
        if (!(port & A8 << row)) low_bits |= autorun_kbd_bit(row);

    if (tape) z80_tape_trap();
    if (tape && tape_enabled)
        low_bits |= tape_status ? 0 : ULA_EAR;
    else
        low_bits |= ula_v1_cache;
    return u8(~low_bits);
}

// A port that nobody answers reads what the ULA is fetching.
u8 floating_bus_recv(u16 port) {
    if (ula_pentagon) return u8(ula_bus);
    if (type_id == TYPE_PLUS3) return NOBODY_ANSWERS;
    const bool held_up = (port & (A15 | A14)) == A14; // until the fetches are over
    if (held_up) return ula_shown_x % 2 ? u8(ula_bus) : NOBODY_ANSWERS;
    return z80_recv_ula();
}

// ---- A1: the AY, the paging, and the +2A/+3's printer and drives

bool has_ay() {
    return type_id != TYPE_48K || !psg_disabled;
}

void paging_send(u8 value) {
    ula_v2 = boost_paging_written(value);
    mmu_update();
    if (paging_locked()) session_dirty = true; // the title tells the size of the memory
}

void plus3_send(u16 port, u8 value) {
    switch (port >> PLUS3_PORT_SHIFT) {
    case PLUS3_CENTRONICS:
        if (printer.is_open()) printer_put(value);
        break;
    case PLUS3_PAGING:
        ula_v3 = value & PLUS3_LATCHED;
        mmu_update();
        if (!disc_disabled) disc_motor_set(value & PLUS3_MOTOR);
        break;
    case PLUS3_DISC_DATA:
        if (!disc_disabled) disc_data_send(value);
        break;
    }
}

void a1_send(u16 port, u8 value) {
    if (port & A15) {
        if (!has_ay()) return;
        return port & A14 ? ay_select(value) : ay_send(value);
    }
    if (type_id == TYPE_48K || paging_locked()) return;
    if (type_id != TYPE_PLUS3 || port & A14)
        paging_send(value);
    else
        plus3_send(port, value);
}

u8 a1_recv(u16 port) {
    if ((port & (A15 | A14)) == (A15 | A14)) return has_ay() ? ay_recv() : NOBODY_ANSWERS;
    if (type_id != TYPE_PLUS3 || paging_locked()) return NOBODY_ANSWERS;

    constexpr u8 PRINTER_BUSY = 0x01;
    switch (port >> PLUS3_PORT_SHIFT) {
    case PLUS3_CENTRONICS: return (z80_recv_ula() & ~PRINTER_BUSY) | (printer.is_open() ? 0 : PRINTER_BUSY);
    case PLUS3_DISC_STATUS: return disc_disabled ? NOBODY_ANSWERS : disc_data_info();
    case PLUS3_DISC_DATA: return disc_disabled ? NOBODY_ANSWERS : disc_data_recv();
    default: return NOBODY_ANSWERS;
    }
}

// ---- A2: the ZX Printer or the Covox, and ULAplus

void a2_send(u16 port, u8 value) {
    if (printer.is_open()) {
        if (type_id == TYPE_48K && port <= PORT_ZX_PRINTER_LAST) zx_printer_send(value);
    } else if (!dac_disabled) {
        covox_send(value);
    }

    if (!ulaplus_enabled) return;
    if (port == PORT_ULAPLUS_SELECT && value <= ULAPLUS_MODE) ulaplus_index = value;
    if (port == PORT_ULAPLUS_DATA) ulaplus_table_send(value);
}

u8 a2_recv(u16 port) {
    if (port == PORT_ULAPLUS_DATA && ulaplus_enabled) return ulaplus_table[ulaplus_index];
    return type_id == TYPE_48K ? zx_printer_recv() : NOBODY_ANSWERS;
}

} // namespace

void ports_reset() {
    diskette_reset();
    trdos_system = TRDOS_NO_RESET;
    disc_reset();
}

// The drives and the tape keep pace with the processor, the sound and the picture with the ULA.
void z80_sync(int time) {
    main_t += time;
    if (type_id == TYPE_PLUS3)
        disc_main(time);
    else
        diskette_main(time);
    if (tape_enabled && tape) {
        audio_dirty |= tape_loud;
        tape_main(time);
    }

    const int ula_time = multi_scale(time);
    if (ula_time <= 0) return;
    audio_advance(ula_time);
    video_main(ula_time);
}

void z80_send(u16 port, u8 value) {
    if ((port & INTERFACE_LINES) == INTERFACE_LINES) {
        if (trdos_mapped) trdos_send(port, value);
        return;
    }
    if (!(port & A0)) ula_send(value);
    if (!(port & A1)) a1_send(port, value);
    if (!(port & A2)) a2_send(port, value);
}

u8 z80_recv(u16 port) {
    if ((port & INTERFACE_LINES) == INTERFACE_LINES) {
        if (trdos_mapped) return trdos_recv(port);
        return port & A5 ? floating_bus_recv(port) : autorun_kbd_bit(KBD_ROW_KEMPSTON);
    }
    switch (~port & (A2 | A1 | A0)) {
    case A0: return ula_recv(port);
    case A1: return a1_recv(port);
    case A2: return a2_recv(port);
    default: return NOBODY_ANSWERS;
    }
}
