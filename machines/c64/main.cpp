// tolvin, the Commodore 64.
#include "cpu/m65xx/m6510.h"
#include "machines/c64/c1541.h"
#include "machines/c64/sid.h"
#include "machines/common/program.h"

namespace {

// What has to wait for the command line and the firmware.
void complete_machine() {
    bdos_load(C1541_FIRMWARE); // the machine works without it

    // A reset without firmware has left a processor at 0. A snapshot has put it somewhere else.
    if (m6510_pc == 0) {
        mmu_reset();
        m6510_reset();
    }
    if (m6502_pc == 0) c1541_reset();

    sid_shape_setup(); // for the options that vary the machine
    mmu_update();
}

} // namespace

int main(int argc, char* argv[]) {
    return program_main(argc, argv, complete_machine);
}
