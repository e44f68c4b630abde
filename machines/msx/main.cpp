// dravik, the MSX.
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
    return program_main(argc, argv, complete_machine);
}
