// The ASIC of the Plus range: its lock and its register page, plus_bank, behind which are the sprites,
// the colour RAM, the raster interrupt, the split screen, the soft scroll and three sound DMA channels.
#pragma once

#include <array>

#include "cpu/z80/machine_cpc.h"
#include "framework/helpers/byte_order.h"

inline bool plus_fitted() {
    return type_id >= TYPE_PLUS;
}

// ---- The register page, as offsets into plus_bank

// A sprite is 16 by 16 pixels, a byte each, and eight bytes of attributes.
inline constexpr int PLUS_SPRITES = 16, SPRITE_SIDE = 16;
inline constexpr int PLUS_BANK_SPRITES = 0x0000, SPRITE_PIXELS_SIZE = SPRITE_SIDE * SPRITE_SIDE;
inline constexpr int PLUS_BANK_ATTRIBUTES = 0x2000, SPRITE_ATTRIBUTES_SIZE = 8;
inline constexpr int SPRITE_X = 0, SPRITE_Y = 2, SPRITE_ZOOM = 4;
inline constexpr u8 SPRITE_PEN_BITS = 0x0F, SPRITE_ZOOM_BITS = 0x0F; // the rest of the byte is not kept

inline constexpr int PLUS_BANK_COLOURS = 0x2400, PLUS_COLOURS = 32; // a word each
inline constexpr int PLUS_COLOUR_SIZE = 2;
inline constexpr u16 PLUS_COLOUR_BITS = 0x0FFF;
inline constexpr u8 PLUS_COLOUR_HIGH_BITS = 0x0F; // green, in the second byte

inline constexpr int PLUS_BANK_PRI = 0x2800;  // the scan line of the raster interrupt, or 0
inline constexpr int PLUS_BANK_SSSL = 0x2801; // the scan line of the split, or 0
inline constexpr int PLUS_BANK_SSSS = 0x2802; // the screen below it, like the CRTC's R12 and R13

inline constexpr int PLUS_BANK_SSCR = 0x2804; // the soft scroll
inline constexpr u8 SSCR_PIXELS = 0x0F, SSCR_LINES = 0x70, SSCR_WIDE_BORDER = 0x80;

inline constexpr u8 IVR_KEEPS_DMA_PENDING = 0x01;

inline constexpr int PLUS_BANK_DMA = 0x2C00, PLUS_DMA_CHANNELS = 3, DMA_CHANNEL_SIZE = 4;
inline constexpr int DMA_ADDRESS = 0, DMA_PRESCALER = 2;

// Bit n enables channel n. The high four bits tell the interrupts' sources, in the order of z80_irq.
inline constexpr int PLUS_BANK_DCSR = 0x2C0F;
inline constexpr u8 DCSR_ENABLES = 0x07;

inline int plus_raster_line() {
    return plus_fitted() ? plus_bank[PLUS_BANK_PRI] : 0;
}

// Four bits each of green, red and blue.
inline u16 plus_colour(int entry) {
    return mgetii(plus_bank, PLUS_BANK_COLOURS + PLUS_COLOUR_SIZE * entry) & PLUS_COLOUR_BITS;
}
inline void plus_colour_set(int entry, u16 colour) {
    mputii(plus_bank, PLUS_BANK_COLOURS + PLUS_COLOUR_SIZE * entry, colour);
}

// The pen of one of a sprite's pixels. The page may hold any byte, since the stack can be put there.
inline int plus_sprite_pen(int sprite, int row, int column) {
    return plus_bank[PLUS_BANK_SPRITES + sprite * SPRITE_PIXELS_SIZE + row * SPRITE_SIDE + column] &
           SPRITE_PEN_BITS;
}

// What the high bytes of a position keep of a value. X has ten bits, of which the top quarter counts as
// negative, and Y has nine.
inline constexpr u8 SPRITE_X_HIGH_BITS = 0x03, SPRITE_Y_HIGH_BITS = 0x01, SPRITE_NEGATIVE_HIGH = 0xFF;
constexpr u8 plus_sprite_x_high(u8 value) {
    return (value & SPRITE_X_HIGH_BITS) == SPRITE_X_HIGH_BITS ? SPRITE_NEGATIVE_HIGH
                                                              : value & SPRITE_X_HIGH_BITS;
}
constexpr u8 plus_sprite_y_high(u8 value) {
    return value & SPRITE_Y_HIGH_BITS ? SPRITE_NEGATIVE_HIGH : 0;
}

struct SpriteAttributes {
    i16 x, y;
    u8 zoom; // two bits each for the width and the height: hidden, single, double or quadruple

    static constexpr int ZOOM_X_SHIFT = 2, ZOOM_Y_BITS = 3;
    int zoom_x() const { return zoom >> ZOOM_X_SHIFT; }
    int zoom_y() const { return zoom & ZOOM_Y_BITS; }
    bool visible() const { return zoom_x() && zoom_y(); }
};
inline SpriteAttributes plus_sprite(int sprite) {
    const int first = PLUS_BANK_ATTRIBUTES + sprite * SPRITE_ATTRIBUTES_SIZE;
    return {i16(mgetii(plus_bank, first + SPRITE_X)), i16(mgetii(plus_bank, first + SPRITE_Y)),
            u8(plus_bank[first + SPRITE_ZOOM] & SPRITE_ZOOM_BITS)};
}

void plus_reset();

// ---- The lock

inline bool plus_gate_enabled = false; // unlocked
inline u8 plus_gate_counter = 0;       // the position in the unlock sequence
inline constexpr int PLUS_GATE_LAST_POSITION = 14;

// The ASIC watches what is written to the CRTC's register select.
void plus_gate_watch(u8 value);

// ---- DMA

inline ByteSpan plus_dma_registers(int channel) {
    return ByteSpan(plus_bank).subspan(PLUS_BANK_DMA + channel * DMA_CHANNEL_SIZE, DMA_CHANNEL_SIZE);
}

struct DmaCounters {
    u16 loop_count, loop_address, pause_count, prescaler_count;
};
inline std::array<DmaCounters, PLUS_DMA_CHANNELS> plus_dma_regs;

// Once a line the engine fetches for each channel in turn, and then executes for each.
inline int plus_dma_index = 0;
inline constexpr int DMA_STAGE_EXECUTE = PLUS_DMA_CHANNELS;
inline int plus_dma_delay = 0; // microseconds to the next stage; 0 when none is due

void plus_dma_stage();

// ---- The display line, which the raster opens at its first character and closes at R1

inline bool plus_line_open = false;
inline int plus_sprite_adjust = 0; // pixels by which the line is shifted to the right, -1 to 15

// From half a character of scroll on, the ASIC's events fall into another microsecond.
inline bool plus_scrolled_far() {
    return plus_sprite_adjust >= 8;
}

void video_plus_start();
void video_main_sprites(); // draws them on the open line as far as the beam has come
void video_plus_cleanup();
