// The menu's text, the machine's own commands, its title and its file patterns.
#include "machines/cpc/menu.h"

#include "framework/framework.h"
#include "framework/session/menu_lines.h"
#include "framework/session/session.h"
#include "framework/ui/menu_text.h"
#include "machines/common/dandanator_commands.h"
#include "machines/common/dsk_drives.h"
#include "machines/common/sound_commands.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/litegun.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/raster.h"
#include "machines/cpc/sound.h"

namespace {

// ---- The text

constexpr std::string_view MENU_LINES_HARDWARE = "0x8511 64K RAM\n"
                                                 "0x8512 128K RAM\n"
                                                 "0x8513 192K RAM\n"
                                                 "0x8514 320K RAM\n"
                                                 "0x8515 576K RAM\n"
                                                 "0x8516 1088K RAM\n"
                                                 "0x8517 2112K RAM\n"
                                                 "=\n"
                                                 "0x8501 CRTC type 0\n"
                                                 "0x8502 CRTC type 1\n"
                                                 "0x8503 CRTC type 2\n"
                                                 "0x8504 CRTC type 3\n"
                                                 "0x8505 CRTC type 4\n"
                                                 "0x8508 Standard V-hold\n"
                                                 "=\n"
                                                 "0x8521 Regular joystick\n"
                                                 "0x8522 Trojan Light Phaser\n"
                                                 "0x8523 Gunstick (MHT)\n"
                                                 "0x8524 Westphaser (Loriciel)\n"
                                                 "=\n"
                                                 "0x8518 PlayCity audio\n"
                                                 "0x8519 Digiblaster audio\n";
// A line is tied to its command by the number alone, so the two must be kept equal by hand: 0x4400
// here is MENU_FLIP_JOYSTICK_BUTTONS in menu.h.
constexpr std::string_view MENU_LINES_DEVICES = "0x4400 Flip joystick buttons\tCtrl-Shift-F4\n"
                                                "=\n"
                                                "0x851F Strict snapshots\n"
                                                "0x852F Printer output..\n"
                                                "0x8510 Enable disc drives\n";

constexpr MenuText MENU_TEXT = {
    // clang-format off
    "File\n", MENU_LINES_SNAPSHOTS, "=\n", MENU_LINES_DSK, "=\n", MENU_LINES_TAPE, MENU_LINE_TAPE_POLARITY,
        "=\n", MENU_LINES_DANDANATOR, MENU_LINES_EXIT,
    "Edit\n", MENU_LINES_FIRMWARE, MENU_LINES_PAUSE, "=\n", MENU_LINES_HARDWARE,
    "Settings\n", MENU_LINES_SPEED, "=\n", MENU_LINES_CPU_CLOCK, "=\n", MENU_LINES_JOYSTICK,
        MENU_LINES_DEVICES, MENU_LINES_MEDIA_SETTINGS,
    MENU_LINES_COMMON,
    // clang-format on
};
// Checked while compiling, so a text that outgrows the menu stops the build.
static_assert(session_menu_fits(MENU_TEXT));

// ---- The commands

// The Plus's CRTC is part of its ASIC: it cannot be taken out, nor put into another model.
void choose_crtc(int type) {
    if (!plus_fitted() && type != CRTC_TYPE_PLUS) crtc_type_set(type);
}

void next_crtc() {
    // The remainder wraps the last type to the first: with the five types that the menu lists, (4
    // + 1) % 5 is 0.
    const int next = (crtc_type + 1) % CRTC_TYPES;
    // choose_crtc refuses the Plus's type, so without this skip the cycle would stick at the type
    // before it. The sum is not wrapped again, which requires that the Plus's type is not the
    // last.
    choose_crtc(next == CRTC_TYPE_PLUS ? next + 1 : next);
}

// The height of VSYNC is derived afresh too, since not every write that bears on it does that.
void toggle_vertical_hold() {
    crtc_hold = !crtc_hold;
    // Setting the type again is done for its side effects. It bypasses choose_crtc, which would
    // refuse it on a Plus.
    crtc_type_set(crtc_type);
}

// A choice takes consecutive codes from its first: 0x8513 is 0x8511 + 2, so depth 2, the 192K
// line. The RAM sizes end at 0x8517 and PlayCity has 0x8518, so one more size would collide. The
// V-hold reader is inverted because its line names the standard state, which holds while crtc_hold
// is false.
constexpr MenuCommand COMMANDS[] = {
    menu_choice<ram_depth>(MENU_RAM_SIZE, RAM_DEPTHS),
    {MENU_CRTC_TYPE, CRTC_TYPES, choose_crtc, [] { return int(crtc_type); }},
    {MENU_NEXT_CRTC_TYPE, next_crtc},
    {MENU_V_HOLD, toggle_vertical_hold, [] { return !crtc_hold; }},

    menu_choice<litegun>(MENU_LIGHT_GUN, LITEGUN_CHOICES),
    menu_switch<key2joy_flag>(MENU_FLIP_JOYSTICK_BUTTONS),

    playcity_command(MENU_PLAYCITY),
    dac_command<dac_disabled>(MENU_DIGIBLASTER),
    PRINTER_COMMAND,
};

// ---- The title

void describe_machine() {
    constexpr int MEGAHERTZ = 4;
    // The clock doubles with each step of multi_t: 0 gives 4, 1 gives 8 and 2 gives 16. The ".0"
    // is fixed text.
    session_info.format("%d:%dK %s%d %d.0MHz", ram_dirty, ram_kbytes(ram_depth),
                        plus_fitted() ? "ASIC" : "CRTC", crtc_type, MEGAHERTZ << multi_t);
}

} // namespace

// The first list is written out rather than built from the others, so a new extension has to be
// added both there and to its own group.
const FilePatterns file_pattern = {
    .any = "*.cdp;*.cdt;*.cpr;*.crt;*.csw;*.dsk;*.ini;*.des;*.rom;*.sna;*.wav",
    .snapshot = "*.sna",
    .firmware = "*.crt;*.cpr;*.ini;*.rom",
    .tape = "*.cdp;*.cdt;*.csw;*.wav",
    .tape_recording = "*.csw",
};
const char* const dandanator_pattern = "*.des;*.rom";

DiscSystem disc_system() {
    return dsk_system();
}

std::string session_menudata() {
    return std::string(MENU_TEXT);
}

void session_user(int code) {
    session_command(code, {COMMANDS, DSK_COMMANDS, DANDANATOR_COMMANDS, COMMON_COMMANDS});
}

void session_clean() {
    // These are the lists that session_user searches; a table added to one call belongs in the
    // other too, or its commands and their marks part ways.
    session_marks({COMMANDS, DSK_COMMANDS, DANDANATOR_COMMANDS, COMMON_COMMANDS});
    mmu_update(); // the map follows the RAM's size, the drives and the card's write switch
    sound_stereo_update();
    // The title is formatted from the values of the moment, so a new RAM size or clock shows only
    // after this call.
    describe_machine();
}
