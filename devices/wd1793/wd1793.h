// The WD1793 floppy controller, working on disc images that are held whole in memory.
// Every command completes at once: there is no rotation and no interrupt line. The one thing that takes
// time is a write whose data stop coming, which the controller then gives up as lost.
#pragma once

#include <array>

#include "devices/disc_settings.h"
#include "framework/helpers/types.h"
#include "parameters.h"

// ---- The drives

inline constexpr int DISKETTE_DRIVES = 4;
inline constexpr int DISKETTE_TRACK_SIZE = DISKETTE_SECTORS * DISKETTE_SECTOR_SIZE; // on one side

inline std::array<Bytes, DISKETTE_DRIVES> diskette_mem;   // the image; empty without a disc
inline std::array<int, DISKETTE_DRIVES> diskette_size{};  // its bytes, negated once it has changed
inline std::array<u8, DISKETTE_DRIVES> diskette_tracks{}; // cylinders
inline std::array<u8, DISKETTE_DRIVES> diskette_sides{};  // 1 or 2, interleaved by cylinder
inline std::array<bool, DISKETTE_DRIVES> diskette_canwrite{};
// Where each drive's head is, in the drive's own track positions. The head goes where the chip's step
// pulses take it, which is not always where the track register says: the register counts on where the
// head has met its end stop.
inline std::array<u8, DISKETTE_DRIVES> diskette_cursor{};

// Puts an image, cut or filled up with zeros to its geometry, into the drive. With `canwrite` its changes
// will go back to the file at `path`; if that cannot be opened for writing, the disc is protected.
// Eject before reading the new image: it may come from the very file that is still to be written back.
// The first disc put into a drive after a reset makes it a 40-track or an 80-track drive, which it stays
// while its discs are changed, unless the build has each disc find a drive of its own kind. An 80-track
// drive reaches each track of a 40-track disc at two head positions.
void diskette_insert(int drive, Bytes image, int tracks, int sides, const char* path, bool canwrite);

// Writes a changed image back in place, never shortening the file, and reports it when that fails.
void diskette_eject(int drive);

// Ejects the disc from whichever drive may write to this file. Due before the file is read or made anew:
// of two copies in memory, the one written back last would undo the other's changes.
void diskette_release(const char* path);

inline bool diskette_present(int drive) {
    return !diskette_mem[drive].empty();
}

// ---- The interface's latches, which the machine sets

inline u8 diskette_drive = 0; // bits 0 and 1 count
inline u8 diskette_side = 0;  // bit 0 counts
inline bool diskette_motor = false;

// ---- The controller

inline constexpr u8 DISKETTE_BUSY = 0x01;
inline constexpr u8 DISKETTE_DATA_REQUEST = 0x02; // the index pulse, after a command that moves the head
inline constexpr u8 DISKETTE_TRACK_0 = 0x04;      // after a command that moves the head
inline constexpr u8 DISKETTE_LOST_DATA = 0x04;    // after one that reads or writes
inline constexpr u8 DISKETTE_NOT_FOUND = 0x10;
inline constexpr u8 DISKETTE_PROTECTED = 0x40;
inline constexpr u8 DISKETTE_NOT_READY = 0x80;

inline u8 diskette_command = 0;
inline u8 diskette_status = DISKETTE_TRACK_0;
inline u8 diskette_track = 0; // the track register
inline u8 diskette_sector = 0;
inline int diskette_length = 0;  // bytes left in the running transfer
inline int diskette_target = -1; // where in the image they will go; negative while reading

// The discs in the drives decide their kinds anew.
void diskette_reset();

void diskette_send_command(u8 command);
void diskette_send_track(u8 track);
void diskette_send_sector(u8 sector);
void diskette_send_data(u8 value);

u8 diskette_recv_status();
u8 diskette_recv_data();

// Lets the processor's time pass: a write that waits too long for a byte ends with LOST DATA.
void diskette_write_wait(int ticks);
inline void diskette_main(int ticks) {
    if (diskette_length && diskette_target >= 0) diskette_write_wait(ticks);
}

// The request lines as most interfaces show them: one while data are due, else the other for the command's
// end.
inline u8 diskette_recv_requests() {
    constexpr u8 DATA_LINE = 0x40, INTERRUPT_LINE = 0x80;
    return diskette_length ? DATA_LINE : INTERRUPT_LINE;
}
