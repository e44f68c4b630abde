// The menu's text, the machine's own commands, its title and its file patterns.
#include "machines/zx/menu.h"

#include "devices/tape/deck.h"
#include "devices/wd1793/wd1793.h"
#include "framework/framework.h"
#include "framework/session/menu_lines.h"
#include "framework/session/session.h"
#include "framework/ui/menu_text.h"
#include "machines/common/dandanator_commands.h"
#include "machines/common/dsk_drives.h"
#include "machines/common/sound_commands.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/palette.h"
#include "machines/zx/raster.h"
#include "machines/zx/sound.h"
#include "machines/zx/trdos.h"

namespace {

// ---- The text

constexpr std::string_view MENU_LINES_HARDWARE = "0xC600 Pentagon timings\tShift-F6\n"
                                                 "0x8513 ULAplus hi-colour\n"
                                                 "0x8512 ULA Issue-2 type\n"
                                                 "0x8514 Reduce 48K to 16K\n"
                                                 "0x8511 DRAM screen snow\n"
                                                 "0x8515 NMOS-like OUT (C)\n"
                                                 "0x8516 NEC-like SCF/CCF\n"
                                                 "0x851A Chromatron effects\n"
                                                 "=\n"
                                                 "0x8521 Kempston joystick\n"
                                                 "0x8522 Sinclair 1 joystick\n"
                                                 "0x8523 Sinclair 2 joystick\n"
                                                 "0x8524 Cursor/AGF joystick\n"
                                                 "0x8525 QAOP+Space joystick\n"
                                                 "0x8528 Gunstick (MHT)\n"
                                                 "=\n"
                                                 "0x8517 AY-Melodik audio\n"
                                                 "0x8518 Turbosound audio\n"
                                                 "0x8519 Covox $FB audio\n";
// These lines stand apart from the hardware's because MENU_TEXT puts them under Settings, and the
// others under Edit.
constexpr std::string_view MENU_LINES_DEVICES = "0x851F Strict snapshots\n"
                                                "0x852F Printer output..\n"
                                                "0x8510 Enable disc drives\n";

constexpr u8 CMOS_OUT_ZERO = 0xFF; // what OUT (C),0 sends on a CMOS processor

// The pieces are joined in this order. The number before an item is the code that session_user
// receives, written out by hand: "0x8514 Reduce 48K to 16K" has to agree with MENU_16K in menu.h,
// so change both together.
constexpr MenuText MENU_TEXT = {
    // clang-format off
    "File\n", MENU_LINES_SNAPSHOTS, "=\n", MENU_LINES_DSK, "=\n", MENU_LINES_TAPE, MENU_LINE_PLAY_TAPE,
        MENU_LINE_TAPE_POLARITY, "=\n", MENU_LINES_DANDANATOR, MENU_LINES_EXIT,
    "Edit\n", MENU_LINES_FIRMWARE, MENU_LINES_PAUSE, "=\n", MENU_LINES_HARDWARE,
    "Settings\n", MENU_LINES_SPEED, "=\n", MENU_LINES_CPU_CLOCK, "=\n", MENU_LINES_JOYSTICK,
        "=\n", MENU_LINES_DEVICES, MENU_LINES_MEDIA_SETTINGS,
    MENU_LINES_COMMON,
    // clang-format on
};
// Text that has outgrown the menu's limits stops the build here.
static_assert(session_menu_fits(MENU_TEXT));

// ---- The commands

// The user's motor runs until it is stopped, and then for what is left of the frame.
void play_tape() {
    // A negative value is the user's motor, which run_tape_motor never counts down. Stopping sets
    // 1, which the frame's end takes to 0. A loader's positive count becomes -1, so the command
    // then takes the motor over from the loader.
    tape_enabled = tape_enabled < 0 ? 1 : -1;
}

void toggle_pentagon() {
    ula_pentagon = !ula_pentagon;
    // The contention follows later, in session_clean: its mmu_update leaves every page uncontended
    // while ula_pentagon is set.
    ula_update();
}

void toggle_16k() {
    // The other models ignore the command, and their flag stays as it was.
    if (type_id != TYPE_48K) return;
    ula_sixteen = !ula_sixteen;
    ula_update();
}

// A 48K that loses its AY could no longer silence it.
void toggle_melodik() {
    psg_disabled = !psg_disabled;
    // Only a 48K that has just lost the chip goes on. The flag is already inverted here, so a set
    // psg_disabled means that the chip has gone.
    if (!psg_disabled || type_id != TYPE_48K) return;
    // Zero volume on all three channels ends any note that was sounding.
    for (const int volume : {PSG_VOLUME_A, PSG_VOLUME_B, PSG_VOLUME_C}) psg_table_sendto(volume, 0);
}

// An entry has the code, the action and the test for its mark. A choice covers a run of codes from
// its first item: 0x8521 is joystick type 0, so 0x8523 is type 2, JOYSTICK_SINCLAIR_2. The items
// must therefore keep the order of JoystickType. The Issue-2 switch has the XOR of both issues as
// its mask, because flipping those bits turns either value into the other.
constexpr MenuCommand COMMANDS[] = {
    {MENU_PLAY_TAPE, play_tape, [] { return tape_enabled < 0; }},
    PRINTER_COMMAND,

    {MENU_PENTAGON, toggle_pentagon, [] { return ula_pentagon; }},
    {MENU_ULAPLUS, ulaplus_toggle, [] { return ulaplus_enabled; }},
    menu_switch<ula_v1_issue, ULA_ISSUE_2 ^ ULA_ISSUE_3>(MENU_ISSUE_2),
    {MENU_16K, toggle_16k, [] { return ula_sixteen; }},
    menu_inverted_switch<ula_snow_disabled>(MENU_SNOW),
    menu_inverted_switch<Z80_0XED71, CMOS_OUT_ZERO>(MENU_NMOS_OUT),
    menu_switch<z80_xcf_bit>(MENU_NEC_FLAGS),
    menu_switch<chromatrons>(MENU_CHROMATRONS),

    menu_choice<joy1_type>(MENU_JOYSTICK_TYPE, JOYSTICK_TYPES),
    menu_switch<litegun>(MENU_GUNSTICK),

    {MENU_MELODIK, toggle_melodik, [] { return !psg_disabled; }},
    playcity_command(MENU_TURBOSOUND),
    dac_command<dac_disabled>(MENU_COVOX),
};

// ---- The title

void describe_machine() {
    // Both tables are indexed by type_id, so their order must be that of the TYPE_ constants.
    constexpr const char* MODELS[] = {"48K", "128K", "Plus2", "Plus3"};
    constexpr const char* ULAS[] = {"ULA v1", "ULA v2", "ULA v2", "ULA v3"};
    constexpr double MEGAHERTZ = 3.5;

    // The size in the title follows the paging lock and not the model: a 128K whose program has
    // locked port 7FFD is shown as 48.
    const int locked_kilobytes = ula_is_16k() ? 16 : 48;
    // The clock doubles with each step of multi_t: 0 gives 3.5 MHz, 1 gives 7.0 and 2 gives 14.0.
    // A +3 without its disc drives is named Plus2A.
    session_info.format("%d:%s %s %0.1fMHz", paging_locked() ? locked_kilobytes : 128,
                        type_id == TYPE_PLUS3 && disc_disabled ? "Plus2A" : MODELS[type_id],
                        ula_pentagon ? "Pentagon" : ULAS[type_id], MEGAHERTZ * (1 << multi_t));
}

} // namespace

// A new file type has to go into .any as well as into the pattern of its own kind.
const FilePatterns file_pattern = {
    .any = "*.csw;*.dsk;*.mld;*.pzx;*.rom;*.scl;*.sna;*.sit;*.sp;*.szx;*.tap;*.trd;*.tzx;*.wav;*.z80",
    .snapshot = "*.szx;*.sna;*.z80",
    .firmware = "*.rom",
    .tape = "*.csw;*.pzx;*.tap;*.tzx;*.wav",
    .tape_recording = "*.csw",
};
const char* const dandanator_pattern = "*.mld;*.rom";

// The answer depends on type_id at the time of the call, so ask again after a change of model
// instead of keeping the result.
DiscSystem disc_system() {
    if (type_id == TYPE_PLUS3) return dsk_system();
    return {.path = trdos_path,
            .pattern = "*.scl;*.trd",
            .new_pattern = "*.trd",
            .open = trdos_open,
            .create = trdos_create,
            .close = trdos_close,
            .loaded = diskette_present};
}

std::string session_menudata() {
    return std::string(MENU_TEXT);
}

void session_user(int code) {
    // session_clean passes the same four lists to session_marks. A list added to only one of the
    // two calls would have commands without marks, or marks without commands.
    session_command(code, {COMMANDS, DSK_COMMANDS, DANDANATOR_COMMANDS, COMMON_COMMANDS});
}

void session_clean() {
    session_marks({COMMANDS, DSK_COMMANDS, DANDANATOR_COMMANDS, COMMON_COMMANDS});
    mmu_update(); // contention and the map follow the clock and the model's variants
    sound_stereo_update();
    // The title reads the lock, the model, the disc switch and the clock, so it is renewed here
    // with the marks.
    describe_machine();
}
