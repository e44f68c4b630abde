// The C64's own command-line options. Those of the session and of the devices are added to them.
#include "machines/c64/memory.h"
#include "machines/c64/sid.h"
#include "machines/common/program.h"

namespace {

constexpr Option OPTIONS[] = {
    option_flag<georam_yes, true>('g', "-g/G\tenable/disable GeoRAM mode"),
    option_flag<georam_yes, false>('G'),
    {'k', RAM_DEPTH_MAX, ram_setcfg,
     "-k0\t64K RAM\n"
     "-k1\t128K RAM\n"
     "-k2\t192K RAM\n"
     "-k3\t320K RAM\n"
     "-k4\t576K RAM\n"
     "-k5\t1088K RAM\n"
     "-k6\t2112K RAM"},
    {'K', Option::NO_DIGIT, [](int) { ram_setcfg(0); }},
    option_flag<sid_nouveau, true>('p'),
    option_flag<sid_nouveau, false>('P'),
};

} // namespace

constinit const std::span<const Option> MACHINE_OPTIONS = OPTIONS;
