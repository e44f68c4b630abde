// The tape loaders that the trap knows: the loops in which they wait for an edge, and the loops in which
// they make bytes of the times between edges.
#pragma once

#include <array>

#include "devices/tape/traps.h"

// How a loop measures the time until the edge.
enum class Counting {
    UP,
    DOWN,
    REFRESH,         // it lets the instructions' fetches count in R
    REFRESH_WATCHED, // and also looks at R in every pass, to give up in time
    STACKED,         // it counts in a register that is on the stack during the read
    NONE,
};

// How a loader collects a byte. All shift it left, and take a long count for a 1.
enum class FeedStyle {
    MARKER,          // behind a marker bit, which falls out after the eighth
    NESTED,          // as MARKER, but the edge routine is called through another
    CARRY_IS_MARK,   // as MARKER, but the carry tells the first bit, and the caller has yet to set the marker
    COUNTED,         // E counts the bits
    COUNTED_STACKED, // B does, from the stack
};

struct LoaderFeed {
    LoaderRegister bits{};
    u32 byte_loops = 0; // the set of z80_tape_fastfeed's patterns that may have called the loop
    FeedStyle style = FeedStyle::MARKER;
    u8 long_count = 0xFF;
    int cost = 0; // where it is not the loop's own
};

struct TapeLoader {
    fasttape_pattern code;
    LoaderLevel level{};
    LoaderRegister counter{};
    int cost = 0; // microseconds of one pass
    LoaderFeed feed{};
    Counting counting = Counting::UP;
    int step = 1; // of the count
};

inline constexpr int TAPE_LOADER_KINDS = 45, TAPE_BYTE_LOOPS = 24;

// The kinds that the trap treats specially.
inline constexpr int LOADER_FIRMWARE = 0;
inline constexpr int LOADER_DJNZ_LOW = 28, LOADER_DJNZ_HIGH = 29; // one loop, which rewrites its own jump
inline constexpr int BYTE_LOOP_FIRMWARE = 0;
inline constexpr int BYTE_LOOP_PUSHING = 7; // keeps HL on the stack during the second pulse

extern const std::array<TapeLoader, TAPE_LOADER_KINDS> TAPE_LOADERS;

// Their code alone, which is examined just past the port read.
extern const std::array<fasttape_pattern, TAPE_LOADER_KINDS> z80_tape_fastload;

// Examined at the address to which the edge routine will return.
extern const std::array<fasttape_pattern, TAPE_BYTE_LOOPS> z80_tape_fastfeed;
