/*
 * Supplies two CPC cases whose prepare functions leave the program's folder untouched, without
 * firmware or settings, and only name a ROM image for the command line.
 */
#include "bench/frames/workload.h"

namespace {

constexpr int STARTED = 100; // frames

std::vector<std::string> test_card(Program&) {
    return {program_path("cpc/test_card.rom")};
}

std::vector<std::string> plus(Program&) {
    return {program_path("cpc/busy_plus.rom")};
}

constexpr Workload WORKLOADS[] = {
    {"ambrel", "6128", test_card, STARTED},
    {"ambrel", "Plus with sprites and DMA", plus, STARTED},
};

} // namespace

std::span<const Workload> cpc_workloads() {
    return WORKLOADS;
}
