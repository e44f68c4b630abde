// The machine's first preparation, its reset, and its tidying up at exit.
#include "devices/psg/psg.h"
#include "devices/tape/traps.h"
#include "devices/wd1793/wd1793.h"
#include "framework/framework.h"
#include "framework/video/video_table.h"
#include "machines/common/machine.h"
#include "machines/common/ram_stripes.h"
#include "machines/msx/autorun.h"
#include "machines/msx/boost.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/disc.h"
#include "machines/msx/opll.h"
#include "machines/msx/optional_roms.h"
#include "machines/msx/ports.h"
#include "machines/msx/scc.h"
#include "machines/msx/vdp.h"

namespace {

// Only the first 64 KB show stripes.
void fill_ram() {
    constexpr int STRIPE = 128;
    // Clears the whole array first, so that RAM beyond the striped 64 KB holds zeros and nothing
    // from the last run.
    mem_ram.fill(0);
    ram_fill_stripes(ByteSpan(mem_ram).first(64 * KB), STRIPE);
}

} // namespace

void all_setup() {
    mem_rom.fill(UNPROGRAMMED);
    video_table_reset();
    boost_setup();
    ioctl_setup();
    cart_setup();
}

// Acts like switching the machine off and on: fill_ram wipes RAM and vdp_reset wipes video RAM, so
// no program's data outlives it. snap_load does without it.
void all_reset() {
    autorun_stop();
    // snap_load sets this once a snapshot is completely in; a reset leaves that snapshot behind.
    snap_done = false;

    fill_ram();
    vdp_reset();
    psg_reset();
    opll_reset();
    sccplus_reset();
    diskette_reset();
    cart_reset();
    ioctl_reset();
    pio_reset();
    mmu_reset();

    z80_reset();
    z80_tape_reset();
    debug_reset();
}

void all_eject() {
    cart_remove();
    for (const int drive : {0, 1}) disc_close(drive);
}
