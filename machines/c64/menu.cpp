// The menu's text, the machine's own commands, its title and its file patterns.
#include "machines/c64/menu.h"

#include "cpu/m65xx/m6510.h"
#include "framework/framework.h"
#include "framework/session/menu_lines.h"
#include "framework/session/session.h"
#include "framework/ui/menu_text.h"
#include "machines/c64/autorun.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/d64.h"
#include "machines/c64/expansion.h"
#include "machines/c64/sid.h"
#include "machines/c64/tape.h"
#include "machines/c64/vicii.h"
#include "machines/common/machine.h"
#include "machines/common/palette_commands.h"

namespace {

// ---- The text

constexpr std::string_view MENU_LINES_DISC = "0x8700 Insert disc in 8:..\tF7\n"
                                             "0x8701 Create disc in 8:..\n"
                                             "0x0700 Remove disc from 8:\tCtrl-F7\n";
constexpr std::string_view MENU_LINES_CARTRIDGE = "0xC500 Insert cart/prog..\tShift-F5\n"
                                                  "0x4500 Remove cartridge\tCtrl-Shift-F5\n";
// The rows of a choice must keep consecutive codes in the order of their values, because the value
// is the distance from the first code. Depth 3 is 0x8511 + 3 = 0x8514, the row for 320K: 64 KB and
// an expansion of 256.
constexpr std::string_view MENU_LINES_HARDWARE = "0x8511 64K RAM\n"
                                                 "0x8512 128K RAM\n"
                                                 "0x8513 192K RAM\n"
                                                 "0x8514 320K RAM\n"
                                                 "0x8515 576K RAM\n"
                                                 "0x8516 1088K RAM\n"
                                                 "0x8517 2112K RAM\n"
                                                 "0x8518 GeoRAM mode\n"
                                                 "0x8519 Get high RAM..\n"
                                                 "0x851A Put high RAM..\n"
                                                 "0x8502 Early glue logic\n"
                                                 "0x8501 Early CIA 6526\n"
                                                 "0x8503 Early SID 6581\n"
                                                 "0x8504 Play SID 4th voice\n"
                                                 "0x8505 Disable SID filters\n"
                                                 "0x8508 SID x1\n"
                                                 "0x8509 SID x2 #:$D420\n"
                                                 "0x850A SID x2 #:$DE00\n"
                                                 "0x850B SID x3 $D420:#:$D440\n"
                                                 "0x850C SID x3 $DE00:#:$DF00\n"
                                                 "=\n"
                                                 "0x8B08 Custom VIC-II palette..\n"
                                                 "0x8B18 Reset VIC-II palette\n"
                                                 "0x8506 Disable sprites\n"
                                                 "0x8507 Cancel sprite collisions\n";
constexpr std::string_view MENU_LINES_DEVICES = "0x4400 Flip joystick ports\tCtrl-Shift-F4\n"
                                                "=\n"
                                                "0x851F Strict snapshots\n"
                                                "0x8510 Enable disc drive\tShift-F6\n";

constexpr MenuText MENU_TEXT = {
    // clang-format off
    "File\n", MENU_LINES_SNAPSHOTS, "=\n", MENU_LINES_DISC, "=\n", MENU_LINES_TAPE, MENU_LINE_PLAY_TAPE,
        MENU_LINE_TAPE_POLARITY, "=\n", MENU_LINES_CARTRIDGE, MENU_LINES_EXIT,
    "Edit\n", MENU_LINES_FIRMWARE, MENU_LINES_PAUSE, "=\n", MENU_LINES_HARDWARE,
    "Settings\n", MENU_LINES_SPEED, MENU_LINES_CPU_CLOCK, "=\n", MENU_LINES_JOYSTICK, MENU_LINES_DEVICES,
        MENU_LINES_MEDIA_SETTINGS,
    MENU_LINES_COMMON,
    // clang-format on
};
// A text that outgrows the session's limit stops the build here.
static_assert(session_menu_fits(MENU_TEXT));

// ---- Media

void remove_tape() {
    // This also takes the mark off the row for playing the tape, which shows whether tape_enabled
    // is set.
    tape_enabled = 0;
    tape_close();
}

// The dialog offers cartridges and programs alike. If no cartridge is in place after a successful
// choice, the file was a program, and the autorun has to place it in memory.
void insert_cartridge() {
    if (!command_insert_cartridge("*.crt;*.prg", "Insert cart/prog")) return;
    if (!cart_inserted()) autorun_start(AUTORUN_PLACE_PROGRAM);
}

// disc_disabled is a set of reasons, and this flips the user's own. The drive is reset only when
// no reason is left, so it starts afresh when it comes back.
void toggle_drive() {
    disc_disabled ^= DISC_DISABLED_USER;
    if (!disc_disabled) c1541_reset();
}

// ---- The memory expansion

constexpr char HIGH_RAM_PATTERN[] = "*.bin;*.reu";

// ram_setcfg leaves the maps alone, so the update has to follow. A plain mmu_update is enough,
// since it maps the expansion again even when the banking has not changed.
void choose_ram_size(int depth) {
    ram_setcfg(depth);
    mmu_update();
}

// The two kinds of expansion use the port differently: a GeoRAM has its window at $DE00, while an
// REU needs the hook on page $FF for a waiting command. The update swaps one for the other.
void toggle_georam() {
    georam_yes = !georam_yes;
    mmu_update();
}

// Without an expansion there is nothing to fill, and the command does nothing. A null path means
// that no file was chosen, which is no error. A nonzero result from expansion_load is one.
void get_high_ram() {
    if (!ram_cap) return;
    const char* path = puff_session_filedialog(cart_path.c_str(), HIGH_RAM_PATTERN, "Load high RAM");
    if (path && expansion_load(path)) session_error("Cannot load high RAM!");
}

// The counterpart of get_high_ram, with the same conditions: it needs an expansion and a path, and
// reports a nonzero result.
void put_high_ram() {
    if (!ram_cap) return;
    const char* path = puff_session_newfile(cart_path.c_str(), HIGH_RAM_PATTERN, "Save high RAM");
    if (path && expansion_save(path)) session_error("Cannot save high RAM!");
}

// ---- The chips

void toggle_sid_model() {
    // The model changes the chip's shape, so it needs sid_shape_setup, which complete_machine also
    // calls once the options are known. The other SID settings make do with sid_all_update.
    sid_nouveau = !sid_nouveau;
    sid_shape_setup();
}

// The setting is a template argument, so that each instance is a plain function without
// parameters, as the table of commands needs.
template <bool& setting>
void toggle_sid_setting() {
    setting = !setting;
    sid_all_update();
}

void choose_sid_layout(int layout) {
    // Choosing the current layout again leaves the chips undisturbed.
    if (layout == sid_extras) return;
    sid_extras = u8(layout);
    sid_all_update();
}

template <bool& setting>
void toggle_sprite_setting() {
    setting = !setting;
    // Collisions recorded under the old setting are forgotten, so that a program does not read one
    // that the new setting would not have produced.
    vicii_table[VICII_HIT_SPRITE] = vicii_table[VICII_HIT_GRAPHICS] = 0;
}

void custom_palette() {
    command_custom_palette("Custom VIC-II palette", "Cannot load VIC-II palette!");
}

// An entry has a code, an action and, where the row can be marked, a test for the mark. The
// entries with a count are choices: their action receives the distance from the first code, and
// their last function returns the current value. The rows named "early" are marked while the
// setting for the newer chip is off. MENU_RESTORE comes from the END key by way of kbd_map_xlt,
// and raises an NMI.
constexpr MenuCommand COMMANDS[] = {
    {MENU_REMOVE_TAPE, remove_tape},
    {MENU_PLAY_TAPE, tape_toggle_play, [] { return tape_enabled != 0; }},
    {MENU_INSERT_CARTRIDGE, insert_cartridge, cart_inserted},
    {MENU_REMOVE_CARTRIDGE, restart_without_cartridge},
    {MENU_ENABLE_DRIVES, toggle_drive}, // its mark is the common row's
    {MENU_FULL_THROTTLE | MENU_SHIFT, toggle_drive},

    {MENU_RAM_SIZE, RAM_DEPTH_MAX + 1, choose_ram_size, [] { return int(ram_depth); }},
    {MENU_GEORAM, toggle_georam, [] { return georam_yes; }},
    {MENU_GET_HIGH_RAM, get_high_ram},
    {MENU_PUT_HIGH_RAM, put_high_ram},

    menu_inverted_switch<vic_nouveau>(MENU_EARLY_GLUE),
    menu_inverted_switch<cia_nouveau>(MENU_EARLY_CIA),
    {MENU_EARLY_SID, toggle_sid_model, [] { return !sid_nouveau; }},
    {MENU_SID_SAMPLES, toggle_sid_setting<sid_samples>, [] { return sid_samples; }},
    {MENU_NO_SID_FILTERS, toggle_sid_setting<sid_filters>, [] { return !sid_filters; }},
    {MENU_SID_LAYOUT, SID_EXTRAS_DE00_DF00 + 1, choose_sid_layout, [] { return int(sid_extras); }},

    {MENU_CUSTOM_PALETTE, custom_palette},
    {MENU_RESET_PALETTE, command_reset_palette},
    {MENU_NO_SPRITES, toggle_sprite_setting<vicii_nosprites>, [] { return vicii_nosprites; }},
    {MENU_NO_COLLISIONS, toggle_sprite_setting<vicii_noimpacts>, [] { return vicii_noimpacts; }},

    menu_switch<key2joy_flag>(MENU_FLIP_JOYSTICK_PORTS),
    {MENU_RESTORE, [] { m6510_irq |= M6510_IRQ_NMI; }},
};

// ---- The title

void describe_machine() {
    constexpr int MAIN_KBYTES = MEM_EXPANSION_START / KB;
    // ram_dirty gathers offsets by OR, so it gives an upper bound of the memory used, and 0 means
    // untouched. A GeoRAM page at $4200 leaves $42FF, which is 16 + 1 = 17 KB. With a 64 KB
    // expansion the title then begins with 81:128K.
    const int expansion_in_use = ram_dirty ? ram_dirty / KB + 1 : 0;
    // The clock doubles with each step of multi_t: 0 gives 1.0MHz and 2 gives 4.0MHz.
    session_info.format("%d:%dK %s %sx%d %d.0MHz", MAIN_KBYTES + expansion_in_use,
                        MAIN_KBYTES + ram_kbytes(ram_depth), georam_yes ? "GEO" : "REU",
                        sid_nouveau ? "8580" : "6581", sid_chips(), 1 << multi_t);
}

} // namespace

// `any` has to repeat the patterns of the narrower lists, and adds the discs, cartridges, programs
// and palettes. A new kind of tape file belongs in both `any` and `tape`. Recordings are offered
// as TAP files only.
const FilePatterns file_pattern = {
    .any = "*.csw;*.d64;*.crt;*.prg;*.rom;*.s64;*.t64;*.tap;*.vpl;*.wav",
    .snapshot = "*.s64",
    .firmware = "*.rom",
    .tape = "*.csw;*.t64;*.tap;*.wav",
    .tape_recording = "*.tap",
};

// The shared disc commands reach this machine's D64 code through these functions, and need not
// know the format themselves.
DiscSystem disc_system() {
    return {.path = disc_path,
            .pattern = "*.d64",
            .open = disc_open,
            .create = disc_create,
            .close = disc_close,
            .loaded = disc_loaded};
}

std::string session_menudata() {
    return std::string(MENU_TEXT);
}

// The machine's own table and the common one are searched together, so a code from either the menu
// or a bound key can be in either of them.
void session_user(int code) {
    session_command(code, {COMMANDS, COMMON_COMMANDS});
}

// Brings everything that follows from the settings up to date: the marks, the expansion, the video
// timing and the stereo. The title is formatted anew as well, since it shows the memory in use,
// the SID model and the clock, which commands can change.
void session_clean() {
    session_marks({COMMANDS, COMMON_COMMANDS});
    expansion_clean();
    vicii_settiming();
    sound_stereo_update();
    describe_machine();
}
