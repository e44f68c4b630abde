// D64 images, which hold the 683 sectors of a 1541 disc and nothing else, and the blocks that stand for a
// sector on the disc's surface. There are two slots for images; the drive has the first.
#pragma once

#include <array>

#include "devices/disc_settings.h"
#include "machines/c64/gcr.h"

inline constexpr int DISC_SLOTS = 2;
inline constexpr int DISC_TRACKS = 35, DISC_SECTOR_SIZE = 256; // tracks count from 1

// The outer tracks hold more.
constexpr int disc_track_sectors(int track) {
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

// ---- Images

// Empties the slot, even when it fails. An image that cannot be written opens protected.
// Like disc_create, it first takes the same file out of any slot that may write to it.
int disc_open(const char* path, int slot, bool canwrite);

// Empties the slot, writing a changed image back.
void disc_close(int slot);
void disc_closeall();

// Writes a formatted, empty image.
int disc_create(const char* path);

bool disc_loaded(int slot);

inline std::array<i8, DISC_SLOTS> disc_canwrite; // 0 when protected, and negative once changed

// ---- The sector under the head

inline std::array<u8, DISC_SLOTS> disc_track{1, 0}, disc_sector;
inline std::array<bool, DISC_SLOTS> disc_motor;

// A block as it is on the disc, without its sync mark.
inline constexpr int DISC_HEADER_GCR_SIZE = 10, DISC_DATA_GCR_SIZE = 325;
inline std::array<u8, DISC_DATA_GCR_SIZE> disc_gcr_buffer;

// These return -1, and change nothing, unless the disc is turning and has that sector.
int disc_head_sector(int slot); // puts the header into the buffer
int disc_load_sector(int slot); // puts the data block there
int disc_save_sector(int slot); // takes it from there, if it is well formed and the disc is not protected

// Whether the buffer starts with a sound header of the head's track, whose number disc_sector then takes.
bool disc_find_sector(int slot);
