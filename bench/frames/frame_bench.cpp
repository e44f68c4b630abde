// Runs the real programs under the virtual clock, every frame drawn, heard and presented, and prints
// what a frame costs beside the floor that SDL itself sets, and whether that keeps within its bounds.
//     frame_bench [program [case]]
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/frames/workloads.h"

namespace {

// The quickest stretch counts: whatever else the computer does can only add time. Some kernels count
// processor time in whole ticks of a few milliseconds, so a stretch must last far longer. Each round runs
// every case and the floor once more, so that a busy spell of the computer spoils only some stretches.
constexpr int ROUNDS = 3, STRETCHES = 3, FRAMES_PER_STRETCH = 1000;

struct Measurement {
    double frame_seconds = std::numeric_limits<double>::max(); // of the processor
    double real_frame_seconds = 0;                             // of the emulated machine
    double peak_megabytes = 0;
    int width = 0, height = 0;
    bool all_presented = false, audible = false;
};

Measurement measure(const Program& program, const std::vector<std::string>& arguments, int start_up_frames) {
    Script script;
    script.wait(start_up_frames).capture("0");
    for (int stretch = 1; stretch <= STRETCHES; ++stretch)
        script.wait(FRAMES_PER_STRETCH).capture(std::to_string(stretch));
    const Outcome run = program.run(arguments, script);

    Measurement result;
    if (run.captures.size() != STRETCHES + 1) return result;
    for (int stretch = 1; stretch <= STRETCHES; ++stretch) {
        const double seconds = run[std::to_string(stretch)].processor_seconds -
                               run[std::to_string(stretch - 1)].processor_seconds;
        result.frame_seconds = std::min(result.frame_seconds, seconds / FRAMES_PER_STRETCH);
    }

    const Capture &first = run["0"], &last = run[std::to_string(STRETCHES)];
    constexpr int FRAMES = STRETCHES * FRAMES_PER_STRETCH;
    const Sound sound = run.sound_between("0", std::to_string(STRETCHES));
    result.real_frame_seconds = double(last.milliseconds - first.milliseconds) / 1000 / FRAMES;
    result.peak_megabytes = double(last.peak_kilobytes) / KB;
    result.width = last.width;
    result.height = last.height;
    result.all_presented = last.presented - first.presented >= FRAMES;
    result.audible = sound_swing(sound.left) > 0;
    return result;
}

Measurement run_workload(const Workload& workload) {
    const Program program(workload.program);
    program.install_free_firmware();
    program.configure(workload.settings);
    std::string file = program_path(workload.file);
    if (workload.medium) file = workload.medium(program, file);
    return measure(program, {file}, workload.start_up_frames);
}

struct Result {
    const Workload& workload;
    Measurement quickest;
    bool ran = true; // with picture and sound in every round
};

using Floors = std::map<std::pair<int, int>, double>; // the quickest for each size of window

// Returns whether the workload ran as the figures claim and kept within its bounds.
bool report(const Result& result, const Floors& floors) {
    const Workload& workload = result.workload;
    const Measurement& busy = result.quickest;
    if (!result.ran) {
        std::printf("%-7s %-38s did not run with picture and sound\n", workload.program,
                    workload.description);
        return false;
    }
    const double floor = floors.at({busy.width, busy.height});
    const double real_time = busy.real_frame_seconds / busy.frame_seconds;
    const double to_floor = busy.frame_seconds / floor;
    const bool fast_enough =
        workload.floor_ratio_max ? to_floor <= workload.floor_ratio_max : real_time >= HEAVY_REAL_TIME_MIN;
    const bool within = fast_enough && busy.peak_megabytes <= PEAK_MEGABYTES_MAX;
    std::printf("%-7s %-38s %6.0f us %7.1f x %6.0f us %6.2f x %6.1f MB  %s\n", workload.program,
                workload.description, busy.frame_seconds * 1e6, real_time, floor * 1e6, to_floor,
                busy.peak_megabytes, within ? "ok" : "OVER");
    return within;
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<Result> results;
    for (const Workload& workload : WORKLOADS)
        if ((argc < 2 || std::string_view(argv[1]) == workload.program) &&
            (argc < 3 || std::string_view(argv[2]) == workload.description))
            results.push_back({workload, {}});

    Floors floors;
    for (int round = 0; round < ROUNDS; ++round) {
        for (Result& result : results) {
            if (!result.ran) continue;
            const Measurement busy = run_workload(result.workload);
            result.ran = busy.all_presented && busy.audible;
            if (!result.ran) continue;
            if (busy.frame_seconds < result.quickest.frame_seconds) result.quickest = busy;
            const Measurement floor =
                measure(Program("frame_floor"), {std::to_string(busy.width), std::to_string(busy.height)}, 1);
            const auto [size, fresh] = floors.try_emplace({busy.width, busy.height}, floor.frame_seconds);
            size->second = std::min(size->second, floor.frame_seconds);
        }
    }

    std::printf("%-46s %9s %9s %9s %8s %9s\n", "", "a frame", "real time", "floor", "to floor", "memory");
    bool all_within = true;
    for (const Result& result : results) all_within &= report(result, floors);
    std::printf("OVER: past the bound on the floor (first case of a program), under %.0f times real time "
                "(the rest) or above %.0f MB.\n",
                HEAVY_REAL_TIME_MIN, PEAK_MEGABYTES_MAX);
    return all_within ? 0 : 1;
}
