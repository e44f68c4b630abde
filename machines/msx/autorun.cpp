// Which loader takes a file, and the command that then starts a tape.
#include "machines/msx/autorun.h"

#include "devices/disc_settings.h"
#include "devices/tape/deck.h"
#include "framework/framework.h"
#include "framework/helpers/text.h"
#include "framework/video/video_table.h"
#include "machines/common/machine.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/disc.h"
#include "machines/msx/firmware.h"

namespace {

// Tape images are by custom named after the command that loads them.
std::string_view loading_command(std::string_view path) {
    if (globbing("*cload*", path, true)) return "cload\rrun\r";
    if (globbing("*bload*", path, true)) return "bload\"cas:\",r\r";
    return "run\"cas:\"\r";
}

void start_disc() {
    disc_disabled = 0;
    restart_without_cartridge();
}

// The disc ROM would take memory that many tapes need.
void start_tape(std::string_view path) {
    restart_without_cartridge();
    disc_disabled |= DISC_DISABLED_AUTORUN;
    autorun_s = loading_command(path);
}

// A name such as "game.mx2" asks for an MSX2. Without that firmware the cartridge must make do.
void suit_cartridge(std::string_view path) {
    if (path.ends_with('2') && type_id == TYPE_MSX) bios_switch(TYPE_MSX2);
}

} // namespace

int any_load_autorun(const char* path, bool autorun) {
    if (video_table_load(path) == 0) {
        session_palette();
    } else if (cart_hotfix(path) == 0 || snap_load(path) == 0) {
        return 0;
    } else if (disc_open(path, 0, disc_opens_writable()) == 0) {
        if (autorun) start_disc();
    } else if (tape_open(path) == 0) {
        if (autorun) start_tape(path);
    } else if (bios_load(path) == 0) {
        restart_without_cartridge();
    } else if (cart_insert(path) == 0) {
        if (autorun) suit_cartridge(path);
        all_reset();
    } else {
        return 1;
    }
    return 0;
}

u8 autorun_next() {
    const u8 character = u8(autorun_s.front());
    autorun_s.remove_prefix(1);
    if (autorun_s.empty()) autorun_stop();
    return character;
}

void autorun_stop() {
    autorun_s = {};
    disc_disabled &= ~DISC_DISABLED_AUTORUN;
}
