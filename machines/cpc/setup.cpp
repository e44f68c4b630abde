// The machine's first preparation, its reset, and its tidying up at exit.
#include "devices/dandanator/card.h"
#include "devices/fdc765/fdc765.h"
#include "devices/playcity/playcity.h"
#include "devices/printer/printer.h"
#include "devices/tape/traps.h"
#include "framework/framework.h"
#include "machines/common/machine.h"
#include "machines/common/ram_stripes.h"
#include "machines/cpc/autorun.h"
#include "machines/cpc/boost.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/ppi.h"
#include "machines/cpc/sound.h"

namespace {

constexpr int RAM_STRIPE = 16;

// Cartridges and cards count on a stack, on interrupt mode 1 and on a keyboard that can be read,
// none of which they all set up.
void preset_for_cartridges() {
    constexpr u16 FIRMWARE_STACK = 0xC000;
    z80_sp = FIRMWARE_STACK;
    z80_imd = 1;
    psg_table[PSG_MIXER] = PSG_MIXER_RESET & ~(PSG_MIXER_PORT_A_OUTPUT | PSG_MIXER_PORT_B_OUTPUT);
}

} // namespace

void all_setup() {
    boost_setup();
}

void all_reset() {
    ram_fill_stripes(mem_ram, RAM_STRIPE);
    crtc_reset();
    plus_reset();
    gate_reset();
    disc_reset();
    pio_reset();
    printer_z = 0;
    psg_reset();
    playcity_card_reset();
    dac_voice = 0;

    z80_reset(); // and with it the Dandanator
    preset_for_cartridges();
    z80_tape_reset();
    debug_reset();

    autorun_stop();
    snap_done = false;
}

void all_eject() {
    dandanator_remove();
    for (const int drive : {0, 1}) disc_close(drive);
}
