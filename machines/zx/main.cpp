// quarne, the ZX Spectrum.
#include "machines/common/program.h"
#include "machines/zx/trdos.h"
#include "machines/zx/ula.h"

namespace {

// What has to wait for the command line and the firmware.
void complete_machine() {
    trdos_load("trdos.rom"); // the machine works without it

    if (model_chosen) all_reset();
    ula_update(); // for the options that vary a model
    mmu_update();
}

} // namespace

int main(int argc, char* argv[]) {
    return program_main(argc, argv, complete_machine);
}
