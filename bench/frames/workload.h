// What the frame benchmark runs: a program, made busy by a test program of ours.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tests/support/program.h"

struct Workload {
    const char* program;
    const char* description;

    // Puts the firmware, the settings and the test program into the folder. Returns the command line.
    std::vector<std::string> (*prepare)(Program& program);

    int start_up_frames; // until the test program runs
};

// The first of each is the ordinary case, with default settings; the rest are the heavy ones.
std::span<const Workload> zx_workloads();
std::span<const Workload> cpc_workloads();
std::span<const Workload> msx_workloads();
std::span<const Workload> c64_workloads();

// Configuration lines that turn on every scanline filter.
inline constexpr char ALL_VIDEO_FILTERS[] = "hardvideo 3\nsoftvideo 7\nzoomvideo 1\n";
