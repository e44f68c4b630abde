/*
 * Supplies three C64 cases that share one test program: run from its file, loaded from a disc
 * image, and run with every video filter on. All the prepare functions go through busy, so the
 * free firmware is installed in each case.
 */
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

// The drive's processor goes on running once the program has loaded.
std::vector<std::string> from_disc(Program& program) {
    program.install(program_path("c64/c1541.rom"), "c1541.rom");
    // Calling busy installs the firmware as well as giving the path; the copy takes the bare name
    // that cc1541 is told to read.
    program.install(busy(program).front(), "busy");
    program.folder.run("cc1541 -q -w busy busy.d64");
    return {"busy.d64"};
}

constexpr Workload WORKLOADS[] = {
    {"tolvin", "32 sprites over scrolling text", busy, PROGRAM_STARTED},
    {"tolvin", "loaded from a disc", from_disc, PROGRAM_STARTED},
    {"tolvin", "all video filters", filtered, PROGRAM_STARTED},
};

} // namespace

std::span<const Workload> c64_workloads() {
    return WORKLOADS;
}
