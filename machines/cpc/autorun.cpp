// Which loader takes a file, and the keys that then start it.
#include "machines/cpc/autorun.h"

#include <initializer_list>

#include "devices/dandanator/card.h"
#include "devices/fdc765/dsk_image.h"
#include "devices/tape/deck.h"
#include "machines/common/machine.h"
#include "machines/cpc/firmware.h"
#include "machines/cpc/keyboard.h"
#include "machines/cpc/litegun.h"
#include "machines/cpc/plus.h"

namespace {

// Frames until the firmware is ready for a key, until BASIC is after the Plus's menu, and for each key.
constexpr int WAIT_FIRMWARE = 55, WAIT_PLUS_BASIC = 40, WAIT_KEY = 4;

int autorun_t = 0;     // frames until the next step
KeyMatrix autorun_kbd; // the keys held meanwhile
std::string autorun_s; // the command for a disc

// ---- Typing

void schedule(AutorunMode next, int frames, std::initializer_list<u8> keys = {}) {
    autorun_m = next;
    autorun_t = frames;
    autorun_kbd = {};
    for (const u8 key : keys) kbd_press(autorun_kbd, key);
}

AutorunMode first_step_in_basic() {
    return disc_disabled ? AUTORUN_PRESS_RUN : AUTORUN_WRITE_COMMAND;
}

// Straight into the buffer of BASIC's line editor, so that only RETURN is left to press.
void write_command() {
    constexpr u16 BUFFER_464 = 0xACA4, BUFFER_LATER = 0xAC8A;
    u16 address = type_id == TYPE_464 ? BUFFER_464 : BUFFER_LATER;
    for (const char character : autorun_s) z80_poke(address++, u8(character));
    z80_poke(address, 0);
}

void finish() {
    constexpr u16 PLUS_SCREEN_MARK = 0xC2D4; // a tape's autorun on a Plus leaves two lit pixels here
    constexpr u8 TWO_LIT_PIXELS = 0xC0;
    if (plus_fitted() && disc_disabled) z80_poke(PLUS_SCREEN_MARK, TWO_LIT_PIXELS);
    autorun_stop();
}

void autorun_next() {
    switch (autorun_m) {
    case AUTORUN_IDLE: return;
    case AUTORUN_PRESS_F1: return schedule(AUTORUN_RELEASE_F1, WAIT_KEY, {KBD_F1});
    case AUTORUN_RELEASE_F1: return schedule(first_step_in_basic(), WAIT_PLUS_BASIC);
    case AUTORUN_PRESS_RUN: return schedule(AUTORUN_RELEASE_RUN, WAIT_KEY, {KBD_CONTROL, KBD_ENTER});
    case AUTORUN_WRITE_COMMAND: write_command(); [[fallthrough]];
    case AUTORUN_RELEASE_RUN: return schedule(AUTORUN_PRESS_RETURN, WAIT_KEY);
    case AUTORUN_PRESS_RETURN: return schedule(AUTORUN_RELEASE_RETURN, WAIT_KEY, {KBD_RETURN});
    case AUTORUN_RELEASE_RETURN: return finish();
    }
}

// ---- Preparing the machine

// Without its drives the firmware takes the tape for its filing system.
void autorun_start() {
    dandanator_remove();
    if (old_type_id == TYPE_PLUS) old_type_id = NO_MODEL; // the cartridge may be a game rather than BASIC
    all_reset();
    bios_follow_model();
    if (tape) disc_disabled |= DISC_DISABLED_AUTORUN;
    mmu_update();
    schedule(plus_fitted() ? AUTORUN_PRESS_F1 : first_step_in_basic(), WAIT_FIRMWARE);
}

void start_tape() {
    for (const int drive : {0, 1}) disc_close(drive);
    autorun_start();
}

void start_disc() {
    autorun_s = autorun_disc_command();
    disc_disabled = 0;
    tape_close();
    autorun_start();
}

} // namespace

int any_load_autorun(const char* path, bool autorun) {
    if (snap_load(path) == 0) return 0;

    if (dandanator_load(path) == 0) {
        all_reset();
    } else if (bios_load(path) == 0) {
        dandanator_remove();
        all_reset();
    } else if (tape_open(path) == 0) {
        if (autorun) start_tape();
    } else if (disc_open(path, 0, disc_opens_writable()) == 0) {
        if (autorun) start_disc();
    } else {
        return 1;
    }
    return 0;
}

void autorun_frame() {
    if (autorun_m != AUTORUN_IDLE && --autorun_t == 0) autorun_next();
}

void autorun_stop() {
    schedule(AUTORUN_IDLE, 0);
    disc_disabled &= ~DISC_DISABLED_AUTORUN;
    mmu_update();
}

u8 autorun_kbd_bit(int row) {
    return autorun_m != AUTORUN_IDLE ? autorun_kbd[row] : litegun_kbd_bit(row);
}
