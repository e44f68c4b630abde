/*
 * Supplies two ZX cases that load the same tape on the free firmware, one with default settings
 * and one with every video filter on.
 */
#include "bench/frames/workload.h"

namespace {

constexpr int TAPE_LOADED = 2000; // frames

std::vector<std::string> busy(Program& program) {
    program.install_free_firmware();
    return {program_path("zx/busy.tap")};
}

std::vector<std::string> filtered(Program& program) {
    program.configure(ALL_VIDEO_FILTERS);
    return busy(program);
}

constexpr Workload WORKLOADS[] = {
    {"quarne", "128K", busy, TAPE_LOADED},
    {"quarne", "all video filters", filtered, TAPE_LOADED},
};

} // namespace

std::span<const Workload> zx_workloads() {
    return WORKLOADS;
}
