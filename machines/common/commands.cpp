// What the common menu commands do: the dialogs, the loaders and savers behind them, and their errors.
#include "machines/common/commands.h"

#include <cstdlib>
#include <string>

#include "devices/printer/printer.h"
#include "devices/ym3/ym3.h"
#include "framework/archive/archive.h"
#include "framework/helpers/text.h"
#include "framework/helpers/write_back.h"
#include "framework/record/record.h"
#include "framework/state.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"
#include "machines/common/program.h"

namespace {

// ---- Any file, and snapshots

// Opens the file named in session_parmtr, which for an archive means one of its members.
void open_chosen(bool autorun) {
    // Copied, because the dialog for an archive's members puts its own answer in session_parmtr.
    session_string path = session_parmtr;
    if (multiglobbing(puff_pattern, path.view(), true)) {
        if (!puff_session_subdialog(path.c_str(), file_pattern.any, nullptr, true)) return;
        path = session_parmtr;
    }
    // Like the other loaders here, any_load returns nonzero on failure. The path is remembered
    // only on success, so the next "Load file" dialog starts from the last file that opened.
    if (any_load(path.c_str(), autorun))
        session_error("Cannot open file!");
    else
        autorun_path = path;
}

void open_any() {
    // The result only tells whether a file was chosen; open_chosen takes the name itself from
    // session_parmtr.
    if (puff_session_filedialog(autorun_path.c_str(), file_pattern.any, "Load file")) open_chosen(true);
}

void open_dropped() {
    // Holding Shift while dropping a file loads it without autorun.
    open_chosen(!session_shift);
}

void load_snapshot() {
    // Takes the same route as any other file, so a snapshot inside an archive can be picked too,
    // but with autorun off.
    if (puff_session_filedialog(snap_path.c_str(), file_pattern.snapshot, "Load snapshot"))
        open_chosen(false);
}

void load_last_snapshot() {
    // Without a last snapshot this does nothing, and shows no error.
    if (!snap_path.empty() && snap_load(snap_path.c_str())) session_error("Cannot load snapshot!");
}

// How the latest save ended, whichever command made it. save_last_snapshot needs it to tell a
// failed save, after which it asks for a name, from there having been none, when it does nothing.
bool last_save_failed = false;

bool save_snapshot_as(const session_string& path) {
    last_save_failed = snap_save(path.c_str()) != 0;
    if (last_save_failed) session_error("Cannot save snapshot!");
    return !last_save_failed;
}

void save_snapshot() {
    if (!puff_session_newfile(snap_path.c_str(), file_pattern.snapshot, "Save snapshot")) return;
    const session_string path = session_parmtr;
    if (save_snapshot_as(path)) autorun_path = path;
}

// After a failure it asks where: the last place may be of no use, and the machine may have been reset.
void save_last_snapshot() {
    if (snap_done && !snap_path.empty())
        save_snapshot_as(snap_path);
    else if (last_save_failed)
        save_snapshot();
}

// ---- Firmware and clock

void select_firmware() {
    const char* path = puff_session_filedialog(bios_path.c_str(), file_pattern.firmware, "Load firmware");
    if (!path) return;
    // Only firmware that loads resets the machine. After a refusal the error is shown first, then
    // bios_reload runs and there is no reset.
    if (bios_load(path)) {
        session_error(FIRMWARE_ERROR);
        bios_reload();
    } else {
        all_reset();
    }
}

void next_cpu_clock() {
    // The neighbouring value is passed on unchecked: with multi_t at 0, Shift hands over -1, so
    // the limits are up to multi_set.
    multi_set(multi_t + (session_shift ? -1 : 1));
}

// ---- Discs

template <int drive>
void insert_disc() {
    // Any bit set in disc_disabled blocks the command, not just the DISC_DISABLED_USER that the
    // menu switches.
    if (disc_disabled) return;
    const DiscSystem discs = disc_system();
    const char* path = puff_session_filedialog(discs.path.c_str(), discs.pattern,
                                               drive ? "Insert disc into B:" : "Insert disc into A:", true,
                                               disc_filemode & DISC_FILEMODE_READ_ONLY);
    // DISC_FILEMODE_READ_ONLY is only what the dialog's read-only choice starts from; the user's
    // answer decides whether the disc is opened for writing.
    if (path && discs.open(path, drive, !session_ui_readonly())) session_error("Cannot open disc!");
}

template <int drive>
void create_disc() {
    if (disc_disabled) return;
    const DiscSystem discs = disc_system();
    if (!puff_session_newfile(discs.path.c_str(), discs.new_pattern,
                              drive ? "Create disc in B:" : "Create disc in A:"))
        return;
    const session_string path = session_parmtr;
    // The image is made first and goes into the drive only if that worked. It is opened for
    // writing even when discs are read-only by default.
    if (discs.create(path.c_str()))
        session_error("Cannot create disc!");
    else if (discs.open(path.c_str(), drive, true))
        session_error("Cannot open disc!");
}

template <int drive>
void remove_disc() {
    // Has no check of disc_disabled, so a disc can be taken out while the drives are off.
    disc_system().close(drive);
}

template <int drive>
bool disc_inserted() {
    return disc_system().loaded(drive);
}

// ---- Tape

void insert_tape() {
    const char* path = puff_session_filedialog(tape_path.c_str(), file_pattern.tape, "Insert tape");
    if (path && tape_open(path)) session_error("Cannot open tape!");
}

void record_tape() {
    const char* path = puff_session_newfile(tape_path.c_str(), file_pattern.tape_recording, "Record tape");
    if (path && tape_create(path)) session_error("Cannot create tape!");
}

void browse_tape() {
    if (!tape) return;
    // The catalogue's text goes into session_scratch, and the result is the entry to start on; a
    // negative one means there is no list to show.
    const int current = tape_catalog(session_scratch);
    if (current < 0) return;
    const std::string caption = "Browse tape " + std::string(tape_path.view());
    // The chosen line comes back in session_parmtr, and strtol reads the number it begins with,
    // ignoring what follows. Base 10 matters if there are leading zeros: "0120" gives 120, where
    // base 0 would take it as octal.
    if (session_list(current, session_scratch.data(), caption.c_str()) != UI_CANCELLED)
        tape_select(int(std::strtol(session_parmtr.c_str(), nullptr, 10)));
}

// ---- Recorders

void record_ym() {
    // The same command stops a recording that is under way, which is why its menu line is ticked
    // while the file is open.
    if (ym3_file.is_open()) {
        ym3_close();
        return;
    }
    // Leaves the new file's name in session_parmtr and returns its number, or 0 on failure; number
    // 7 ends the name in 00000007.ym. The counter is updated before the file is created, so it
    // moves on even if ym3_create then fails.
    const u32 number = session_savenext("%s%08u.ym", ym3_nextfile);
    if (number) ym3_nextfile = number;
    if (!number || ym3_create(session_parmtr.c_str())) write_back_failed(WRITE_BACK_RECORDING);
}

// Each row ties a menu number to its action, and some add a test for the tick. The inverted
// switches are for lines worded as the opposite of their flag: "Enable drives" is ticked while
// DISC_DISABLED_USER is clear.
constexpr MenuCommand COMMANDS[] = {
    {MENU_OPEN_ANY, open_any},
    {MENU_OPEN_DROPPED, open_dropped},
    {MENU_LOAD_SNAPSHOT, load_snapshot},
    {MENU_LOAD_LAST_SNAPSHOT, load_last_snapshot},
    {MENU_SAVE_SNAPSHOT, save_snapshot},
    {MENU_SAVE_LAST_SNAPSHOT, save_last_snapshot},
    menu_inverted_switch<snap_extended>(MENU_STRICT_SNAPSHOTS),

    {MENU_FIRMWARE, select_firmware},
    {MENU_RESET, all_reset},
    {MENU_NEXT_CPU_CLOCK, next_cpu_clock},
    {MENU_CPU_CLOCK, MULTI_CHOICES, multi_set, [] { return multi_t; }},
    menu_switch<power_boost>(MENU_POWER_BOOST),

    {MENU_INSERT_DISC, insert_disc<0>, disc_inserted<0>},
    {MENU_INSERT_DISC | MENU_SHIFT, insert_disc<1>, disc_inserted<1>},
    {MENU_CREATE_DISC, create_disc<0>},
    {MENU_CREATE_DISC | MENU_SHIFT, create_disc<1>},
    {MENU_REMOVE_DISC, remove_disc<0>},
    {MENU_REMOVE_DISC | MENU_SHIFT, remove_disc<1>},
    menu_inverted_switch<disc_disabled, DISC_DISABLED_USER>(MENU_ENABLE_DRIVES),
    menu_inverted_switch<disc_filemode, DISC_FILEMODE_LENIENT>(MENU_STRICT_DISC_WRITES),
    menu_switch<disc_filemode, DISC_FILEMODE_READ_ONLY>(MENU_READ_ONLY_DISCS),

    {MENU_INSERT_TAPE, insert_tape, tape_is_playing},
    {MENU_RECORD_TAPE, record_tape, tape_is_recording},
    {MENU_BROWSE_TAPE, browse_tape},
    {MENU_REMOVE_TAPE, tape_close},
    menu_switch<tape_polarity>(MENU_TAPE_POLARITY),
    menu_switch<tape_skipload>(MENU_TAPE_SPEED_UP),
    menu_switch<tape_fastload>(MENU_TAPE_ANALYSIS),
    menu_switch<tape_rewind>(MENU_TAPE_REWIND),

    {MENU_RECORD_YM, record_ym, [] { return ym3_file.is_open(); }},
};

} // namespace

// With constinit the span is set before any dynamic initialiser runs, so static objects in other
// files can rely on it.
constinit const std::span<const MenuCommand> COMMON_COMMANDS = COMMANDS;

// Works as a toggle: with a file open it ends the printout, otherwise it asks for a name and
// starts one. Cancelling the dialog changes nothing.
void command_printer() {
    if (printer.is_open()) return printer_close();
    const char* path = session_newfile(nullptr, "*.txt", "Printer output");
    if (path && printer_create(path)) session_error("Cannot record printer!");
}

bool command_printer_checked() {
    return printer.is_open();
}
