// What the frame benchmark runs: each program, made busy by a test program of ours.
#pragma once

#include <string>

#include "tests/support/program.h"

struct Workload {
    const char* program;
    const char* description;
    const char* file;       // assembled from tests/programs
    int start_up_frames;    // until it runs
    double floor_ratio_max; // what a frame may cost beside the floor; 0 for a heavy case
    const char* settings = "";

    // Returns the file to name on the command line.
    std::string (*medium)(const Program& program, const std::string& file) = nullptr;
};

// A heavy case need only keep this multiple of real time; every case keeps within the memory.
inline constexpr double HEAVY_REAL_TIME_MIN = 10, PEAK_MEGABYTES_MAX = 40;

inline constexpr char ALL_VIDEO_FILTERS[] = "hardvideo 3\nsoftvideo 7\nzoomvideo 1\n";
inline constexpr char THREE_SIDS[] = "sids 7\n"; // the extra chips at $D420 and $D440

// The drive's processor goes on running once the program has loaded.
inline std::string on_1541_disc(const Program& program, const std::string& file) {
    program.install(program_path("c64/c1541.rom"), "c1541.rom");
    program.install(file, "busy");
    program.folder.run("cc1541 -q -w busy busy.d64");
    return "busy.d64";
}

// The first of each program is the ordinary case, with default settings; the rest are the heavy ones.
inline constexpr Workload WORKLOADS[] = {
    {"quarne", "128K", "zx/busy.tap", 2000, 4},
    {"quarne", "all video filters", "zx/busy.tap", 2000, 0, ALL_VIDEO_FILTERS},
    {"ambrel", "6128", "cpc/busy_test_card.rom", 100, 4},
    {"ambrel", "Plus with sprites and DMA", "cpc/busy_plus.rom", 100, 0},
    {"ambrel", "all video filters", "cpc/busy_test_card.rom", 100, 0, ALL_VIDEO_FILTERS},
    {"dravik", "GRAPHIC 2 with sprites", "msx/busy_graphic2.rom", 400, 5},
    {"dravik", "GRAPHIC 4, commands and MSX-MUSIC", "msx/busy_graphic4.rom", 400, 0},
    {"dravik", "GRAPHIC 7, commands and MSX-MUSIC", "msx/busy_graphic7.rom", 400, 0},
    {"dravik", "all video filters", "msx/busy_graphic2.rom", 400, 0, ALL_VIDEO_FILTERS},
    {"tolvin", "32 sprites over scrolling text", "c64/busy.prg", 500, 5},
    {"tolvin", "three SIDs, sprites and the drive", "c64/busy.prg", 500, 0, THREE_SIDS, on_1541_disc},
    {"tolvin", "all video filters", "c64/busy.prg", 500, 0, ALL_VIDEO_FILTERS},
};
