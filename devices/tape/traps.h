// What the tape traps of the Z80 machines have in common: recognising the loader at the program counter
// and the byte loop that called it, and handing that loop a byte. The patterns are each machine's own.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "cpu/z80/z80.h"
#include "devices/tape/fasttape.h"
#include "devices/tape/pattern.h"

using FasttapePatterns = std::span<const fasttape_pattern>;

// One of the processor's 8-bit registers, or none.
struct LoaderRegister {
    u16* pair = nullptr;
    bool high = false;

    u8& value() const { return high ? z80_high(*pair) : z80_low(*pair); }
};

// The tape level during which a loop goes on waiting: a bit of a register, or else a constant 0.
struct LoaderLevel {
    LoaderRegister source{};
    int bit = 0;
    bool inverted = false;

    int of(u8 byte) const { return (byte >> bit & 1) ^ inverted; }
    int value() const { return of(source.pair ? source.value() : 0); }
};

// The `code` of each row of a machine's table of loaders.
template <typename Loader, std::size_t KINDS>
constexpr std::array<fasttape_pattern, KINDS> z80_tape_codes(const std::array<Loader, KINDS>& loaders) {
    std::array<fasttape_pattern, KINDS> patterns{};
    std::ranges::transform(loaders, patterns.begin(), &Loader::code);
    return patterns;
}

// What was found at each address: the index of a pattern, or the size of its table for none.
inline constexpr u8 Z80_TAPE_UNEXAMINED = 0xFF;
inline std::array<u8, 64 * KB> z80_tape_index;

// Forgets all of that. Due at every reset and after loading a snapshot.
void z80_tape_reset();

// Whether the memory that the processor reads at `address` matches.
bool fasttape_test(const fasttape_pattern& pattern, u16 address);

// The kind of the loader at the program counter, or loaders.size(). Marks a loader in tape_skipping.
int z80_tape_testload(FasttapePatterns loaders);

// The kind of the byte loop at `address`, or byte_loops.size().
int z80_tape_testfeed(FasttapePatterns byte_loops, u16 address);

// The word at SP + offset, through the read map and through the write map.
u16 z80_tape_spystack(int offset);
void z80_tape_hitstack(int offset, u16 word);

// The kind of the byte loop to which the word at SP + offset returns, provided that the tape can feed
// a byte now; otherwise byte_loops.size().
int z80_tape_feedkind(FasttapePatterns byte_loops, int offset = 0);

// A set of byte loops, for the machines' tables.
constexpr u32 z80_tape_kinds(std::initializer_list<int> kinds) {
    u32 set = 0;
    for (const int kind : kinds) set |= 1u << kind;
    return set;
}

// A loop that shifts its byte in from the left starts it as 0x01: the mark falls out with the eighth bit.
inline constexpr u8 FIRST_BIT_LEFT = 0x01;

// Where z80_tape_feed leaves the marker above the seven bits: FIRST_BIT_LEFT after seven shifts.
inline constexpr u8 FED_MARKER = 0x80;

// What a CALL leaves on the stack, for a trap that returns in the loader's place.
inline constexpr int RETURN_ADDRESS_SIZE = 2;

// Feeds a byte to a loop that shifts its bits in behind a marker bit (RL). `bits` gets the marker and the
// first seven; `counter` gets 0xFF or 0, from which the loop's own comparison makes the eighth.
void z80_tape_feed(int level, int step, u8& bits, u8& counter);
