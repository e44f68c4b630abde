// dravik, the MSX.
#include "framework/session/session.h"
#include "machines/common/program.h"
#include "machines/msx/keyboard.h"
#include "machines/msx/memory.h"
#include "machines/msx/menu.h"
#include "machines/msx/options.h"

int main(int argc, char* argv[]) {
    session_prae(argv[0]);
    all_setup();
    all_reset();
    if (program_arguments(argc, argv, MACHINE_OPTIONS)) return 1;

    if (model_chosen) all_reset();
    mmu_update(); // for the options that change the RAM, the mapper or the drives
    return program_run(session_menudata(), kbd_map_xlt);
}
