// The MSX's own command-line options. Those of the session and of the devices are added to them.
#include "devices/playcity/playcity.h"
#include "machines/common/program.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/memory.h"

namespace {

constexpr Option OPTIONS[] = {
    option_digit<cart_id>('g', CART_TYPES - 1, "-gN\tset cartridge mapper (0..9)"),
    {'k', RAM_CONFIGURATIONS - 1, ram_setcfg,
     "-k0\t64K RAM w/o mapper\n"
     "-k1\t64K RAM\n"
     "-k2\t128K RAM\n"
     "-k3\t256K RAM\n"
     "-k4\t512K RAM\n"
     "-k5\t1024K RAM\n"
     "-k6\t2048K RAM"},
    {'K', Option::NO_DIGIT, [](int) { ram_setcfg(0); }},
    {'m', TYPE_COUNT - 1, choose_model<type_id>,
     "-m0\tMSX firmware\n"
     "-m1\tMSX2 firmware\n"
     "-m2\tMSX2+ firmware"},
    option_flag<playcity_disabled, false>('p', "-p/P\tenable/disable second PSG"),
    option_flag<playcity_disabled, true>('P'),
};

} // namespace

constinit const std::span<const Option> MACHINE_OPTIONS = OPTIONS;
