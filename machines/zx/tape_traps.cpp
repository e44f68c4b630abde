// Keeping the tape running for a known loader, and feeding it a byte or skipping its loop.
#include "machines/zx/tape_traps.h"

#include "cpu/z80/z80_machine.h"
#include "devices/tape/tape.h"
#include "framework/helpers/integers.h"
#include "machines/zx/tape_patterns.h"

namespace {

// Frames for which the tape outlasts the last look that a loader took at it.
constexpr int RUN_FRAMES = 2;

// The firmware's search for a pilot tone calls the edge routine from no higher than this.
constexpr u16 PILOT_SEARCH_END = 0x0585;

// One loader at the very top of memory pauses between its blocks as long as the firmware does.
bool is_topmost_loader(int kind) {
    constexpr u16 PORT_READ = 0xFFA2, STACK = 0xFFFA, CALLER = 0xFF27;
    return kind == LOADER_WITHOUT_BREAK && z80_pc == PORT_READ && z80_sp == STACK &&
           z80_tape_spystack(0) == CALLER;
}

// The user's "Play tape" is a negative count, which stays negative.
void keep_running(int kind) {
    if (tape_enabled >= 0 && tape_enabled < RUN_FRAMES) tape_enabled = RUN_FRAMES;
    tape_enabled |= is_topmost_loader(kind) ? TAPE_RUN_GAP : TAPE_LOADERS[kind].run_on;
}

int waiting_level(int kind) {
    const LoaderLevel& level = TAPE_LOADERS[kind].level;
    return kind == LOADER_SELF_MODIFYING ? level.of(z80_peek(u16(z80_pc + 1))) : level.value();
}

// A loader that shifts its byte in from the right starts it as 0x80, the mirror of FIRST_BIT_LEFT.
constexpr u8 FIRST_BIT_RIGHT = 0x80;

constexpr int LD_B_LENGTH = 2;

// The loader is timing the first bit of a byte.
bool at_first_bit(const LoaderFeed& feed) {
    switch (feed.style) {
    case FeedStyle::NONE: return false;
    case FeedStyle::RIGHT: return feed.bits.value() == FIRST_BIT_RIGHT;
    case FeedStyle::CARRY_IS_MARK: return z80_f() & Z80_FLAG_C;
    default: return feed.bits.value() == FIRST_BIT_LEFT;
    }
}

// Leaves seven bits in the loader's register, and a count that its own comparison takes for the eighth.
void feed_byte(const TapeLoader& loader, const LoaderFeed& feed, int level) {
    u8& bits = feed.bits.value();
    u8& counter = loader.counter.value();
    u8 long_count = 0;
    z80_tape_feed(level, loader.cost, bits, long_count);
    switch (feed.style) {
    case FeedStyle::RIGHT:
        tape_skipping = bits = rbits[bits];
        counter = long_count;
        break;
    case FeedStyle::COUNTS_AFTER: counter = long_count ? long_count - 1 : 0; break;
    case FeedStyle::COUNTS_DOWN:
        if (long_count) counter = 0;
        break;
    case FeedStyle::CARRY_IS_MARK:
        // Return past the LD B,1 that would wipe out the bits.
        z80_pc = u16(z80_tape_spystack(0) + LD_B_LENGTH);
        z80_sp += RETURN_ADDRESS_SIZE;
        [[fallthrough]];
    default: counter = long_count;
    }
}

bool try_feed(const TapeLoader& loader, int level) {
    for (const LoaderFeed& feed : loader.feeds) {
        if (at_first_bit(feed) && feed.byte_loops >> z80_tape_feedkind(z80_tape_fastfeed) & 1) {
            feed_byte(loader, feed, level);
            return true;
        }
    }
    return false;
}

void skip_passes(const TapeLoader& loader, int level) {
    u8& counter = loader.counter.value();
    const int passes = loader.increment > 0 ? fasttape_add8(level, loader.cost, counter, loader.increment)
                                            : fasttape_sub8(level, loader.cost, counter, -loader.increment);
    z80_r7 = u8(z80_r7 + passes * loader.fetches);
}

} // namespace

void z80_tape_trap() {
    const int kind = z80_tape_testload(z80_tape_fastload);
    if (kind == TAPE_LOADER_KINDS) return;
    keep_running(kind);

    const TapeLoader& loader = TAPE_LOADERS[kind];
    if (!tape_fastload || !tape_loud || !loader.counter.pair) return;
    const int level = waiting_level(kind);
    if (try_feed(loader, level)) return;
    skip_passes(loader, level);

    // Data that go by while the firmware looks for a pilot tone belong to a block that it has turned down.
    const bool firmware = kind == LOADER_FIRMWARE || kind == LOADER_LIKE_FIRMWARE;
    if (firmware && z80_tape_spystack(0) <= PILOT_SEARCH_END) fasttape_gotonext();
}
