// What makes a machine, in the same words for all four: the functions that each defines and the code
// in this folder calls, and the settings that each has.
#pragma once

#include <string>

#include "devices/disc_settings.h"
#include "framework/helpers/session_string.h"
#include "framework/helpers/types.h"
#include "framework/packers/snap_chunk.h"

// What a read gives where no device answers: the data lines float high.
inline constexpr u8 NOBODY_ANSWERS = 0xFF;

// What an empty ROM, an erased flash or a fresh battery-backed RAM holds: every bit set.
inline constexpr int UNPROGRAMMED = 0xFF;

// ---- setup.cpp

void all_setup(); // once, after the configuration file has been read
void all_reset(); // to the state at power-on; settings, firmware and media stay
void all_eject(); // at exit: takes out the cartridge or card and the discs, writing back what has changed

// ---- frame.cpp

// Runs the processor, a slice at a time, until session_signal stops it.
void frame_run();

// Completes the sound and the status of a finished frame, and does what the machine does once a frame.
void frame_end();

// ---- firmware.cpp

inline session_string bios_path; // the firmware that the user chose last

// Loads a firmware, which decides the model. The machine defines bios_install; bios_load adds bios_path.
int bios_install(const char* path);
int bios_load(const char* path);

// Loads the model's own firmware from the program's folder, unless the model has its firmware already.
int bios_reload();

// For a loader that has changed the model. The load stands even without the new model's firmware,
// but the main loop then tells the user.
inline bool bios_missing = false;
inline void bios_follow_model() {
    bios_missing = bios_reload() != 0;
}

// ---- snapshot.cpp

inline session_string snap_path; // the snapshot last loaded or saved
inline bool snap_done = false;   // and that was since the last reset or failed save

int snap_load(const char* path);
int snap_save(const char* path);

// How every snap_save ends.
inline int snap_finish_save(FileWriter& file, const char* path) {
    snap_done = file.close();
    if (snap_done) snap_path.assign(path);
    return snap_done ? 0 : 1;
}

// ---- autorun.cpp

inline session_string autorun_path; // the file last opened

// Offers the file to each loader in turn; with `autorun` the machine then starts what it holds.
int any_load_autorun(const char* path, bool autorun);

// Ends the autorun wherever it is.
void autorun_stop();

// The way in for any file: does both of these, and remembers what it has started in autorun_path.
int any_load(const char* path, bool autorun);

// Whether a disc that is opened without asking the user may be written to.
inline bool disc_opens_writable() {
    return !(disc_filemode & DISC_FILEMODE_READ_ONLY);
}

// ---- menu.cpp

std::string session_menudata(); // the text of the whole menu

// What the file browser lists for each command.
struct FilePatterns {
    const char* any;
    const char* snapshot;
    const char* firmware;
    const char* tape;
    const char* tape_recording;
};
extern const FilePatterns file_pattern;

// The drives that the menu works on.
struct DiscSystem {
    const session_string& path; // where the file browser starts
    const char* pattern;
    const char* new_pattern = pattern; // for a disc that is being created
    int (*open)(const char* path, int drive, bool canwrite);
    int (*create)(const char* path);
    void (*close)(int drive);
    bool (*loaded)(int drive);
};
DiscSystem disc_system();

// ---- Settings

inline bool power_boost = true;   // the firmware's start-up delays are cut short
inline bool key2joy_flag = false; // the joystick's buttons, or its ports, are swapped

// The processor runs 1 << multi_t times as fast as the rest of the machine. The mask of that shift is
// multi_u.
inline int multi_t = 0, multi_u = 0;
inline constexpr int MULTI_CHOICES = 4;

inline void multi_set(int shift) {
    multi_t = shift & (MULTI_CHOICES - 1);
    multi_u = (1 << multi_t) - 1;
}

// The real time that the processor's `time` makes up; what is left over counts towards the next call.
inline int multi_carry = 0;
inline int multi_scale(int time) {
    time += multi_carry;
    multi_carry = time & multi_u;
    return time >> multi_t;
}
