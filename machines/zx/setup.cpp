// The machine's first preparation, its reset, and its tidying up at exit.
#include "devices/dandanator/card.h"
#include "devices/fdc765/dsk_image.h"
#include "devices/psg/psg.h"
#include "devices/tape/deck.h"
#include "devices/tape/traps.h"
#include "framework/framework.h"
#include "machines/common/machine.h"
#include "machines/common/ram_stripes.h"
#include "machines/zx/autorun.h"
#include "machines/zx/boost.h"
#include "machines/zx/memory.h"
#include "machines/zx/ports.h"
#include "machines/zx/sound.h"
#include "machines/zx/trdos.h"
#include "machines/zx/ula.h"

namespace {

constexpr int RAM_STRIPE = 4;

// A model without one of the paging ports is a +3 on which that port never changes.
void preset_paging() {
    if (type_id != TYPE_PLUS3) ula_v3 = PLUS3_ROM_HIGH;
    if (type_id == TYPE_48K) ula_v2 = PAGING_ROM_LOW | PAGING_LOCK;
    mmu_update();
}

} // namespace

void all_setup() {
    boost_setup();
}

void all_reset() {
    ram_fill_stripes(mem_ram, RAM_STRIPE);
    ram_fill_stripes(mmu_rom_stores, RAM_STRIPE);
    trdos_mapped = false;
    ula_reset();
    preset_paging();

    ports_reset();
    tape_enabled = 0;
    psg_reset();
    dac_voice = 0;

    z80_reset(); // and with it the Dandanator
    z80_tape_reset();
    debug_reset();

    autorun_stop();
    snap_done = false;
}

void all_eject() {
    dandanator_remove();
    for (const int drive : {0, 1}) {
        trdos_close(drive);
        disc_close(drive);
    }

    // One configuration key holds the path of either kind of disc.
    if (trdos_path.empty())
        trdos_path = disc_path;
    else if (disc_path.empty())
        disc_path = trdos_path;
}
