// quarne, the ZX Spectrum.
#include "framework/session/session.h"
#include "machines/common/program.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/menu.h"
#include "machines/zx/options.h"
#include "machines/zx/trdos.h"
#include "machines/zx/ula.h"

int main(int argc, char* argv[]) {
    session_prae(argv[0]);
    all_setup();
    all_reset();
    if (program_arguments(argc, argv, MACHINE_OPTIONS)) return 1;
    trdos_load("trdos.rom"); // the machine works without it

    if (model_chosen) all_reset();
    ula_update(); // for the options that vary a model
    mmu_update();
    return program_run(session_menudata(), kbd_map_xlt);
}
