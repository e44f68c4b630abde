// Where the "CPC+" chunk keeps the register page, the DMA counters and the lock.
#include "machines/cpc/snapshot_plus.h"

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/digits.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"

namespace {

// The chunk begins with the sprites' pixels, two to a byte. These stretches of the register page follow.
constexpr int SPRITE_PIXELS = PLUS_SPRITES * SPRITE_PIXELS_SIZE;

// A run of bytes that is the same in the chunk and in plus_bank, so one table serves both saving
// and loading.
struct Stretch {
    int in_chunk, in_page, size;
};
constexpr Stretch STRETCHES[] = {
    {0x800, PLUS_BANK_ATTRIBUTES, PLUS_SPRITES* SPRITE_ATTRIBUTES_SIZE},
    {0x880, PLUS_BANK_COLOURS, PLUS_COLOURS* PLUS_COLOUR_SIZE},
    {0x8C0, PLUS_BANK_PRI, PLUS_BANK_IVR + 1 - PLUS_BANK_PRI},
    {0x8D0, PLUS_BANK_DMA, PLUS_BANK_DCSR + 1 - PLUS_BANK_DMA},
};

// RMR2 is stored twice, as the command that sets it, since programs disagree about its place.
enum Offset {
    // Lies outside the stretches' own data and is written after they are copied.
    RMR2 = 0x8C6,
    DMA_COUNTERS = 0x8E0,
    RMR2_AGAIN = 0x8F5,
    UNLOCKED = 0x8F6,
    UNLOCK_POSITION = 0x8F7
};
// The command is the fixed part of the stored byte and RMR2_BITS the part that varies;
// plus_gate_mcr is loaded with the latter alone.
constexpr u8 RMR2_COMMAND = 0xA0, RMR2_BITS = RMR2_PAGE | RMR2_PLACE;

// Of each channel's counters.
enum DmaOffset { LOOP_COUNT = 0, LOOP_ADDRESS = 2, PAUSE_COUNT = 4, PRESCALER_COUNT = 6, DMA_COUNTERS_SIZE };

// Leaves the registers only the bits that they have.
void trim_registers() {
    // The page is copied from the file unchecked, so the high bytes of the coordinates, the zoom
    // and the unused tail of each sprite's attributes are cut down here.
    for (int sprite = 0; sprite < PLUS_SPRITES; ++sprite) {
        const ByteSpan attributes = ByteSpan(plus_bank).subspan(
            PLUS_BANK_ATTRIBUTES + sprite * SPRITE_ATTRIBUTES_SIZE, SPRITE_ATTRIBUTES_SIZE);
        attributes[SPRITE_X + 1] = plus_sprite_x_high(attributes[SPRITE_X + 1]);
        attributes[SPRITE_Y + 1] = plus_sprite_y_high(attributes[SPRITE_Y + 1]);
        attributes[SPRITE_ZOOM] &= SPRITE_ZOOM_BITS;
        std::ranges::fill(attributes.subspan(SPRITE_ZOOM + 1), 0);
    }
    // Setting a colour to itself is not idle: the value goes through the palette's own reader and
    // writer.
    for (int entry = 0; entry < PLUS_COLOURS; ++entry) plus_colour_set(entry, plus_colour(entry));
}

} // namespace

SnapPlusChunk snap_save_plus() {
    SnapPlusChunk chunk{};
    nibble2byte(chunk, ByteView(plus_bank).subspan(PLUS_BANK_SPRITES, SPRITE_PIXELS));
    for (const auto [in_chunk, in_page, size] : STRETCHES)
        std::copy_n(&plus_bank[in_page], size, &chunk[in_chunk]);

    // Channels are packed 7 bytes apart, at 0x8E0, 0x8E7 and 0x8EE. A fourth would run into
    // RMR2_AGAIN at 0x8F5.
    for (int offset = DMA_COUNTERS; const DmaCounters& channel : plus_dma_regs) {
        mputii(chunk, offset + LOOP_COUNT, channel.loop_count);
        mputii(chunk, offset + LOOP_ADDRESS, channel.loop_address);
        mputii(chunk, offset + PAUSE_COUNT, channel.pause_count);
        chunk[offset + PRESCALER_COUNT] = u8(channel.prescaler_count);
        offset += DMA_COUNTERS_SIZE;
    }
    chunk[RMR2] = chunk[RMR2_AGAIN] = plus_gate_mcr | RMR2_COMMAND;
    chunk[UNLOCKED] = plus_gate_enabled;
    chunk[UNLOCK_POSITION] = plus_gate_counter;
    return chunk;
}

void snap_load_plus(ByteView body) {
    // Zeroed first, so that a short body leaves zeros and not leftovers in the fields it does not
    // reach.
    SnapPlusChunk chunk{};
    ByteReader(body).read(chunk);
    // The chunk itself implies a Plus, so this overrides a machine number set before.
    type_id = TYPE_PLUS;
    byte2nibble(ByteSpan(plus_bank).subspan(PLUS_BANK_SPRITES, SPRITE_PIXELS), chunk);
    for (const auto [in_chunk, in_page, size] : STRETCHES)
        std::copy_n(&chunk[in_chunk], size, &plus_bank[in_page]);
    // Must follow the copying, as it works on plus_bank in place.
    trim_registers();

    for (int offset = DMA_COUNTERS; DmaCounters & channel : plus_dma_regs) {
        // The order is that of DmaCounters' fields; the prescaler is a single byte, the others are
        // words.
        channel = {mgetii(chunk, offset + LOOP_COUNT), mgetii(chunk, offset + LOOP_ADDRESS),
                   mgetii(chunk, offset + PAUSE_COUNT), chunk[offset + PRESCALER_COUNT]};
        offset += DMA_COUNTERS_SIZE;
    }
    // The first place is believed if it holds zero or a proper command. With 0x40 there, which
    // lacks the command's bits, the second place is used; with 0 there, the second is ignored.
    const bool first_is_rmr2 = chunk[RMR2] == 0 || (chunk[RMR2] & ~RMR2_BITS) == RMR2_COMMAND;
    plus_gate_mcr = chunk[first_is_rmr2 ? RMR2 : RMR2_AGAIN] & RMR2_BITS;
    plus_gate_enabled = chunk[UNLOCKED];
    // A position past the end of the unlocking sequence starts it again from 0.
    plus_gate_counter = chunk[UNLOCK_POSITION] <= PLUS_GATE_LAST_POSITION ? chunk[UNLOCK_POSITION] : 0;
}
