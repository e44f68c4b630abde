// quarne, the ZX Spectrum.
#include "framework/session/session.h"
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
    session_prae(argv[0]);
    all_setup();
    all_reset();
    if (program_arguments(argc, argv)) return 1;
    complete_machine();
    return program_run();
}
