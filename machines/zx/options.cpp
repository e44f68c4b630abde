// The Spectrum's own command-line options. Those of the session and of the devices are added to them.
#include "machines/common/program.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/ula.h"

namespace {

// Lists the command line's letters with the setting that each one changes and its help text. The
// values are only stored at this stage: complete_machine in main.cpp applies them afterwards, with
// a reset if a model was chosen, then ula_update and mmu_update. The letters p and P set one flag
// to opposite values and share the first one's help.
constexpr Option OPTIONS[] = {
    option_digit<joy1_type>('g', JOYSTICK_TYPES - 1,
                            "-g0\tKempston joystick\n"
                            "-g1\tSinclair 1 joystick\n"
                            "-g2\tSinclair 2 joystick\n"
                            "-g3\tCursor/AGF joystick\n"
                            "-g4\tQAOP+Space joystick"),
    option_flag<ula_v1_issue, ULA_ISSUE_2>('I', "-I\temulate Issue-2 ULA line"),
    option_flag<ula_sixteen, true>('K', "-K\tenable Spectrum 16K mode"),
    {'m', TYPE_PLUS3, choose_model<type_id>,
     "-m0\t48K firmware\n"
     "-m1\t128K firmware\n"
     "-m2\t+2 firmware\n"
     "-m3\t+3 firmware"},
    option_flag<ula_pentagon, true>('p', "-p/P\tenable/disable Pentagon timings"),
    option_flag<ula_pentagon, false>('P'),
};

} // namespace

constinit const std::span<const Option> MACHINE_OPTIONS = OPTIONS;
