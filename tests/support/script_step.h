// What a test and the scripted host inside the program under test tell each other, through files of
// plain records in a folder that an environment variable names.
#pragma once

#include <SDL_events.h>

#include "framework/helpers/types.h"

inline constexpr char HOST_FOLDER_VARIABLE[] = "SCRIPTED_HOST_FOLDER";

// In: one HostSetup, then the ScriptSteps.
inline constexpr char HOST_SCRIPT_FILE[] = "script";
// Out: a line for each title; each HostCapture followed by its pixels; the queued samples.
inline constexpr char HOST_TITLES_FILE[] = "titles", HOST_CAPTURES_FILE[] = "captures",
                      HOST_SOUND_FILE[] = "sound";

enum class HostStick { NONE, JOYSTICK, CONTROLLER };

// The computer that the program finds itself on.
struct HostSetup {
    bool sound_card = true;
    bool accelerated_renderer = true;
    HostStick stick = HostStick::NONE;
    u32 clock_start = 1000; // milliseconds
};

struct ScriptStep {
    enum Kind { EVENT, WAIT, FRAME_COST, WINDOW_SIZE, CAPTURE } kind = EVENT;
    int amount = 0; // frames, milliseconds or the width
    int height = 0;
    SDL_Event event{};
    char text[1024] = {}; // a dropped file's or a capture's name
};

// The host's counters, all since the program started.
struct HostCounters {
    u64 milliseconds = 0; // on the virtual clock
    u64 frames = 0;       // turns of the main loop
    u64 presented = 0;
    u64 sound_pairs = 0; // queued
    u64 allocations = 0;
    double processor_seconds = 0; // real ones, for benchmarks
    u64 peak_kilobytes = 0;       // of resident memory
};

struct HostCapture {
    char name[64];
    HostCounters counters;
    int width, height;
};
