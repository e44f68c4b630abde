// The Gate Array's pixels and sync pulses, a microsecond at a time.
// Each microsecond shows the character whose address the CRTC gave in the one before. In all but a dozen
// microseconds of a line nothing else happens, and those quiet stretches are painted and counted in one go.
#include "machines/cpc/raster.h"

#include <algorithm>

#include "devices/playcity/playcity.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/gate_array.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"

namespace {

constexpr int BYTES_PER_MICROSECOND = 2, PIXELS_PER_BYTE = PIXELS_PER_MICROSECOND / BYTES_PER_MICROSECOND;

u16 gate_screen = 0; // the address of the next microsecond's bytes

// Microseconds left of the Gate Array's own HSYNC. It counts on below 0, and starts a pulse on reaching
// the last value, where it then rests: that is how the Plus starts one a microsecond late.
int gate_count_r3x = 0;
constexpr int GATE_HSYNC_DUE = -256;

int irq_steps = 0; // microseconds until the interrupt timer counts a line, 0 when it has

// ---- Pixels

// For each byte of mode 2, all bits set in the pixels of pen 1.
constexpr auto MODE2_MASKS = [] {
    constexpr int LEFTMOST_PIXEL = 0x80;
    std::array<std::array<Pixel, PIXELS_PER_BYTE>, GATE_BYTE_VALUES> masks{};
    for (int byte = 0; byte < GATE_BYTE_VALUES; ++byte)
        for (int x = 0; x < PIXELS_PER_BYTE; ++x) masks[byte][x] = byte << x & LEFTMOST_PIXEL ? ~Pixel{0} : 0;
    return masks;
}();

template <int PIXELS>
void paint_pens(Pixel* __restrict target, ByteView bytes, const std::array<u8, GATE_BYTE_VALUES>* pens) {
    constexpr int WIDTH = PIXELS_PER_BYTE / PIXELS;
    for (const u8 byte : bytes)
        for (int pixel = 0; pixel < PIXELS; ++pixel)
            target = std::fill_n(target, WIDTH, Pixel{video_clut[pens[pixel][byte]]});
}

void paint_mode2(Pixel* __restrict target, ByteView bytes) {
    const Pixel paper = video_clut[0];
    const Pixel contrast = paper ^ video_clut[1];
    for (const u8 byte : bytes)
        for (const Pixel mask : MODE2_MASKS[byte]) *target++ = paper ^ (contrast & mask);
}

void paint_plain(Pixel* target, int bytes, Pixel colour) {
    for (; bytes > 0; --bytes) target = std::fill_n(target, PIXELS_PER_BYTE, colour);
}

// The video reads the machine's own 64 KB, however the processor has it paged.
void paint(Pixel* target, int address, int count) {
    const ByteView bytes(&mem_ram[address], count);
    switch (gate_status) {
    case 0: paint_pens<GATE_MODE0_PIXELS>(target, bytes, gate_mode0.data()); break;
    case 1: paint_pens<GATE_MODE1_PIXELS>(target, bytes, gate_mode1.data()); break;
    case 2: paint_mode2(target, bytes); break;
    case 3: paint_pens<GATE_MODE3_PIXELS>(target, bytes, gate_mode1.data()); break;
    default:
        paint_plain(target, count,
                    gate_status & GATE_BLANKING ? video_xlat[GATE_BLACK] : video_clut[GATE_BORDER]);
    }
}

// Paints those of the next characters that are in the view.
void paint_characters(int count) {
    const int first = std::max((VIDEO_VIEW_X - video_pos_x) / PIXELS_PER_MICROSECOND, 0);
    const int room = VIDEO_VIEW_X + VIDEO_VIEW_W - video_pos_x + PIXELS_PER_MICROSECOND - 1;
    const int end = std::min(room / PIXELS_PER_MICROSECOND, count);
    if (first < end)
        paint(video_target + first * PIXELS_PER_MICROSECOND, gate_screen + first * BYTES_PER_MICROSECOND,
              (end - first) * BYTES_PER_MICROSECOND);
}

bool colour_is_changing() {
    return video_clut[video_clut_index] != video_clut_value;
}

// A new colour shows from the character's second byte on.
void paint_character(bool shown) {
    if (!shown || !video_character_in_view(video_pos_x)) {
        video_clut_apply();
    } else if (colour_is_changing()) {
        paint(video_target, gate_screen, 1);
        video_clut_apply();
        paint(video_target + PIXELS_PER_BYTE, gate_screen + 1, 1);
    } else {
        paint(video_target, gate_screen, BYTES_PER_MICROSECOND);
    }
}

void move_beam(int characters) {
    const int pixels = characters * PIXELS_PER_MICROSECOND;
    video_pos_x += pixels;
    video_target += pixels;
    hsync_count += pixels;
}

// ---- The two ends of the display

// The beam has just painted the character before the line's first, or the last one displayed.
bool at_display_edge() {
    return crtc_count_r0 == 0 || crtc_count_r0 == crtc_table[R1_LINE_DISPLAYED];
}

void pass_display_edge() {
    if (crtc_count_r0) {
        if (!plus_line_open) return;
        video_main_sprites();
        video_plus_cleanup();
    } else if ((crtc_status & (CRTC_VSYNC | CRTC_V_BORDER)) || crtc_table[R1_LINE_DISPLAYED] == 0) {
        return;
    } else if (plus_fitted()) {
        video_plus_start();
    } else if ((crtc_type == 0 || crtc_type == 2) &&
               video_character_in_view(video_pos_x - PIXELS_PER_MICROSECOND)) {
        // These types blink their display enable between two lines, even if R1 was never reached.
        paint_plain(video_target - PIXELS_PER_BYTE, 1, video_clut[GATE_BORDER]);
    }
}

// ---- The CRTC's flags

void begin_vsync(bool amid_hsync) {
    constexpr int IRQ_TIMER_LAST = 51;
    monitor_vsync();
    gate_count_r3y = GATE_VSYNC_LINES;
    gate_status |= GATE_VSYNC;

    // In these two cases the HSYNC in progress already counts as one of the two lines.
    const bool irq_imminent = irq_timer >= IRQ_TIMER_LAST && amid_hsync;
    const bool plus_overrun =
        plus_fitted() && crtc_table[R1_LINE_DISPLAYED] + crtc_count_r3x - crtc_table[R0_LINE_TOTAL] > 4;
    irq_delay = irq_imminent || plus_overrun ? 2 : 1;
}

void update_resolution_hint() {
    if (gate_status < 2)
        video_hi_x_res = plus_sprite_adjust & 1;
    else if (gate_status == 2)
        video_hi_x_res = VIDEO_UNPAIRED;
    else if (gate_status > (GATE_MODE | CRTC_H_BORDER))
        video_hi_x_res = 0;
}

void follow_crtc_flags() {
    const u32 risen = crtc_status & ~crtc_before;
    if (crtc_line && crtc_line == plus_raster_line()) {
        const bool hsync_overran = crtc_count_r0 == 0 && (crtc_before & CRTC_HSYNC);
        if ((risen & CRTC_HSYNC) || hsync_overran) z80_irq |= Z80_IRQ_RASTER;
    }
    if (risen & CRTC_VSYNC) begin_vsync(crtc_status & crtc_before & CRTC_HSYNC);
    crtc_before = crtc_status;
    gate_status = (gate_status & ~GATE_SHOWS_BORDER) | (crtc_status & GATE_SHOWS_BORDER);
    update_resolution_hint();
}

// ---- HSYNC

void begin_blanking() {
    constexpr int SHORTEST = 2, LONGEST = 7;
    gate_status |= GATE_HSYNC;
    gate_count_r3x = std::clamp<int>(crtc_limit_r3x, SHORTEST, LONGEST);
}

// Only here does the Gate Array take up a new screen mode.
void end_blanking() {
    gate_status = (gate_status & ~(GATE_HSYNC | GATE_MODE)) | (gate_mcr & MCR_MODE);
    if (gate_count_r3y > 0 && --gate_count_r3y == 0) gate_status &= ~GATE_VSYNC;
}

void count_blanking() {
    if (gate_count_r3x == GATE_HSYNC_DUE) return;
    if (--gate_count_r3x == 0)
        end_blanking();
    else if (gate_count_r3x == GATE_HSYNC_DUE && crtc_limit_r3x)
        begin_blanking();
}

// On the Plus the blanking and the DMA come a microsecond late, unless the line is scrolled far.
void begin_hsync() {
    constexpr int DMA_LAG = 2;
    monitor_hsync();
    plus_dma_index = 0;
    if (plus_fitted() && !plus_scrolled_far()) {
        plus_dma_delay = DMA_LAG + 1;
        gate_count_r3x = GATE_HSYNC_DUE + 1;
    } else {
        plus_dma_delay = plus_fitted() ? DMA_LAG : 0;
        begin_blanking();
    }
}

void end_hsync(bool had_width) {
    if (had_width) irq_steps = crtc_type >= CRTC_TYPE_PLUS && !plus_scrolled_far() ? 2 : 1;
    if (plus_bank[PLUS_BANK_DCSR] & DCSR_ENABLES) audio_dirty = true;
    if (playcity_ctc_scanline()) z80_request_nmi();
}

// ---- Time

void run_microsecond() {
    const bool shown = video_scanline_shown();
    paint_character(shown);
    move_beam(1);
    if (shown && at_display_edge()) pass_display_edge();

    gate_screen = crtc_address();
    if (crtc_status != crtc_before) follow_crtc_flags();
    if (plus_dma_delay && --plus_dma_delay == 0) plus_dma_stage();

    const HsyncEdge edge = crtc_step();
    if (edge == HsyncEdge::BEGAN) {
        begin_hsync();
    } else {
        if (edge != HsyncEdge::NONE) end_hsync(edge == HsyncEdge::ENDED);
        count_blanking();
    }
    if (irq_steps && --irq_steps == 0) gate_irq_step();
    if (hsync_count >= HSYNC_FLYBACK) monitor_flyback();
}

// How many of the next microseconds would only paint consecutive bytes and count.
int quiet_time() {
    if (crtc_status != crtc_before || irq_steps || at_display_edge() || colour_is_changing()) return 0;
    if (gate_screen + BYTES_PER_MICROSECOND != crtc_address()) return 0;
    // A countdown that is at rest gives 255, which is as good as for ever.
    const int before_blanking_edge = u8(gate_count_r3x - 1);
    const int before_dma = u8(plus_dma_delay - 1);
    const int before_flyback = (HSYNC_FLYBACK - 1 - hsync_count) / PIXELS_PER_MICROSECOND;
    return std::min({crtc_quiet_time(), before_blanking_edge, before_dma, before_flyback});
}

void run_quietly(int time) {
    if (video_scanline_shown()) paint_characters(time);
    move_beam(time);
    gate_screen += time * BYTES_PER_MICROSECOND;
    crtc_skip(time);
    gate_count_r3x = std::max(gate_count_r3x - time, GATE_HSYNC_DUE);
    plus_dma_delay = std::max(plus_dma_delay - time, 0);
}

} // namespace

void video_main(int time) {
    while (time > 0) {
        if (const int quiet = std::min(quiet_time(), time)) {
            run_quietly(quiet);
            time -= quiet;
            if (time == 0) break;
        }
        run_microsecond();
        --time;
    }
    if (plus_line_open) video_main_sprites();
}
