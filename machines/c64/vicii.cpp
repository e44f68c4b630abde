// The VIC-II's registers, and its colours.
#include "machines/c64/vicii.h"

#include <algorithm>
#include <utility>

#include "cpu/m65xx/m6510.h"
#include "framework/framework.h"
#include "framework/video/colour.h"
#include "framework/video/video_table.h"
#include "machines/c64/cia.h"
#include "machines/c64/cycles.h"
#include "machines/c64/vicii_sequencer.h"
#include "machines/common/machine.h"

// Register accesses arrive at vicii_recv and vicii_send, and a write also refreshes whatever is
// derived from that register: the compare line, the interrupt, the mode, the memory pointers or
// the colours. The sequencer shares this state and moves the raster, so a write to the vertical
// scroll or to the sprites' height acts differently from cycle to cycle. Functions that derive
// state read vicii_table, so the new value has to be stored before they run.
const std::array<Pixel, 16> video_table_const{
    0x000000, 0xFFFFFF, 0xAF2A2A, 0x62D8CC, 0xB03FB6, 0x4AC64A, 0x3739C4, 0xE4ED4E,
    0xB6591C, 0x683808, 0xEA746C, 0x4D4D4D, 0x848484, 0xA6FA9E, 0x707CE6, 0xB6B6B6,
};

namespace {

constexpr int FIRST_UNUSED = 0x30;
constexpr u8 IRQ_BITS = 0x0F; // the light pen's too
constexpr u8 CONTROL_X_BITS = VICII_X_MULTICOLOUR | VICII_X_40_COLUMNS | VICII_SCROLL;
constexpr int MODE_SHIFT = 4;   // the mode's three bits sit at bits 4 to 6 of the two control registers
constexpr int MATRIX_SHIFT = 4; // the video matrix's base is the high nibble of the bases
constexpr int IRQ_BEFORE_LINE_END = 8;

// The bits of each register that always read as ones.
constexpr auto UNCONNECTED = [] {
    std::array<u8, VICII_REGISTERS> bits{};
    bits[VICII_CONTROL_X] = 0xC0;
    bits[VICII_BASES] = 0x01;
    bits[VICII_IRQ_FLAGS] = 0x70;
    bits[VICII_IRQ_MASK] = 0xF0;
    std::fill(bits.begin() + VICII_BORDER, bits.begin() + FIRST_UNUSED, 0xF0);
    std::fill(bits.begin() + FIRST_UNUSED, bits.end(), 0xFF);
    return bits;
}();

void translate_colour(int index) {
    // Register 0x21 lands in entry 17, the background's.
    video_clut[VIDEO_CLUT_BORDER + index - VICII_BORDER] = video_xlat[vicii_table[index] & VICII_COLOUR_MASK];
}

// After a write to the flags or the mask, the line follows them both ways.
void update_irq() {
    // Other sources share m6510_irq, so only this chip's bit is touched.
    u8& flags = vicii_table[VICII_IRQ_FLAGS];
    if (flags & vicii_table[VICII_IRQ_MASK] & IRQ_BITS) {
        flags |= VICII_IRQ_RAISED;
        m6510_irq |= M6510_IRQ_VICII;
    } else {
        flags &= ~VICII_IRQ_RAISED;
        m6510_irq &= ~M6510_IRQ_VICII;
    }
}

int compare_line() {
    // Bit 7 of the control register becomes bit 8 of the line: 0x80 with 0x37 in the raster
    // register gives 311.
    return (vicii_table[VICII_CONTROL_Y] & VICII_Y_RASTER8) << 1 | vicii_table[VICII_RASTER];
}

// Moving the comparison onto the present line is a match too.
void update_compare_line() {
    const int line = compare_line();
    // Writing the same line again is no new match, so a flag that was just acknowledged stays
    // clear.
    if (line == vicii_irq_y) return;
    vicii_irq_y = line;
    if (line != vicii_pos_y) return;
    vicii_table[VICII_IRQ_FLAGS] |= VICII_IRQ_RASTER;
    vicii_request_irq(VICII_IRQ_RASTER);
}

// A new vertical scroll makes or cancels a badline at once. What comes of that depends on the cycle of
// the write, and programs use each case to move the screen: by lines, by rows or by columns.
void rescroll(u8 control) {
    constexpr int LAST_BEFORE_CLAIM = 11, LATE = 14, LAST_FETCH = 54;
    constexpr int FIRST_TO_SKIP_ROW = -3, LAST_TO_SKIP_ROW = -1;
    const int cycle = vicii_pos_x;
    // The register still holds the old scroll here, hence the parameter.
    vicii_badline = vicii_starts_row(control);
    // Up to this index the sequencer's own claim at cycle 11 is still to come and will see the new
    // badline. Later the bus has to be taken or released here.
    if (cycle > LAST_BEFORE_CLAIM) {
        vicii_takeover = vicii_badline;
        if (!vicii_badline) return;
        if (cycle == LATE) vicii_takeover = VICII_TAKEOVER_LATE;
        const bool delayed = (vicii_mode & VICII_MODE_IDLE) && cycle >= LATE && cycle <= LAST_FETCH;
        // At cycle 20 this is 34. step_row_counter adds it to the cursor when the row ends, so the
        // next row starts 34 columns further on.
        vicii_dmadelay = delayed ? u8(LAST_FETCH - cycle) : 0;
    } else if (vicii_badline && cycle >= FIRST_TO_SKIP_ROW && cycle <= LAST_TO_SKIP_ROW) {
        // Once the row is skipped the two no longer match, so a second write in these cycles skips
        // nothing more.
        if (vicii_eighth == VICII_LAST_LINE_OF_ROW && vicii_backup == vicii_cursor)
            vicii_backup += VICII_COLUMNS;
    }
}

void send_control_y(u8 value) {
    const u8 changed = value ^ vicii_table[VICII_CONTROL_Y];
    if (vicii_may_be_badline(vicii_pos_y)) {
        if (vicii_ready && (changed & VICII_SCROLL)) rescroll(value);
        if (value & VICII_Y_DISPLAY) {
            // Setting the display bit at any point in this line is enough, and clearing it later
            // in the line does not take vicii_ready back.
            if (vicii_pos_y == VICII_FIRST_BADLINE)
                vicii_ready = true;
            else if (changed && !vicii_takeover)
                vicii_mode &= ~VICII_MODE_VERTICAL_BORDER;
        }
    }
    vicii_table[VICII_CONTROL_Y] = value;
    vicii_setmode();
    update_compare_line();
    cycles_wake();
}

void send_sprite_tall(u8 value) {
    constexpr int COUNTER_STEP = 15;
    // The sprites whose bit goes from 1 to 0 just before their counters step: from 0x05 to 0x01
    // marks sprite 2. step_sprite_counters uses the marks and clears them.
    if (vicii_pos_x == COUNTER_STEP) vicii_crunch = vicii_table[VICII_SPRITE_TALL] & ~value;
    vicii_sprite_z |= value;
    // Without its bit a sprite must not stay in the repeated half of a doubled row, or its counter
    // would miss a step.
    vicii_sprite_x &= value;
    vicii_table[VICII_SPRITE_TALL] = value;
}

} // namespace

void vicii_reset() {
    vicii_sprite_y.fill(VICII_SPRITE_DONE);
    vicii_sprite_k.fill(0);
    std::ranges::fill(vicii_table, 0);
    vicii_copy_border.fill(0);
    vicii_frame = false;
    vicii_mode = 0;
    vicii_irq_y = vicii_pos_y = vicii_pos_x = 0;
    vicii_settiming();
    vicii_setmaps();
    video_xlat_clut();
}

void vicii_restore() {
    // Set directly, since update_compare_line would raise an interrupt if the restored raster
    // stood on that line.
    vicii_irq_y = compare_line();
    vicii_badline = vicii_may_be_badline(vicii_pos_y) && vicii_starts_row(vicii_table[VICII_CONTROL_Y]);
    vicii_sprite_x &= vicii_table[VICII_SPRITE_TALL];
    vicii_setmode();
    video_xlat_clut();
    cycles_wake();
}

void vicii_settiming() {
    vicii_len_y = VICII_LINES;
    vicii_len_x = VICII_LINE_CYCLES << multi_t;
    // vicii_cycle jumps to index -9 when the next index would reach this one, so the extra cycles
    // of a faster processor come before the jump.
    vicii_irq_x = vicii_len_x - IRQ_BEFORE_LINE_END;
    cycles_wake();
}

void vicii_setmode() {
    // Bits 5 and 6 come from one register and bit 4 from the other: 0x20 and 0x10 make mode 3. The
    // idle and border bits of vicii_mode are kept.
    const int bits = (vicii_table[VICII_CONTROL_Y] & (VICII_Y_EXTENDED | VICII_Y_BITMAP)) |
                     (vicii_table[VICII_CONTROL_X] & VICII_X_MULTICOLOUR);
    vicii_mode = u8((vicii_mode & ~VICII_MODE_BITS) | bits >> MODE_SHIFT);
    vicii_setmaps(); // a bitmap must never be fetched from where the characters were
}

// In the banks at $0000 and $8000 the character ROM covers $1000-$1FFF.
void vicii_setmaps() {
    constexpr int CHARACTER_BASE = 0x0E, BITMAP_HALF = 0x2000;
    constexpr int ROM_LINES = 0x3000, ROM_START = 0x1000, ROM_SECOND_SET = 0x0800;
    const int bank = ~cia_port_output(1, CIA_PORT_A) & VICII_BANK_LINES;
    const int bases = vicii_table[VICII_BASES];
    // Bases of 0x14 put the matrix at 0x0400 and the characters at 0x1000 of the bank, which in
    // bank 0 means the ROM's first set.
    const int characters = (bases & CHARACTER_BASE) * KB;
    vicii_memory = &mem_ram[bank * VICII_BANK_SIZE];
    vicii_attrib = vicii_memory + (bases >> MATRIX_SHIFT) * VICII_MATRIX_SIZE;
    if (vicii_mode & VICII_MODE_BITMAP)
        vicii_bitmap = vicii_memory + (characters & BITMAP_HALF);
    else if (bank % 2 == 0 && (characters & ROM_LINES) == ROM_START)
        vicii_bitmap = &mem_rom[MEM_ROM_CHARACTERS + (characters & ROM_SECOND_SET)];
    else
        vicii_bitmap = vicii_memory + characters;
}

// The early glue logic lets the banks glitch as they switch, which loses this line's collisions.
void vicii_bank_changing() {
    if (vic_nouveau) return;
    // latch_for_painters took this copy at cycle 17, before the early chip's window is drawn at
    // 28.
    vicii_table[VICII_HIT_SPRITE] = u8(vicii_copy_hits);
    vicii_table[VICII_HIT_GRAPHICS] = u8(vicii_copy_hits >> 8);
}

void vicii_request_irq(u8 sources) {
    u8& flags = vicii_table[VICII_IRQ_FLAGS];
    // The caller sets the flag first; this only ever raises the line. Collisions set theirs while
    // a line is drawn, and start_line then asks for all sources at once.
    if (!(flags & vicii_table[VICII_IRQ_MASK] & sources) || (flags & VICII_IRQ_RAISED)) return;
    flags |= VICII_IRQ_RAISED;
    m6510_irq |= M6510_IRQ_VICII;
}

u8 vicii_recv(int index) {
    u8& stored = vicii_table[index];
    switch (index) {
    case VICII_CONTROL_Y: return (stored & ~VICII_Y_RASTER8) | (vicii_pos_y >> 1 & VICII_Y_RASTER8);
    case VICII_RASTER: return u8(vicii_pos_y);
    case VICII_HIT_SPRITE:
    // Reading clears the register, which lets the next collision raise its flag again.
    case VICII_HIT_GRAPHICS: return std::exchange(stored, 0);
    default: return stored | UNCONNECTED[index];
    }
}

void vicii_send(int index, u8 value) {
    u8& stored = vicii_table[index];
    if (index >= VICII_BORDER && index <= VICII_LAST_COLOUR) {
        // The part of the line already passed must take the old colour before it is overwritten.
        if (index == VICII_BORDER) vicii_sample_border();
        stored = value & VICII_COLOUR_MASK;
        translate_colour(index);
        return;
    }
    switch (index) {
    case VICII_CONTROL_Y: send_control_y(value); break;
    case VICII_RASTER:
        stored = value;
        update_compare_line();
        break;
    case VICII_CONTROL_X:
        stored = value & CONTROL_X_BITS;
        vicii_setmode();
        cycles_wake();
        break;
    case VICII_SPRITE_TALL: send_sprite_tall(value); break;
    case VICII_BASES:
        stored = value | UNCONNECTED[VICII_BASES];
        vicii_setmaps();
        break;
    case VICII_IRQ_FLAGS:
        // Ones clear flags. With both enabled, writing 0x01 to 0x83 leaves 0x02, and update_irq
        // puts bit 7 back for the source that remains.
        stored &= ~value & IRQ_BITS;
        update_irq();
        break;
    case VICII_IRQ_MASK:
        stored = value & IRQ_BITS;
        // Enabling a source whose flag is already set raises the interrupt at once.
        update_irq();
        break;
    case VICII_PEN_X:
    case VICII_PEN_Y:
    case VICII_HIT_SPRITE:
    case VICII_HIT_GRAPHICS: break;
    default: stored = value; break;
    }
}

void video_xlat_clut() {
    std::ranges::copy(video_xlat, video_clut.begin());
    for (int index = VICII_BORDER; index <= VICII_LAST_COLOUR; ++index) translate_colour(index);
}

void session_palette() {
    // video_xlat has to be ready first, as every entry set by video_xlat_clut is taken from it.
    video_xlat_all(video_xlat.data(), video_table.data(), int(video_table.size()));
    video_xlat_clut();
}
