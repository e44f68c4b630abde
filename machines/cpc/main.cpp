// ambrel, the Amstrad CPC.
#include "framework/session/session.h"
#include "machines/common/program.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/firmware.h"
#include "machines/cpc/keyboard.h"
#include "machines/cpc/menu.h"
#include "machines/cpc/options.h"

int main(int argc, char* argv[]) {
    session_prae(argv[0]);
    all_setup();
    all_reset();
    if (program_arguments(argc, argv, MACHINE_OPTIONS)) return 1;
    amsdos_load("cpcados.rom"); // the machine works without it

    if (model_chosen) all_reset();
    crtc_type_set(crtc_type); // an option or the firmware may have changed it
    return program_run(session_menudata(), kbd_map_xlt);
}
