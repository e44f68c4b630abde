// The CPC's own command-line options. Those of the session and of the devices are added to them.
#include "devices/playcity/playcity.h"
#include "machines/common/program.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/memory.h"

namespace {

// The digit options are bounded by the highest value, hence the - 1 on each count. The PlayCity
// flag says "disabled", so -p stores false and -P true. -K is another way to write -k0.
constexpr Option OPTIONS[] = {
    option_digit<crtc_type>('g', CRTC_TYPES - 1, "-gN\tset CRTC type (0..4)"),
    option_digit<ram_depth>('k', RAM_DEPTHS - 1,
                            "-k0\t64K RAM\n"
                            "-k1\t128K RAM\n"
                            "-k2\t192K RAM\n"
                            "-k3\t320K RAM\n"
                            "-k4\t576K RAM\n"
                            "-k5\t1088K RAM\n"
                            "-k6\t2112K RAM"),
    option_flag<ram_depth, 0>('K'),
    {'m', TYPE_PLUS, choose_model<type_id>,
     "-m0\t464 firmware\n"
     "-m1\t664 firmware\n"
     "-m2\t6128 firmware\n"
     "-m3\tPLUS firmware"},
    option_flag<playcity_disabled, false>('p', "-p/P\tenable/disable Playcity audio"),
    option_flag<playcity_disabled, true>('P'),
};

} // namespace

// A const at namespace scope is private to its file unless an extern declaration comes first, so
// the includes must bring in the one from options.h.
constinit const std::span<const Option> MACHINE_OPTIONS = OPTIONS;
