// Disc images in the DSK format, standard and extended. An image stays in its file: only the headers of
// the cylinder under each head are kept in memory, and every write reaches the file at once.
#pragma once

#include <array>
#include <cstdio>

#include "devices/disc_settings.h"
#include "devices/fdc765/dsk_blocks.h"

inline constexpr int DISC_DRIVES = 4;

inline std::array<std::FILE*, DISC_DRIVES> disc{}; // null without a disc
inline std::array<bool, DISC_DRIVES> disc_canwrite{};
inline std::array<bool, DISC_DRIVES> disc_flip{};   // the disc lies upside down
inline std::array<bool, DISC_DRIVES> disc_change{}; // a disc was taken out and none has been read since
inline std::array<u8, DISC_DRIVES> disc_track{};    // the cylinder under the head
inline std::array<DiscBlock, DISC_DRIVES> disc_index_table{};

// The tracks under the heads, by "unit and head": drive + DISC_DRIVES * side.
inline constexpr int DISC_HEADS = 2;
inline std::array<TrackBlock, DISC_HEADS * DISC_DRIVES> disc_track_table{};

// The largest sector, with room for the gap that READ TRACK adds.
inline constexpr int DISC_SECTOR_SIZE_MAX = 32 * KB;
inline std::array<u8, DISC_SECTOR_SIZE_MAX + KB> disc_buffer{};

// Ejects the drive's disc, even when the new one is refused. A file that cannot be written opens read-only.
int disc_open(const char* path, int drive, bool canwrite);
int disc_close(int drive);

// Writes a blank disc in the CPC's data format, without opening it. A drive that holds the file is emptied.
int disc_create(const char* path);

// The side that one of a drive's heads sees, as an index into disc_track_table.
int disc_unit_head(int drive, int head);

void disc_track_reset(int drive);
int disc_track_load(int drive, int cylinder); // 1 when the disc has no such cylinder
void disc_track_update();                     // loads every drive's present cylinder
bool disc_track_loaded(int drive);

// The bytes that the file holds for the sector at a position of a loaded track.
int disc_sector_size(int unit_head, int position);

// Where a sector's data are, and how the controller is to deliver them.
struct SectorData {
    i64 offset = 0;
    int length = 0;      // for READ DATA
    int length_full = 0; // for READ TRACK, which goes on into whatever is stored after them
    int skew_length = 0; // filler bytes that follow a sector that was stored short
    u8 skew_filler = 0;
};

// Each call for a weak sector gives the next of its stored copies.
SectorData disc_sector_seek(int unit_head, int position);

// Fills `target` from the drive's file; what the file lacks reads as zeros. Returns the bytes that it had.
std::size_t disc_read(int drive, i64 offset, ByteSpan target);

// These return whether everything has reached the file. A sector takes no more than it has room for.
bool disc_write(int drive, i64 offset, ByteView bytes);
bool disc_sector_write(int unit_head, int position, ByteView bytes, bool deleted);

// What FORMAT TRACK asks for.
struct TrackFormat {
    u8 size_code, sectors, gap, filler;
    ByteView ids; // C, H, R and N of each sector
};

// Rewrites the track under a head, and makes a standard image an extended one. False if it cannot.
bool disc_track_format(int unit_head, const TrackFormat& format);
