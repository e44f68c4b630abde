// What each gun puts on the joystick's lines.
#include "machines/cpc/litegun.h"

#include "framework/video/video_frame.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/keyboard.h"

namespace {

constexpr u8 LINE_UP = 0x01, LINE_DOWN = 0x02, LINE_FIRE_2 = 0x10, LINE_FIRE_1 = 0x20, KEY_DELETE = 0x80;

u8 litegun_count = 0; // the Gunstick's reads

// The Trojan strobes the CRTC's light pen input, which latches the address of the character under it.
u8 trojan_lines() {
    if (!session_maus_z) return 0;
    constexpr int CELL = 16, CENTRE_X = 376, CENTRE_Y = 260; // in the view
    constexpr int CENTRE_COLUMN = 65, CENTRE_ROW = 40;       // counted from the sync pulses
    const int column = (session_maus_x - CENTRE_X) / CELL + CENTRE_COLUMN - crtc_table[R2_HSYNC_POSITION];
    const int row = (session_maus_y - CENTRE_Y) / CELL + CENTRE_ROW - crtc_table[R7_VSYNC_POSITION];
    const int start = crtc_table[R12_START_HIGH] * 256 + crtc_table[R13_START_LOW];
    const int address = start + row * crtc_table[R1_LINE_DISPLAYED] + column;
    crtc_table[R16_PEN_HIGH] = (crtc_table[R12_START_HIGH] & R12_PAGE) | (address >> 8 & R12_OFFSET);
    crtc_table[R17_PEN_LOW] = u8(address);
    return LINE_FIRE_2;
}

// The Gunstick tells light from dark. It sees dark now and then, for programs that wait for that.
u8 gunstick_lines() {
    constexpr u8 BRIGHT_GREEN = 64;
    if (!session_maus_z) return 0;
    const bool lit = ++litegun_count != 0 && u8(video_litegun >> 8) >= BRIGHT_GREEN;
    return lit ? LINE_FIRE_2 | LINE_DOWN : LINE_FIRE_2;
}

// The Westphaser tells when the beam passes.
u8 westphaser_lines() {
    const bool passed =
        video_pos_y > session_maus_y + VIDEO_VIEW_Y && video_pos_x > session_maus_x + VIDEO_VIEW_X;
    return (session_maus_z ? LINE_FIRE_1 : 0) | (passed ? LINE_UP : 0);
}

} // namespace

u8 litegun_kbd_bit(int row) {
    if (row != KBD_ROW_JOYSTICK) return kbd_bits[row];
    const u8 keys = kbd_bits[row] & KEY_DELETE;
    switch (litegun) {
    case LITEGUN_TROJAN: return keys | trojan_lines();
    case LITEGUN_GUNSTICK: return keys | gunstick_lines();
    case LITEGUN_WESTPHASER: return keys | westphaser_lines();
    default: return kbd_bits[row];
    }
}
