// The tape loaders that the trap knows: the loops in which they wait for an edge, and the loops in which
// they make bytes of the times between edges.
#pragma once

#include <array>

#include "devices/tape/traps.h"

// How a loader collects a byte. All shift it in behind a marker bit, and take a long count for a 1.
enum class FeedStyle {
    NONE,
    LEFT,          // the first bit ends up highest
    RIGHT,         // the first bit ends up lowest
    COUNTS_AFTER,  // as LEFT, but the loop counts once more after reading the port
    COUNTS_DOWN,   // as LEFT, but a long count is a low one
    CARRY_IS_MARK, // as LEFT, but the carry tells the first bit, and the caller has yet to set the marker
};

struct LoaderFeed {
    FeedStyle style = FeedStyle::NONE;
    LoaderRegister bits{};
    u32 byte_loops = 0; // the set of z80_tape_fastfeed's patterns that may have called the loop
};

// A loop without a counter is only recognised, never sped up.
struct TapeLoader {
    fasttape_pattern code;
    LoaderLevel level{};
    LoaderRegister counter{};
    int increment = 0;
    int cost = 0; // T-states of one pass
    std::array<LoaderFeed, 2> feeds{};
    int fetches = 0; // of one pass, where the loader depends on R
    int run_on = 0;  // bits to set in tape_enabled, for a loader that then leaves the port alone for a while
};

inline constexpr int TAPE_LOADER_KINDS = 36, TAPE_BYTE_LOOPS = 19;

// The kinds that the trap treats specially.
inline constexpr int LOADER_FIRMWARE = 0;
inline constexpr int LOADER_WITHOUT_BREAK = 2;
inline constexpr int LOADER_LIKE_FIRMWARE = 5;
inline constexpr int LOADER_SELF_MODIFYING = 33; // keeps the level in the operand of its XOR

// Frames for which the tape runs on: through the gap between two blocks, or through a loader's delay loop.
inline constexpr int TAPE_RUN_GAP = 0x80, TAPE_RUN_DELAY = 8;

extern const std::array<TapeLoader, TAPE_LOADER_KINDS> TAPE_LOADERS;

// Their code alone, which is examined just past the port read.
extern const std::array<fasttape_pattern, TAPE_LOADER_KINDS> z80_tape_fastload;

// Examined at the address to which the edge routine will return.
extern const std::array<fasttape_pattern, TAPE_BYTE_LOOPS> z80_tape_fastfeed;
