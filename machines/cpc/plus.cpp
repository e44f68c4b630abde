// The ASIC's lock, the writes to its register page, and the interrupt acknowledge of every model.
#include "machines/cpc/plus.h"

#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/palette.h"

namespace {

// Indexed by plus_gate_counter, the number of entries matched so far. Entry 0 only fills the place
// of "nothing matched" and is never compared.
constexpr std::array<u8, PLUS_GATE_LAST_POSITION + 1> plus_gate_lock{
    0x00, 0x00, 0xFF, 0x77, 0xB3, 0x51, 0xA8, 0xD4, 0x62, 0x39, 0x9C, 0x46, 0x2B, 0x15, 0x8A};
constexpr u8 GATE_OPENS = 0xCD; // the byte after the sequence; any other locks

// With nothing plugged in, the inputs that have a socket read full scale.
constexpr int PLUS_BANK_ANALOGUE = 0x2808;
constexpr u8 ANALOGUE_INPUTS[] = {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x00, 0x3F, 0x00};

constexpr int DMA_REQUESTS = Z80_IRQ_DMA0 | Z80_IRQ_DMA1 | Z80_IRQ_DMA2;
constexpr u8 RASTER_VECTOR = 6;

bool within(int offset, int first, int size) {
    return offset >= first && offset < first + size;
}

void attribute_send(int offset, u8 value) {
    const int field = offset % SPRITE_ATTRIBUTES_SIZE;
    // The last four bytes of a sprite's attributes are one register: a write to 0x200E has field 6
    // and fills 0x200C to 0x200F, so plus_sprite can read the first of them.
    if (field >= SPRITE_ZOOM)
        std::fill_n(&plus_bank[offset - field + SPRITE_ZOOM], SPRITE_ATTRIBUTES_SIZE - SPRITE_ZOOM,
                    value & SPRITE_ZOOM_BITS);
    else if (field == SPRITE_X + 1)
        plus_bank[offset] = plus_sprite_x_high(value);
    else if (field == SPRITE_Y + 1)
        plus_bank[offset] = plus_sprite_y_high(value);
    else
        plus_bank[offset] = value;
}

void colour_send(int offset, u8 value) {
    plus_bank[offset] = offset & 1 ? value & PLUS_COLOUR_HIGH_BITS : value;
    // Either byte of a word restarts the change for the same entry: 0x2402 and 0x2403 both give 1.
    video_clut_follow_plus((offset - PLUS_BANK_COLOURS) / PLUS_COLOUR_SIZE);
    // With a scroll below 8 pixels the colour takes effect at once; from 8 on it stays pending.
    if (!plus_scrolled_far()) video_clut_apply();
}

void raster_control_send(int offset, u8 value) {
    // Writing the value already held has no effect at all, so it neither raises nor drops a raster
    // request.
    if (plus_bank[offset] == value) return;
    plus_bank[offset] = value;
    if (offset == PLUS_BANK_SSCR) crtc_raster_update();
    if (offset != PLUS_BANK_PRI || value == 0) return;
    // A line number that matches during the HSYNC of that very line still interrupts; any other
    // nonzero one withdraws a waiting request.
    if (value == crtc_line && (crtc_status & CRTC_HSYNC))
        z80_irq |= Z80_IRQ_RASTER;
    else
        z80_irq &= ~Z80_IRQ_RASTER;
}

// A channel's request ends when its flag is written as 1, or when the channel is stopped.
void dcsr_send(u8 value) {
    z80_irq &= ~(value & DMA_REQUESTS);
    // Enable bits go up with the channel while request bits go down, hence the right shift.
    // Writing 0x05 stops channel 1 and drops Z80_IRQ_DMA0 >> 1.
    for (int channel = 0; channel < PLUS_DMA_CHANNELS; ++channel)
        if (!(value >> channel & 1)) z80_irq &= ~(Z80_IRQ_DMA0 >> channel);
    u8& dcsr = plus_bank[PLUS_BANK_DCSR];
    // Must follow the clearing above, since the request flags are copied from what is left in
    // z80_irq. The raster flag survives the write.
    dcsr = (dcsr & Z80_IRQ_RASTER) | (value & DCSR_ENABLES) | (z80_irq & (Z80_IRQ_RASTER | DMA_REQUESTS));
}

} // namespace

void plus_reset() {
    // The whole page is cleared first, because the next two statements put nonzero values into it.
    plus_bank = {};
    std::ranges::copy(ANALOGUE_INPUTS, &plus_bank[PLUS_BANK_ANALOGUE]);
    plus_bank[PLUS_BANK_IVR] = IVR_KEEPS_DMA_PENDING;
    plus_dma_regs = {};
    plus_dma_delay = plus_dma_index = 0;
    plus_gate_mcr = plus_gate_counter = plus_8k_bug = 0;
    plus_gate_enabled = false;
}

void plus_gate_watch(u8 value) {
    const int position = plus_gate_counter;
    if (position > 0 && value == plus_gate_lock[position]) return; // a byte may be repeated
    // Reached only by a byte that differs from the last entry, as a repeat has returned already.
    // Only here does the lock change; a sequence broken earlier leaves it as it was.
    if (position == PLUS_GATE_LAST_POSITION) {
        plus_gate_enabled = value == GATE_OPENS;
        plus_gate_counter = 0;
    } else if (value == plus_gate_lock[position + 1]) {
        ++plus_gate_counter;
    } else {
        // A wrong byte starts over, but a zero is itself the first match, so it counts as position
        // 1.
        plus_gate_counter = value == 0;
    }
}

void z80_trap(u16 address, u8 value) {
    // Only the place within the page matters. An offset that none of the ranges below covers is
    // ignored.
    const int offset = address % BANK_SIZE;
    if (within(offset, PLUS_BANK_SPRITES, PLUS_SPRITES * SPRITE_PIXELS_SIZE))
        plus_bank[offset] = value & SPRITE_PEN_BITS;
    else if (within(offset, PLUS_BANK_ATTRIBUTES, PLUS_SPRITES * SPRITE_ATTRIBUTES_SIZE))
        attribute_send(offset, value);
    else if (within(offset, PLUS_BANK_COLOURS, PLUS_COLOURS * PLUS_COLOUR_SIZE))
        colour_send(offset, value);
    else if (offset >= PLUS_BANK_PRI && offset <= PLUS_BANK_IVR)
        raster_control_send(offset, value);
    else if (offset >= PLUS_BANK_DMA && offset < PLUS_BANK_DCSR)
        plus_bank[offset] = value;
    else if (offset == PLUS_BANK_DCSR)
        dcsr_send(value);
}

// The raster comes first, and then the DMA channels from 2 down to 0.
void z80_irq_ack() {
    u8& dcsr = plus_bank[PLUS_BANK_DCSR];
    if (z80_irq & Z80_IRQ_RASTER) {
        z80_irq &= DMA_REQUESTS;
        irq_timer &= ~IRQ_TIMER_LATE; // which keeps the next interrupt at least 20 lines away
        dcsr |= Z80_IRQ_RASTER;
        plus_8k_bug = RASTER_VECTOR;
        return;
    }
    for (const int request : {Z80_IRQ_DMA2, Z80_IRQ_DMA1, Z80_IRQ_DMA0}) {
        if (!(z80_irq & request)) continue;
        dcsr = (dcsr & ~Z80_IRQ_RASTER) | request;
        // With the IVR bit set the request stays until dcsr_send clears it; otherwise the
        // acknowledge ends this one and leaves the other channels waiting.
        if (!(plus_bank[PLUS_BANK_IVR] & IVR_KEEPS_DMA_PENDING)) z80_irq &= DMA_REQUESTS & ~request;
        return;
    }
}
