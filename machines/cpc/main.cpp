// ambrel, the Amstrad CPC.
#include "machines/common/program.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/firmware.h"

namespace {

// What has to wait for the command line and the firmware.
void complete_machine() {
    amsdos_load("cpcados.rom"); // the machine works without it

    if (model_chosen) all_reset();
    crtc_type_set(crtc_type); // an option or the firmware may have changed it
}

} // namespace

int main(int argc, char* argv[]) {
    return program_main(argc, argv, complete_machine);
}
