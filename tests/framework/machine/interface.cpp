// The test machine's commands, configuration keys and texts.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "framework/archive/puff_file.h"
#include "framework/config/config.h"
#include "framework/framework.h"
#include "framework/helpers/write_back.h"
#include "framework/session/commands.h"
#include "framework/session/icon.h"
#include "framework/session/menu_lines.h"
#include "framework/session/session.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"
#include "tests/framework/machine/testbed.h"

namespace {

constexpr char PATTERNS[] = "*.bin";

// Settings that are only stored.
u8 model = 2, drive_mode = 1;
bool card_disabled = false;

// One table serves both reading and writing the configuration, so a key added here takes part in
// both.
constexpr ConfigKey KEYS[] = {
    config_digit<model, 3>("type"),
    config_bits<Bits<drive_mode, 2>, InvertedBits<card_disabled>>("unit"),
    config_path<testbed_path>("file"),
    CONFIG_VJOY,
    CONFIG_PALETTE,
    CONFIG_DEBUG,
};

void open_named_file() {
    // The path comes in session_parmtr, whether a file was dropped or chosen in the dialog. Any
    // result but 0 from testbed_open() is a failure.
    if (testbed_open(session_parmtr.c_str())) session_error("Cannot open file!");
}

void open_file() {
    if (puff_session_filedialog(testbed_path.c_str(), PATTERNS, "Load file")) open_named_file();
}

void save_memory() {
    const char* path = puff_session_newfile(testbed_path.c_str(), PATTERNS, "Save memory");
    // A null path means that the dialog was cancelled, which is no error.
    if (!path) return;
    FileWriter file(path);
    file.write(std::span(testbed_memory).first(256));
    // Failures to open or write the file also come out at close(), so this one check covers them
    // all. Just the first 256 bytes of memory are saved.
    if (!file.close()) session_error("Cannot save memory!");
}

// session_user() looks up the handlers here and session_clean() takes the menu marks from the same
// table. A command with Shift has a code, and so an entry, of its own.
constexpr MenuCommand COMMANDS[] = {
    {MENU_OPEN_DROPPED, open_named_file},
    {MENU_OPEN_DROPPED | MENU_SHIFT, [] { std::puts("dropped with Shift"); }},
    {TESTBED_OPEN, open_file},
    {TESTBED_SAVE, save_memory},
    {TESTBED_RESET, testbed_reset},
    {TESTBED_EJECT, testbed_eject},
    menu_switch<testbed_speedup>(TESTBED_SPEEDUP),
    menu_switch<testbed_sixty_hertz>(TESTBED_SIXTY_HERTZ),
};

} // namespace

const Icon session_icon32xx16 = icon_draw({{'#', 0x000}, {'w', 0xFFF}, {'r', 0xF00}}, {
                                                                                          "        ",
                                                                                          " ###### ",
                                                                                          " #wwrr# ",
                                                                                          " #wwrr# ",
                                                                                          " #wwrr# ",
                                                                                          " ###### ",
                                                                                          "   ##   ",
                                                                                          "  ####  ",
                                                                                      });

int testbed_open(const char* path) {
    // Printed before the file is loaded, so a failed attempt leaves a line as well.
    std::printf("open %s\n", path);
    // The copy below has no limit of its own and counts on the size passed here. A shorter file
    // leaves the rest of memory as it was, and the processor's registers are not reset.
    const auto file = puff_load(path, testbed_memory.size());
    if (!file) return 1;
    std::ranges::copy(file->bytes, testbed_memory.begin());
    // Remembered after success alone, so a failed load keeps both the old path and the old memory.
    testbed_path.assign(path);
    return 0;
}

void testbed_eject() {
    // The flag is cleared as it is read, so one changed disc is reported once, even though main()
    // ejects again on leaving.
    if (std::exchange(testbed_disc_changed, false)) write_back_failed(WRITE_BACK_DISC);
}

void session_user(int code) {
    session_command(code, {COMMANDS});
}

void session_clean() {
    // The condition is known at compile time, so a build without 60 Hz makes no call here.
    if constexpr (MACHINE_HAS_60_HZ) session_ntsc(testbed_sixty_hertz);
    session_marks({COMMANDS});
    // Shows the path of the last file loaded, cut if it is too long for session_info, or the word
    // empty.
    session_info.assign_truncated(testbed_path.empty() ? "empty" : testbed_path.view());
}

void session_configreadmore(std::string_view key, std::string_view value) {
    config_read(KEYS, key, value);
}

void session_configwritemore(FileWriter& file) {
    config_write(KEYS, file);
}

std::string session_helptext() {
    return session_join({HELP_LINES_FIRST, HELP_LINES_LAST});
}

std::string session_abouttext() {
    return "A machine for testing the framework.";
}
