// The menu's text, the machine's own commands, its title and its file patterns.
#include "machines/msx/menu.h"

#include "devices/wd1793/wd1793.h"
#include "framework/session/menu_lines.h"
#include "framework/session/session.h"
#include "framework/ui/menu_text.h"
#include "machines/common/machine.h"
#include "machines/common/palette_commands.h"
#include "machines/common/sound_commands.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/disc.h"
#include "machines/msx/firmware.h"
#include "machines/msx/keyboard.h"
#include "machines/msx/opll.h"
#include "machines/msx/vdp_sprites.h"

namespace {

// ---- The text

constexpr std::string_view MENU_LINES_DISCS = "0x8700 Insert disc into A:..\tF7\n"
                                              "0xC700 Insert disc into B:..\tShift-F7\n"
                                              "0x8701 Create disc in A:..\n"
                                              "0xC701 Create disc in B:..\n"
                                              "0x0700 Remove disc from A:\tCtrl-F7\n"
                                              "0x4700 Remove disc from B:\tCtrl-Shift-F7\n";
// A line is a code, a space, the label and perhaps a tab with the shortcut. The code is text here
// and a number in menu.h, and nothing compares the two, so change both together.
constexpr std::string_view MENU_LINES_CARTRIDGE = "0xC500 Insert cartridge..\tShift-F5\n"
                                                  "0x4500 Remove cartridge\tCtrl-Shift-F5\n"
                                                  "0x0510 Patch cartridge..\n";
// The codes of a choice run on from its first item, so a code's distance from that item is the
// value chosen. 256K RAM is 0x8514, three after 0x8511: configuration 3, which doubles 64 KB
// twice. The mappers are listed out of order, which does no harm since the code decides and not
// the place.
constexpr std::string_view MENU_LINES_HARDWARE = "0x8511 64K RAM w/o mapper\n"
                                                 "0x8512 64K RAM\n"
                                                 "0x8513 128K RAM\n"
                                                 "0x8514 256K RAM\n"
                                                 "0x8515 512K RAM\n"
                                                 "0x8516 1024K RAM\n"
                                                 "0x8517 2048K RAM\n"
                                                 "=\n"
                                                 "0x8501 Generic 8K mapper\n"
                                                 "0x8502 Generic 16K mapper\n"
                                                 "0x8504 Konami 8K mapper\n"
                                                 "0x8507 Konami 8K + SRAM\n"
                                                 "0x8503 Konami SCC mapper\n"
                                                 "0x8505 ASCII 8K mapper\n"
                                                 "0x8508 ASCII 8K + SRAM\n"
                                                 "0x8506 ASCII 16K mapper\n"
                                                 "0x8509 ASCII 16K + SRAM\n"
                                                 "0x850A Miscellaneous mapper\n"
                                                 "=\n"
                                                 "0x850E MSX-MUSIC (YM2413)\n"
                                                 "0x850F Play 2ND PSG audio\n"
                                                 "=\n"
                                                 "0x8B08 Custom VDP palette..\n"
                                                 "0x8B18 Reset VDP palette\n";
constexpr std::string_view MENU_LINES_SPRITES = "0x850B Disable sprites\n"
                                                "0x850D Show \"illegal\" sprites\n"
                                                "0x850C Cancel sprite collisions\n";
constexpr std::string_view MENU_LINES_DEVICES = "0x4400 Flip joystick ports\tCtrl-Shift-F4\n"
                                                "0x4401 Flip joystick buttons\n"
                                                "=\n"
                                                "0x851F Strict snapshots\n"
                                                "0x852F Printer output..\n"
                                                "0x8510 Enable disc drives\tShift-F6\n";

// The pieces are joined in the order in which they appear. A line without a code, such as "File",
// heads the items that follow it.
constexpr MenuText MENU_TEXT = {
    // clang-format off
    "File\n", MENU_LINES_SNAPSHOTS, "=\n", MENU_LINES_DISCS, "=\n", MENU_LINES_TAPE, MENU_LINE_TAPE_POLARITY,
        "=\n", MENU_LINES_CARTRIDGE, MENU_LINES_EXIT,
    "Edit\n", MENU_LINES_FIRMWARE, MENU_LINES_PAUSE, "=\n", MENU_LINES_HARDWARE,
    "Settings\n", MENU_LINES_SPEED, "=\n", MENU_LINES_SPRITES, "=\n", MENU_LINES_CPU_CLOCK,
        "=\n", MENU_LINES_JOYSTICK, MENU_LINES_DEVICES, MENU_LINES_MEDIA_SETTINGS,
    MENU_LINES_COMMON,
    // clang-format on
};
// Lets a menu that has grown too large for the session fail at compile time rather than when it is
// shown.
static_assert(session_menu_fits(MENU_TEXT));

// ---- The cartridge

void insert_cartridge() {
    command_insert_cartridge("*.mx1;*.mx2;*.rom", "Insert cartridge");
}

// The dialog starts from the cartridge's own path. Cancelling it gives a null path and ends
// quietly; only a nonzero result from cart_hotfix brings the message.
void patch_cartridge() {
    if (!cart_inserted()) return;
    const char* path = puff_session_filedialog(cart_path.c_str(), "*.ips", "Patch cartridge");
    if (path && cart_hotfix(path)) session_error("Cannot patch cartridge!");
}

void choose_mapper(int mapper) {
    // Choosing the current mapper again must not restart the running program.
    if (mapper == cart_id) return;
    cart_id = u8(mapper);
    // Without a cartridge that uses a mapper the choice is merely noted, and the machine runs on.
    if (cart_has_mapper()) all_reset();
}

// ---- The rest of the hardware

void choose_ram_size(int configuration) {
    // ram_setcfg changes only the numbers, and the pages go on showing their old segments until
    // mmu_update. Going from 128 KB to 64 KB turns ram_bit from 7 into 3, so a page whose register
    // holds 5 then shows segment 1. There is no reset, and the RAM keeps its contents.
    ram_setcfg(configuration);
    mmu_update();
}

void toggle_msx_music() {
    opll_internal = !opll_internal;
    // Counts the chip as idle until a program next writes one of its key registers, where
    // opll_sendbyte sets the flag again.
    opll_playing = false;
}

// vdp_legalsprites is compared with the number of sprites there are: a limit that high leaves none
// out.
bool illegal_sprites_shown() {
    return vdp_legalsprites >= VDP_SPRITES;
}

// Decides by the same test that sets the menu's mark, so the two cannot disagree. Any limit below
// VDP_SPRITES counts as off and is raised to it.
void toggle_illegal_sprites() {
    vdp_legalsprites = illegal_sprites_shown() ? 0 : VDP_SPRITES;
}

// One entry serves both session_user, which runs its action, and session_clean, which takes its
// mark from the function after the action, if there is one. A choice also gives its number of
// items, with a setter and a getter that count from 0. The last entry flips only the user's bit of
// disc_disabled, so any other reason for having the drives off stays in force.
constexpr MenuCommand COMMANDS[] = {
    {MENU_PLAY_TAPE, [] {}}, // the machine works the motor itself, and this key must not remove the tape
    {MENU_INSERT_CARTRIDGE, insert_cartridge, cart_inserted},
    {MENU_REMOVE_CARTRIDGE, restart_without_cartridge},
    {MENU_PATCH_CARTRIDGE, patch_cartridge},

    {MENU_RAM_SIZE, RAM_CONFIGURATIONS, choose_ram_size, ram_getcfg},
    {MENU_MAPPER, CART_TYPES, choose_mapper, [] { return int(cart_id); }},
    {MENU_MSX_MUSIC, toggle_msx_music, [] { return opll_internal; }},
    playcity_command(MENU_SECOND_PSG),

    {MENU_CUSTOM_PALETTE, [] { command_custom_palette("Custom VDP palette", "Cannot load VDP palette!"); }},
    {MENU_RESET_PALETTE, command_reset_palette},
    menu_inverted_switch<vdp_finalsprite, VDP_SPRITES>(MENU_NO_SPRITES),
    {MENU_ILLEGAL_SPRITES, toggle_illegal_sprites, illegal_sprites_shown},
    menu_inverted_switch<vdp_impactsprite, S0_COLLISION>(MENU_NO_COLLISIONS),

    menu_switch<joystick_bit>(MENU_FLIP_JOYSTICK_PORTS),
    menu_switch<key2joy_flag>(MENU_FLIP_JOYSTICK_BUTTONS),
    PRINTER_COMMAND,
    {MENU_FULL_THROTTLE | MENU_SHIFT, [] { disc_disabled ^= DISC_DISABLED_USER; }},
};

// ---- The title

void describe_machine() {
    // Indexed by type_id, so the order must be that of the TYPE_ constants, and a further
    // generation needs a name here.
    constexpr const char* MODELS[] = {"MSX", "MSX2", "MSX2+"};
    constexpr int SEGMENT_KILOBYTES = SLOT_PAGE_SIZE / KB;
    // The Z80's 3.58 MHz to one decimal, doubled for each step of multi_t: a value of 1 shows
    // 7.2MHz.
    constexpr double MEGAHERTZ = 3.6;

    // The tests cannot both hold, since a 50 Hz region is at least 0x80 and a Japanese one at most
    // 0x1F. What lies between them is shown as USA: 0x91 gives PAL, 0x11 JPN and 0x21 USA.
    const char* region = bios_is_50_hz() ? "PAL" : bios_is_japanese() ? "JPN" : "USA";
    // ram_dirty and ram_bit are highest segment numbers, hence the 1 added to make counts. After a
    // reset with 128 KB they are 3 and 7, and the title begins with 64:128K.
    session_info.format("%d:%dK %s %s %0.1fMHz", (ram_dirty + 1) * SEGMENT_KILOBYTES,
                        (ram_bit + 1) * SEGMENT_KILOBYTES, MODELS[type_id], region,
                        MEGAHERTZ * (1 << multi_t));
}

} // namespace

// The first pattern has to contain every type that the others name, as well as discs, cartridges
// and patches. Firmware and cartridges share *.rom, so the name alone cannot tell them apart;
// bios_install goes by the signature inside.
const FilePatterns file_pattern = {
    .any = "*.cas;*.csw;*.dsk;*.ips;*.mx1;*.mx2;*.rom;*.stx;*.tsx;*.vpl;*.wav",
    .snapshot = "*.stx",
    .firmware = "*.rom",
    .tape = "*.cas;*.csw;*.tsx;*.wav",
    .tape_recording = "*.csw",
};

// Gives the shared disc commands this machine's own functions, which is why the disc items have no
// entry in COMMANDS.
DiscSystem disc_system() {
    return {.path = disc_path,
            .pattern = "*.dsk",
            .open = disc_open,
            .create = disc_create,
            .close = disc_close,
            .loaded = diskette_present};
}

std::string session_menudata() {
    return std::string(MENU_TEXT);
}

// COMMANDS comes before the shared table so that its empty entry for MENU_PLAY_TAPE can stand in
// for the common command.
void session_user(int code) {
    session_command(code, {COMMANDS, COMMON_COMMANDS});
}

// Brings marks and title up to date together. It must be given the same tables as session_user, or
// an item could work without showing its state.
void session_clean() {
    session_marks({COMMANDS, COMMON_COMMANDS});
    describe_machine();
}
