#include "machines/common/program.h"

#include <utility>

#include "devices/printer/printer.h"
#include "devices/ym3/ym3.h"
#include "framework/record/record.h"
#include "framework/session/session.h"
#include "framework/ui/dialogs.h"

namespace {

int open_argument(const char* path) {
    model_chosen = false;
    return any_load(path, true);
}

} // namespace

int program_arguments(int argc, char* argv[], std::span<const Option> options) {
    if (session_arguments(argc, argv, {options, DEVICE_OPTIONS}, open_argument)) return 1;
    bios_follow_model();
    return bios_missing ? printferror(FIRMWARE_ERROR) : 0;
}

int program_run(std::string_view menu_text, std::span<const KeyBinding> keys) {
    if (session_start(menu_text, keys)) return 1;

    while (!session_listen()) {
        if (std::exchange(bios_missing, false)) session_error(FIRMWARE_ERROR);
        frame_run();
        if (!(session_signal & SESSION_SIGNAL_FRAME)) continue; // paused, or in the debugger
        frame_end();
        session_update();
    }

    all_eject();
    tape_close();
    ym3_close();
    printer_close();
    session_byebye();
    return session_post();
}

void program_tape_speedup(bool loading) {
    session_speedup(loading && tape_skipload && tape && tape_filetell < tape_filesize && !session_filmfile);
}
