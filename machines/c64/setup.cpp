// The machine's first preparation, its reset, and its tidying up at exit.
#include <algorithm>

#include "cpu/m65xx/m6510.h"
#include "cpu/m65xx/m65xx_opcodes.h"
#include "devices/tape/deck.h"
#include "framework/framework.h"
#include "framework/state.h"
#include "framework/video/video_table.h"
#include "machines/c64/autorun.h"
#include "machines/c64/boost.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/d64.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii.h"
#include "machines/common/machine.h"
#include "machines/common/ram_stripes.h"

namespace {

// The expansion shows no stripes.
void fill_ram() {
    constexpr int STRIPE = 64;
    ram_fill_stripes(ByteSpan(mem_ram).first(MEM_EXPANSION_START), STRIPE);
    std::fill(mem_ram.begin() + MEM_EXPANSION_START, mem_ram.end(), 0);
}

} // namespace

void all_setup() {
    video_table_reset();
    boost_setup();
    mmu_setup();
    sid_setup();
}

void all_reset() {
    fill_ram();
    mmu_reset();
    m6510_reset();
    mmu_update(); // the processor's reset has cleared the expansion's registers
    cia_reset();
    vicii_reset();
    sid_all_reset();
    m6510_irq = m6510_int = 0;
    debug_reset();

    c1541_reset();
    disc_disabled &= DISC_DISABLED_USER;
    autorun_stop();
    snap_done = false;
    tape_enabled = 0;
}

void all_eject() {
    cart_remove();
    disc_closeall();
}

// A jammed processor would only come straight back to the debugger.
void debug_clean() {
    if (!(session_signal & SESSION_SIGNAL_DEBUG) && m65xx_is_jam(debug_peek(m6510_pc))) all_reset();
}
