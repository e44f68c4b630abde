// dravik, the MSX.
#include "framework/session/session.h"
#include "machines/common/program.h"
#include "machines/msx/memory.h"

namespace {

// What has to wait for the command line and the firmware.
void complete_machine() {
    if (model_chosen) all_reset();
    mmu_update(); // for the options that change the RAM, the mapper or the drives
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
