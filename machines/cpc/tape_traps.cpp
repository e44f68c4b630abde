// Feeding a known loader a byte, or skipping the passes of its loop.
#include "machines/cpc/tape_traps.h"

#include "devices/tape/tape.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/tape_patterns.h"

namespace {

constexpr u8 BITS_IN_A_BYTE = 8;
constexpr int STACKED_BIT_COUNT = 3;               // B, behind the return address
constexpr int PUSHED_BITS = 2, PUSHED_COUNTER = 3; // C and B, where a loader that pushes BC keeps them

constexpr int LD_C_LENGTH = 2;

// RAM, even where the processor reads a ROM.
u8& ram_at(int address) {
    return mmu_ram[u16(address) >> Z80_PAGE_BITS][u16(address)];
}

bool firmware_is_mapped() {
    return !(gate_mcr & MCR_LOWER_ROM_OFF);
}

int waiting_level(int kind) {
    constexpr u8 JR_NC = 0x30;
    if (kind == LOADER_DJNZ_LOW || kind == LOADER_DJNZ_HIGH) return z80_peek(u16(z80_pc + 1)) == JR_NC;
    return TAPE_LOADERS[kind].level.value();
}

// ---- Feeding

// The firmware keeps the CCITT's CRC of what it has read. It adds the eighth bit itself.
void z80_tape_fastload_ccitt(u8 seven_bits) {
    constexpr u16 POLYNOMIAL = 0x1021;
    constexpr int CRC_464 = 0xB8D3, CRC_LATER = 0xB1EB;
    const int address = type_id == TYPE_464 ? CRC_464 : CRC_LATER;
    u16 crc = u16(ram_at(address) | ram_at(address + 1) << 8);
    constexpr int FIRST_BIT = 6, CRC_TOP_BIT = 15;
    for (int bit = FIRST_BIT; bit >= 0; --bit)
        crc = u16(crc << 1 ^ ((crc >> CRC_TOP_BIT ^ seven_bits >> bit) & 1 ? POLYNOMIAL : 0));
    ram_at(address) = z80_low(crc);
    ram_at(address + 1) = z80_high(crc);
}

// The loader is timing the first bit of a byte.
bool at_first_bit(const LoaderFeed& feed) {
    switch (feed.style) {
    case FeedStyle::CARRY_IS_MARK: return z80_f() & Z80_FLAG_C;
    case FeedStyle::COUNTED: return z80_e() == BITS_IN_A_BYTE;
    case FeedStyle::COUNTED_STACKED: return z80_peek(u16(z80_sp + STACKED_BIT_COUNT)) == BITS_IN_A_BYTE;
    default: return feed.bits.value() == FIRST_BIT_LEFT;
    }
}

// Leaves seven bits in the loader's register, and a count that its own comparison takes for the eighth.
void feed_byte(const TapeLoader& loader, int byte_loop, int level) {
    const LoaderFeed& feed = loader.feed;
    const bool pushed = byte_loop == BYTE_LOOP_PUSHING;
    u8& bits = pushed ? ram_at(z80_sp + PUSHED_BITS) : feed.bits.value();
    u8& counter = pushed ? ram_at(z80_sp + PUSHED_COUNTER) : loader.counter.value();
    z80_tape_feed(level, feed.cost ? feed.cost : loader.cost, bits, counter);
    counter &= feed.long_count;

    if (feed.style == FeedStyle::COUNTED) {
        bits &= ~FED_MARKER;
        tape_skipping = z80_e() = 1;
        if (byte_loop == BYTE_LOOP_FIRMWARE) z80_tape_fastload_ccitt(bits);
    } else if (feed.style == FeedStyle::COUNTED_STACKED) {
        tape_skipping = bits &= ~FED_MARKER;
        ram_at(z80_sp + STACKED_BIT_COUNT) = 1;
    } else if (feed.style == FeedStyle::CARRY_IS_MARK) {
        // Return past the LD C,1 that would wipe out the bits.
        z80_pc = u16(z80_tape_spystack(0) + LD_C_LENGTH);
        z80_sp += RETURN_ADDRESS_SIZE;
    }
}

bool try_feed(const TapeLoader& loader, int level) {
    const LoaderFeed& feed = loader.feed;
    if (!feed.byte_loops || !at_first_bit(feed)) return false;
    const int byte_loop = z80_tape_feedkind(z80_tape_fastfeed, feed.style == FeedStyle::NESTED ? 2 : 0);
    if (!(feed.byte_loops >> byte_loop & 1)) return false;

    // A copy of the firmware's loader in RAM keeps its CRC somewhere else.
    if (byte_loop == BYTE_LOOP_FIRMWARE && !firmware_is_mapped()) return false;
    feed_byte(loader, byte_loop, level);
    return true;
}

// ---- Skipping

// Returns the passes made.
int skip_passes(const TapeLoader& loader, int level) {
    constexpr u8 R_UNCOUNTED_BIT = 0x80; // set, it makes the count stop before the other seven wrap round
    switch (loader.counting) {
    case Counting::UP: return fasttape_add8(level, loader.cost, loader.counter.value(), loader.step);
    case Counting::DOWN: return fasttape_sub8(level, loader.cost, loader.counter.value(), loader.step);
    case Counting::STACKED: return fasttape_add8(level, loader.cost, ram_at(z80_sp), loader.step);
    case Counting::REFRESH:
        z80_r7 |= R_UNCOUNTED_BIT;
        return fasttape_add8(level, loader.cost, z80_r7, loader.step);
    case Counting::REFRESH_WATCHED:
        tape_main(loader.cost);
        z80_r7 = u8(z80_r7 + loader.step);
        return 1;
    default: return fasttape_skip(level, loader.cost);
    }
}

// The firmware times its pulses with R. Data that go by while it looks for a pilot tone belong to a block
// that it has turned down.
void follow_firmware(int passes) {
    constexpr int FETCHES_A_PASS = 9;
    constexpr u16 SEARCH_END_464 = 0x2930, SEARCH_END_LATER = 0x2AA0;
    z80_r7 = u8(z80_r7 + passes * FETCHES_A_PASS);
    const u16 pilot_search_end = type_id == TYPE_464 ? SEARCH_END_464 : SEARCH_END_LATER;
    if (firmware_is_mapped() && z80_tape_spystack(0) <= pilot_search_end) fasttape_gotonext();
}

} // namespace

void z80_tape_trap() {
    const int kind = z80_tape_testload(z80_tape_fastload);
    if (kind == TAPE_LOADER_KINDS) return;

    const TapeLoader& loader = TAPE_LOADERS[kind];
    const int level = waiting_level(kind);
    if (try_feed(loader, level)) return;
    const int passes = skip_passes(loader, level);
    if (kind == LOADER_FIRMWARE) follow_firmware(passes);
}
