// The command line, the main loop and the shutting down.
#include "machines/common/program.h"

#include <string_view>
#include <utility>

#include "devices/printer/printer.h"
#include "devices/ym3/ym3.h"
#include "framework/archive/archive.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/session_string.h"
#include "framework/helpers/text.h"
#include "framework/record/record.h"
#include "framework/session/session.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"
#include "machines/common/keyboard.h"

namespace {

constexpr Option DEVICE_OPTIONS[] = {
    option_flag<disc_disabled, 0>('x', "-x/X\tenable/disable disc drives"),
    option_flag<disc_disabled, DISC_DISABLED_USER>('X'),
    option_flag<tape_fastload, true>('y', "-y/Y\tenable/disable tape analysis"),
    option_flag<tape_fastload, false>('Y'),
    option_flag<tape_skipload, true>('z', "-z/Z\tenable/disable tape speed-up"),
    option_flag<tape_skipload, false>('Z'),
};

// An archive named on the command line stands for its one member of a kind that the machine opens.
int open_argument(const char* path) {
    model_chosen = false;
    if (multiglobbing(puff_pattern, path, true) &&
        std::string_view(path).find(PUFF_SEPARATOR) == std::string_view::npos) {
        // The loader gets a copy, as with any other path, since it may ask for another one.
        const char* member = puff_lone_member(path, file_pattern.any);
        session_string member_path;
        return member && member_path.assign(member) ? any_load(member_path.c_str(), true) : 1;
    }
    return any_load(path, true);
}

// Applies the command line, opening its files with autorun, and then loads the model's firmware.
// Returns 0, or 1 after printing what went wrong.
int program_arguments(int argc, char* argv[]) {
    if (session_arguments(argc, argv, {MACHINE_OPTIONS, DEVICE_OPTIONS}, open_argument)) return 1;
    bios_follow_model();
    return bios_missing ? printferror(FIRMWARE_ERROR) : 0;
}

// Opens the window, runs the machine until the user quits and shuts down. Returns the exit code.
int program_run() {
    if (session_start(session_menudata(), kbd_map_xlt)) return 1;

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

} // namespace

int program_main(int argc, char* argv[], void (*complete_machine)()) {
    if (session_prae(argv[0])) return 1;
    all_setup();
    all_reset();
    if (program_arguments(argc, argv)) return 1;
    complete_machine();
    return program_run();
}

void program_tape_speedup(bool loading) {
    session_speedup(loading && tape_skipload && tape && tape_filetell < tape_filesize && !session_filmfile);
}
