/*
 * Supplies four MSX cases, each of which installs the free firmware and names one cartridge image
 * on the command line. The prepare functions hand their image to with_cartridge, and the filtered
 * case writes its settings first and then goes the way of the first case.
 */
#include "bench/frames/workload.h"

namespace {

constexpr int CARTRIDGE_STARTED = 400; // frames

std::vector<std::string> with_cartridge(Program& program, const char* name) {
    program.install_free_firmware();
    return {program_path(name)};
}

std::vector<std::string> tiles(Program& program) {
    return with_cartridge(program, "msx/busy_graphic2.rom");
}

std::vector<std::string> bitmap(Program& program) {
    return with_cartridge(program, "msx/busy_graphic4.rom");
}

std::vector<std::string> deep_bitmap(Program& program) {
    return with_cartridge(program, "msx/busy_graphic7.rom");
}

std::vector<std::string> filtered(Program& program) {
    program.configure(ALL_VIDEO_FILTERS);
    return tiles(program);
}

constexpr Workload WORKLOADS[] = {
    {"dravik", "GRAPHIC 2 with sprites", tiles, CARTRIDGE_STARTED},
    {"dravik", "GRAPHIC 4, commands and MSX-MUSIC", bitmap, CARTRIDGE_STARTED},
    {"dravik", "GRAPHIC 7, commands and MSX-MUSIC", deep_bitmap, CARTRIDGE_STARTED},
    {"dravik", "all video filters", filtered, CARTRIDGE_STARTED},
};

} // namespace

std::span<const Workload> msx_workloads() {
    // The span refers to a static array, so it stays valid after the return.
    return WORKLOADS;
}
