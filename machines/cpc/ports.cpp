// The processor's view of the devices: keeping them in step with it, and the port decoder.
// Each device looks at an address line or two only, so one access may reach several.
#include "devices/disc_settings.h"
#include "devices/fdc765/fdc765.h"
#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
#include "devices/tape/tape.h"
#include "framework/state.h"
#include "machines/common/machine.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/ppi.h"
#include "machines/cpc/raster.h"
#include "machines/cpc/sound.h"

namespace {

// The lines that select each device by being low.
constexpr u16 SELECT_GATE = 0x8000, SELECT_CRTC = 0x4000, SELECT_ROM = 0x2000, SELECT_PPI = 0x0800;
constexpr u16 SELECT_EXPANSION = 0x0400, SELECT_DISC = 0x0480;

constexpr u16 CRTC_READS = 0x0200, CRTC_DATA = 0x0100;
constexpr u16 DISC_CONTROLLER = 0x0100, DISC_READS = 0x0300, DISC_DATA = 0x0001;

constexpr u8 PRINTER_PORT_HIGH = 0xEF, PRINTER_STROBE = 0x80;

// By which a program can tell that it runs on ambrel.
constexpr u16 IDENTITY_PORT = 0xFEFE;
constexpr u8 IDENTITY = 0xAB;

enum PlaycityPort {
    PLAYCITY_CLOCK = 0xF880,
    PLAYCITY_TIMER = 0xF881,
    PLAYCITY_DATA_0 = 0xF884,
    PLAYCITY_DATA_1 = 0xF888,
    PLAYCITY_RESET = 0xF8FF,
    PLAYCITY_SELECT_0 = 0xF984,
    PLAYCITY_SELECT_1 = 0xF988,
};

bool selects(u16 port, u16 lines) {
    return !(port & lines);
}

void crtc_port_send(u16 port, u8 value) {
    if (port & CRTC_DATA) {
        crtc_table_send(value);
    } else {
        if (plus_fitted()) plus_gate_watch(value);
        crtc_index = value & CRTC_INDEX_MASK;
    }
}

// The port has seven data lines and the strobe. The Digiblaster takes all eight as a sample.
void printer_port_send(u8 value) {
    if (printer.is_open()) {
        if (value & ~printer_z & PRINTER_STROBE) printer_put(value & ~PRINTER_STROBE);
    } else if (!dac_disabled) {
        dac_send(value);
    }
    printer_z = value;
}

void playcity_data_send(int chip, u8 value) {
    dac_silence();
    playcity_send(chip, value);
}

// The card decodes the whole address.
void playcity_port_send(u16 port, u8 value) {
    if (port == PLAYCITY_RESET) {
        dac_silence();
        playcity_card_reset();
    }
    if (port == PLAYCITY_CLOCK) playcity_setcfg(value);
    if (playcity_disabled) return;
    switch (port) {
    case PLAYCITY_TIMER:
        if (playcity_ctc_send(value)) z80_request_nmi();
        break;
    case PLAYCITY_DATA_0: playcity_data_send(0, value); break;
    case PLAYCITY_DATA_1: playcity_data_send(1, value); break;
    case PLAYCITY_SELECT_0: playcity_select(0, value); break;
    case PLAYCITY_SELECT_1: playcity_select(1, value); break;
    }
}

void disc_port_send(u16 port, u8 value) {
    if (disc_disabled) return;
    if (port & DISC_CONTROLLER)
        disc_data_send(value);
    else
        disc_motor_set(value & 1);
}

} // namespace

// The disc and the tape keep pace with a faster processor; the sound and the picture stay in real time.
void z80_sync(int time) {
    main_t += time;
    disc_main(time);
    if ((pio_port_c & PORT_C_TAPE_MOTOR) && tape) {
        audio_dirty |= tape_loud;
        tape_main(time);
    }
    const int real_time = multi_scale(time);
    if (real_time <= 0) return;
    audio_advance(real_time);
    video_main(real_time);
}

void z80_send(u16 port, u8 value) {
    z80_loss = 0;
    if (selects(port, SELECT_GATE)) gate_send(port, value);
    if (selects(port, SELECT_CRTC | CRTC_READS)) crtc_port_send(port, value);
    if (selects(port, SELECT_ROM)) {
        gate_rom = value;
        mmu_update();
    }
    if (port >> 8 == PRINTER_PORT_HIGH) printer_port_send(value);
    if (selects(port, SELECT_PPI)) pio_send(port, value);
    if (selects(port, SELECT_DISC))
        disc_port_send(port, value);
    else if (selects(port, SELECT_EXPANSION))
        playcity_port_send(port, value);
}

// Whoever pulls a data line low wins.
u8 z80_recv(u16 port) {
    z80_loss = 0;
    if (port == IDENTITY_PORT) return IDENTITY;
    u8 value = NOBODY_ANSWERS;
    if (selects(port, SELECT_CRTC) && (port & CRTC_READS))
        value &= port & CRTC_DATA ? crtc_table_recv() : crtc_table_info();
    if (selects(port, SELECT_PPI)) value &= pio_recv(port);
    if (selects(port, SELECT_DISC) && (port & DISC_READS) == DISC_READS && !disc_disabled)
        value &= port & DISC_DATA ? disc_data_recv() : disc_data_info();
    return value;
}
