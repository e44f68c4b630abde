#include "bench/frames/workload.h"

namespace {

constexpr int PROGRAM_STARTED = 500; // frames

std::vector<std::string> busy(Program& program) {
    program.install_free_firmware();
    return {program_path("c64/busy.prg")};
}

std::vector<std::string> filtered(Program& program) {
    program.configure(ALL_VIDEO_FILTERS);
    return busy(program);
}

constexpr Workload WORKLOADS[] = {
    {"tolvin", "32 sprites over scrolling text", busy, PROGRAM_STARTED},
    {"tolvin", "all video filters", filtered, PROGRAM_STARTED},
};

} // namespace

std::span<const Workload> c64_workloads() {
    return WORKLOADS;
}
