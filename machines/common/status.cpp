// The places and shapes of the indicators.
#include "machines/common/status.h"

#include <span>

#include "devices/tape/deck.h"
#include "framework/config/settings.h"
#include "framework/session/input.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"

namespace {

constexpr int ROW = -3;
constexpr int DRIVE_COLUMNS[] = {1, 4};
// The bar fills columns 1 to 9: two digits for drive 0 at 1, the transfer letter at 3, drive 1 at
// 4, the analysis mark at 6 and three tape characters from 7.
constexpr int TRANSFER_COLUMN = 3, ANALYSIS_COLUMN = 6, TAPE_COLUMN = 7;

// A box, lit by any of its joystick bits.
struct Lamp {
    int x, y, width, height;
    u8 bits;
};

constexpr Lamp ONE_BUTTON[] = {
    {-7, -6, 3, 1, JOY_UP},    {-7, -2, 3, 1, JOY_DOWN}, {-8, -5, 1, 3, JOY_LEFT},
    {-4, -5, 1, 3, JOY_RIGHT}, {-6, -4, 1, 1, JOY_FIRE},
};

constexpr Lamp TWO_BUTTONS[] = {
    {-6, -8, 1, 2, JOY_UP},
    {-6, -5, 1, 2, JOY_DOWN},
    {-8, -6, 2, 1, JOY_LEFT},
    {-5, -6, 2, 1, JOY_RIGHT},
    {-8, -2, 2, 1, JOY_FIRE_1 | JOY_FIRE_3},
    {-5, -2, 2, 1, JOY_FIRE_2 | JOY_FIRE_4},
};

// Overlaps with any nonzero mask, so status_autorun lights all four strokes by passing it as the
// bits too.
constexpr u8 ALWAYS = 0xFF;
constexpr Lamp LETTER_A[] = {
    {-7, -7, 3, 1, ALWAYS},
    {-7, -4, 3, 1, ALWAYS},
    {-8, -6, 1, 5, ALWAYS},
    {-4, -6, 1, 5, ALWAYS},
};

void draw_lamps(std::span<const Lamp> lamps, u8 bits) {
    for (const Lamp& lamp : lamps) onscreen_bool(lamp.x, lamp.y, lamp.width, lamp.height, bits & lamp.bits);
}

void draw_letter(int column, int letter, bool highlighted) {
    onscreen_char(column, ROW, letter | (highlighted ? ONSCREEN_INVERTED : 0));
}

} // namespace

bool status_wanted() {
    return video_required && onscreen_flag;
}

// The drive indexes DRIVE_COLUMNS, so it must be 0 or 1.
void status_drive(int drive, int cylinder, bool highlighted) {
    onscreen_byte(DRIVE_COLUMNS[drive], ROW, cylinder, highlighted);
}

void status_transfer(bool reading, bool highlighted) {
    draw_letter(TRANSFER_COLUMN, reading ? 'R' : 'W', highlighted);
}

void status_drives_off() {
    // One text covers both drives, with the tab between them where the transfer letter goes.
    onscreen_text(DRIVE_COLUMNS[0], ROW, "--\t--", false);
}

void status_tape(bool running) {
    // Leaving here on an empty tape also keeps the division below from dividing by zero.
    if (!tape_is_playing() || tape_filesize <= 0)
        return onscreen_text(TAPE_COLUMN, ROW, tape ? "REC" : "---", running);

    // Zero draws no mark; the sign picks which one.
    if (tape_skipping) draw_letter(ANALYSIS_COLUMN, tape_skipping > 0 ? '*' : '+', running);
    // Three digits: the first drawn as a letter, the other two as a number.
    constexpr int LAST_POSITION = 999, HUNDREDS = 100;
    // Scaling to 999 keeps the tape's end within three digits. The product needs 64 bits, as it
    // would overflow an int beyond about 2 MB. At 50000 of 200000 bytes the position is 249, drawn
    // as '2' and then 49.
    const int position = int(i64(tape_filetell) * LAST_POSITION / tape_filesize);
    draw_letter(TAPE_COLUMN, '0' + position / HUNDREDS, running);
    onscreen_byte(TAPE_COLUMN + 1, ROW, position % HUNDREDS, running);
}

bool status_has_joystick() {
    return session_stick || session_key2joy;
}

void status_joystick_one_button(u8 bits) {
    draw_lamps(ONE_BUTTON, bits);
}

void status_joystick_two_buttons(u8 bits) {
    draw_lamps(TWO_BUTTONS, bits);
}

void status_autorun() {
    draw_lamps(LETTER_A, ALWAYS);
}
