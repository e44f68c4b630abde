// Which loader takes a file, the model that it needs, and the line that then starts it.
#include "machines/zx/autorun.h"

#include <algorithm>
#include <string_view>

#include "devices/dandanator/card.h"
#include "devices/fdc765/dsk_image.h"
#include "devices/tape/deck.h"
#include "devices/wd1793/wd1793.h"
#include "framework/helpers/byte_reader.h"
#include "machines/common/machine.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/memory.h"
#include "machines/zx/trdos.h"

namespace {

// Frames until each firmware is ready for a key, and for which ENTER is held.
constexpr int WAIT_BASIC = 99, WAIT_TRDOS = 96, WAIT_MENU = 75, WAIT_PLUS3_MENU = 150;
constexpr int WAIT_KEY = 3;

int autorun_t = 0; // frames until the next step

void schedule(AutorunMode mode, int frames) {
    autorun_m = mode;
    autorun_t = frames;
}

// ---- Typing

constexpr u16 EDIT_LINE = 0x5CCC;
constexpr u16 WORKSP = 0x5C61; // the system variable that points behind the edit line

// LOAD "", and RANDOMIZE USR 15619: REM : RUN "boot    ", as BASIC keeps them.
constexpr std::string_view TAPE_COMMAND = "\xEF\"\"\r\x80";
constexpr std::string_view TRDOS_COMMAND = "\xF9\xC0"
                                           "15619:\xEA:\xF7\"boot    \"\r\x80";
constexpr std::string_view BOOT_NAME = "boot    ";

void poke_text(u16 address, std::string_view text) {
    for (const char character : text) z80_poke(address++, u8(character));
}

void type_line(std::string_view line) {
    poke_text(EDIT_LINE, line);
    z80_poke(WORKSP, u8(EDIT_LINE + line.size()));
}

// The BASIC program to run from a TR-DOS disc: "boot", or without that the first one.
std::string_view program_to_boot(ByteView image) {
    std::string_view first;
    for (int index = 0; index < TRDOS_ENTRIES; ++index) {
        const ByteView entry = image.subspan(index * TRDOS_ENTRY_SIZE, TRDOS_ENTRY_SIZE);
        if (entry[TRDOS_NAME_SIZE] != 'B' || entry[0] == 0) continue;
        const std::string_view name = as_text(entry.first(TRDOS_NAME_SIZE));
        if (name == BOOT_NAME) return BOOT_NAME;
        if (first.empty()) first = name;
    }
    return first.empty() ? BOOT_NAME : first;
}

void type_command() {
    if (!diskette_present(0)) return type_line(TAPE_COMMAND);
    type_line(TRDOS_COMMAND);
    poke_text(u16(EDIT_LINE + TRDOS_COMMAND.find(BOOT_NAME)), program_to_boot(diskette_mem[0]));
}

void autorun_next() {
    if (autorun_m == AUTORUN_RELEASE_ENTER) return autorun_stop();
    if (autorun_m == AUTORUN_TYPE) type_command();
    autorun_k = KBD_ENTER;
    schedule(AUTORUN_RELEASE_ENTER, WAIT_KEY);
}

// ---- Preparing the machine

// Such firmware greets the user with a menu, whose first item loads.
bool firmware_has_menu() {
    constexpr int SLOT = 2, ADDRESS = 0x0020;
    constexpr u8 RST_28 = 0xEF;
    return type_id != TYPE_48K && rom_slot(SLOT)[ADDRESS] == RST_28;
}

void autorun_start() {
    dandanator_remove();
    bios_follow_model();
    all_reset();

    if (diskette_present(0)) {
        ula_v2 = PAGING_ROM_LOW; // TR-DOS is called from the 48K BASIC
        mmu_update();
        schedule(AUTORUN_TYPE, WAIT_TRDOS);
    } else if (firmware_has_menu()) {
        schedule(AUTORUN_PRESS_ENTER, type_id == TYPE_PLUS3 ? WAIT_PLUS3_MENU : WAIT_MENU);
    } else {
        schedule(AUTORUN_TYPE, WAIT_BASIC);
    }
}

void eject_plus3_discs() {
    for (const int drive : {0, 1}) disc_close(drive);
}

void eject_trdos_discs() {
    for (const int drive : {0, 1}) trdos_close(drive);
}

// Many tapes do not load on a +2A/+3, or with a disc system in their way.
void start_tape() {
    if (type_id == TYPE_PLUS3) type_id = TYPE_PLUS2;
    eject_plus3_discs();
    eject_trdos_discs();
    autorun_start();
    disc_disabled |= DISC_DISABLED_AUTORUN;
}

void start_plus3_disc() {
    type_id = TYPE_PLUS3;
    disc_disabled = 0;
    tape_close();
    eject_trdos_discs();
    autorun_start();
}

void start_trdos_disc() {
    if (type_id == TYPE_48K) type_id = TYPE_128K;
    if (type_id == TYPE_PLUS3) type_id = TYPE_PLUS2;
    disc_disabled = 0;
    tape_close();
    eject_plus3_discs();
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
        if (autorun) start_plus3_disc();
    } else if (trdos_open(path, 0, disc_opens_writable()) == 0) {
        if (autorun) start_trdos_disc();
    } else {
        return 1;
    }
    return 0;
}

void autorun_frame() {
    if (autorun_m != AUTORUN_IDLE && --autorun_t == 0) autorun_next();
}

void autorun_stop() {
    autorun_m = AUTORUN_IDLE;
    autorun_k = 0;
    disc_disabled &= ~DISC_DISABLED_AUTORUN;
}
