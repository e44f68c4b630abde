// Inside the VIC-II: the counters, flip-flops and line buffers that the sequencer keeps from cycle to
// cycle, that register writes can upset and that the painters read.
#pragma once

#include "machines/c64/vicii.h"

// ---- The display

inline constexpr int VICII_COLUMNS = 40;
inline constexpr u8 VICII_LAST_LINE_OF_ROW = 7;
inline constexpr int VICII_FIRST_BADLINE = 0x30, VICII_LAST_BADLINE = 0xF7;

inline constexpr u8 VICII_MODE_MULTICOLOUR = 0x01, VICII_MODE_BITMAP = 0x02, VICII_MODE_EXTENDED = 0x04;
inline constexpr u8 VICII_MODE_BITS = 0x07;
inline constexpr u8 VICII_MODE_SIDE_BORDER = 0x08, VICII_MODE_IDLE = 0x10, VICII_MODE_VERTICAL_BORDER = 0x20;
inline u8 vicii_mode = 0;
inline u8 vicii_lastmode = 0; // as it was when this line's window was due

inline bool vicii_frame = false;   // the last line has ended, and the next cycle starts a frame
inline bool vicii_ready = false;   // the display was enabled on line $30
inline bool vicii_badline = false; // this line fetches a row of characters
inline u8 vicii_eighth = 0;        // RC, the line within that row
inline int vicii_cursor = 0;       // VC, the row's offset in the screen matrix
inline int vicii_backup = 0;       // VCBASE, from which every line reloads it
inline u8 vicii_dmadelay = 0;      // what a badline forced in mid-line adds to that at the row's end

// A value of vicii_takeover: the badline began so late that the first three fetches find the bus floating.
inline constexpr u8 VICII_TAKEOVER_LATE = 2;

inline std::array<u8, VICII_COLUMNS> vicii_cache1, vicii_cache2; // the row's codes and colours

// Latched for the painters.
inline bool vicii_copy_border_l = false, vicii_copy_border_r = false; // the side borders are closed
inline u8 vicii_port_22 = 0, vicii_horizon = 0;                       // $D016 and its scroll
inline u16 vicii_copy_hits = 0;                                       // $D01E and $D01F, low and high

constexpr bool vicii_may_be_badline(int line) {
    return line >= VICII_FIRST_BADLINE && line <= VICII_LAST_BADLINE;
}

// Whether the vertical scroll in `control` makes this line the first of a row.
inline bool vicii_starts_row(u8 control) {
    return ((vicii_pos_y - control) & VICII_SCROLL) == 0;
}

// ---- The sprites

inline constexpr u8 VICII_SPRITE_DONE = 63;
inline std::array<u8, VICII_SPRITES> vicii_sprite_y;  // MC, the offset of the row to fetch
inline std::array<u32, VICII_SPRITES> vicii_sprite_k; // the 24 bits fetched

// A bit for each sprite.
inline u8 vicii_cow = 0;      // it fetches on this line
inline u8 vicii_sprite_x = 0; // it is tall, and about to repeat its row
inline u8 vicii_sprite_z = 0; // it was made tall during this line
inline u8 vicii_crunch = 0;   // it stopped being tall just as its counter was due to step

// ---- The sequencer

// Runs the cycle vicii_pos_x and moves on to the next.
void vicii_cycle();

// The index of the next cycle in which the chip has work, as things stand.
int vicii_next_busy_cycle();

// Raises the interrupt line if one of `sources` is flagged and enabled.
void vicii_request_irq(u8 sources);

// ---- The painters

inline constexpr int VICII_CYCLE_PIXELS = 16; // of the frame

// The border's colour in each cycle of the line, from its start.
inline std::array<u8, VICII_LINE_CYCLES> vicii_copy_border;
inline int vicii_border_sampled = 0; // how many of those cycles it holds so far

// The display window and the sprites, with their collisions.
void vicii_draw_canvas();

// The border's colour is about to change: the part of the line that has passed keeps the present one.
void vicii_sample_border();

// Ends the line by painting the border over the rest.
void vicii_draw_border();
