// Which loader takes a file, and the steps that then start it.
#include "machines/c64/autorun.h"

#include <algorithm>

#include "cpu/m65xx/m6510.h"
#include "devices/disc_settings.h"
#include "framework/archive/puff_file.h"
#include "framework/framework.h"
#include "framework/helpers/byte_reader.h"
#include "framework/state.h"
#include "framework/video/video_table.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/d64.h"
#include "machines/c64/kernal.h"
#include "machines/c64/tape.h"
#include "machines/common/machine.h"

namespace {

constexpr u8 JMP_INDIRECT = 0x6C, RTS = 0x60;
constexpr u16 KERNAL_RETURN = 0xE194; // an RTS

// This only views the text, so what autorun_start is given must outlive the typing, as string
// literals do.
std::string_view autorun_s;   // what is still to be typed
bool command_running = false; // the last character fed has ended a line

// Nothing checks the length here. The longest text that comes this way, LOAD and RUN with a return
// each, has 9 characters, and the KERNAL's buffer takes 10.
void fill_keyboard_buffer() {
    std::ranges::copy(autorun_s, &mem_ram[KERNAL_KEY_BUFFER]);
    mem_ram[KERNAL_KEY_COUNT] = u8(autorun_s.size());
}

// Leaves BASIC as LOAD would. A file that has gone makes an empty program.
void place_program() {
    constexpr int LOAD_ADDRESS_SIZE = 2, EMPTY_PROGRAM_SIZE = 2, VECTORS = 0xFFFA;
    const ByteSpan room = ByteSpan(mem_ram).subspan(BASIC_PROGRAM, VECTORS - BASIC_PROGRAM);
    // A zero link ends a BASIC program, so these two bytes already make a whole one if the load
    // below fails.
    mputii(room, 0, 0);
    std::size_t size = EMPTY_PROGRAM_SIZE;
    if (const auto loaded = puff_load(cart_path.c_str(), LOAD_ADDRESS_SIZE + room.size())) {
        ByteReader file(loaded->bytes);
        // Whatever address the file names, the program goes to BASIC_PROGRAM.
        file.skip(LOAD_ADDRESS_SIZE);
        size = file.read(room);
    }
    // BASIC puts its variables where these point, so they must lie just past the program: at
    // BASIC_PROGRAM + 2 for an empty one.
    for (const u16 pointer :
         {BASIC_VARIABLES, BASIC_ARRAYS, BASIC_ARRAYS_END, KERNAL_LOAD_POINTER, KERNAL_LOAD_END})
        mputii(mem_ram, pointer, u32(BASIC_PROGRAM + size));
}

void start_tape() {
    disc_disabled &= ~DISC_DISABLED_AUTORUN;
    // A T64 needs no turning deck, since load_from_archive answers the LOAD.
    if (tape_type == TAPE_TYPE_T64) return;
    tape_enabled = 1;
    session_dirty = true;
}

// Stands in for the KERNAL's input routine: the character goes into A, a clear carry reports no
// error, and the RTS at KERNAL_RETURN leads back to the caller.
void feed_character() {
    m6510_a = u8(autorun_s.front());
    command_running = m6510_a == '\r';
    m6510_p &= ~M65XX_C;
    m6510_pc = KERNAL_RETURN;
    autorun_s.remove_prefix(1);
}

} // namespace

// The first loader to accept the file ends the search, so their order matters. Returns 0 if one
// did and 1 if none.
int any_load_autorun(const char* path, bool autorun) {
    if (video_table_load(path) == 0) {
        session_palette();
    } else if (snap_load(path) == 0) {
        // It carries on by itself.
    } else if (tape_open(path) == 0) {
        if (!autorun) return 0;
        restart_without_cartridge();
        disc_disabled |= DISC_DISABLED_AUTORUN;
        autorun_start(AUTORUN_TAPE, "LOAD\rRUN\r");
    } else if (disc_open(path, 0, disc_opens_writable()) == 0) {
        if (!autorun) return 0;
        restart_without_cartridge();
        disc_disabled = 0;
        autorun_start(AUTORUN_DISC, "LOAD\"*\",8,1\rRUN\r");
    } else if (cart_insert(path) == 0) {
        all_reset();
        // With no cartridge in place the file is a program, which has to wait until BASIC has
        // started, as its start would empty the program memory again.
        if (cart_inserted()) return 0;
        disc_disabled |= DISC_DISABLED_AUTORUN;
        autorun_start(autorun ? AUTORUN_RUN_PROGRAM : AUTORUN_PLACE_PROGRAM, "RUN\r");
    } else if (bios_load(path) == 0) {
        all_reset();
    } else {
        bios_reload();
        return 1;
    }
    return 0;
}

void autorun_start(AutorunMode mode, std::string_view text) {
    autorun_m = mode;
    autorun_s = text;
    command_running = false;
}

bool autorun_typing() {
    return autorun_m != AUTORUN_IDLE && !command_running;
}

void autorun_stop() {
    autorun_start(AUTORUN_IDLE);
}

// A KERNAL with other opcodes at these addresses cancels the autorun. Disc mode needs a call for
// each of its 16 characters and returns early while some remain; the other modes finish in one.
void autorun_step() {
    if (!kernal_shows(KERNAL_CHRIN, JMP_INDIRECT) || !kernal_shows(KERNAL_RETURN, RTS)) autorun_stop();
    switch (autorun_m) {
    case AUTORUN_IDLE: break;
    case AUTORUN_RUN_PROGRAM:
        fill_keyboard_buffer();
        place_program();
        break;
    case AUTORUN_PLACE_PROGRAM: place_program(); break;
    case AUTORUN_TAPE:
        fill_keyboard_buffer();
        start_tape();
        break;
    case AUTORUN_DISC:
        if (mem_ram[KERNAL_INPUT_DEVICE]) break; // the program has started itself, and is reading a file
        feed_character();
        if (!autorun_s.empty()) return;
        break;
    }
    autorun_stop();
}
