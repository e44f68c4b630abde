// The two headers of a DSK file, laid out as they are stored: the Disc Information Block at its start,
// and the Track Information Block in front of each track's data.
#pragma once

#include <algorithm>
#include <array>

#include "framework/helpers/types.h"

// Headers and extended tracks are measured in these.
inline constexpr int DSK_UNIT = 256;

// A size code doubles the sector with each step. The largest that a real track holds is 8 KB.
inline constexpr int DSK_SIZE_CODE_MAX = 6;
inline constexpr int DSK_SIZE_CODE_MASK = 0x0F, DSK_SECTOR_LENGTH_0 = 128;
constexpr int dsk_sector_length(int size_code) {
    return DSK_SECTOR_LENGTH_0 << (size_code & DSK_SIZE_CODE_MASK);
}

struct StoredWord {
    u8 low, high;

    int get() const { return high << 8 | low; }
    void set(int value) { *this = {u8(value), u8(value >> 8)}; }
};

struct DiscBlock {
    std::array<char, 0x30> signature;
    u8 tracks; // cylinders
    u8 sides;
    StoredWord standard_size;           // of every track, its header included
    std::array<u8, 204> extended_sizes; // of each track, in units; 0 when it is unformatted

    bool extended() const { return signature[0] == 'E'; }

    // Tracks count through both sides of each cylinder in turn.
    int track_count() const { return tracks * sides; }
    int track_size(int track) const;
    i64 track_offset(int track) const;

    // Gives the block the signature of an extended image made by this program.
    void sign();
};

struct SectorId {
    u8 cylinder, head, record, size_code;

    bool operator==(const SectorId&) const = default;
};

// The controller's status registers 1 and 2, which an image keeps for each sector.
inline constexpr u8 DISC_ST1_MISSING_MARK = 0x01;
inline constexpr u8 DISC_ST1_NOT_WRITEABLE = 0x02;
inline constexpr u8 DISC_ST1_NO_DATA = 0x04;
inline constexpr u8 DISC_ST1_OVERRUN = 0x10;
inline constexpr u8 DISC_ST1_DATA_ERROR = 0x20;
inline constexpr u8 DISC_ST1_END_OF_CYLINDER = 0x80;
inline constexpr u8 DISC_ST2_MISSING_MARK = 0x01;
inline constexpr u8 DISC_ST2_DATA_ERROR = 0x20;
inline constexpr u8 DISC_ST2_CONTROL_MARK = 0x40; // deleted data

struct SectorEntry {
    SectorId id;
    u8 st1, st2;
    StoredWord stored_length;

    int nominal_length() const { return dsk_sector_length(id.size_code); }
};

struct TrackBlock {
    static constexpr int SHORT_SECTORS_MAX = 29;   // the entries that one unit has room for
    static constexpr int LONG_SIZE = 2 * DSK_UNIT; // with more entries than that

    std::array<char, 16> signature;
    u8 cylinder, side;
    std::array<u8, 2> unused;
    u8 size_code, sectors, gap, filler;
    std::array<SectorEntry, 61> entries;

    int sector_count() const { return std::min<int>(sectors, entries.size()); }
    int stored_size() const { return sectors > SHORT_SECTORS_MAX ? LONG_SIZE : DSK_UNIT; }
};

static_assert(sizeof(DiscBlock) == DSK_UNIT && sizeof(TrackBlock) == TrackBlock::LONG_SIZE);

template <typename Block>
ByteSpan dsk_bytes(Block& block) {
    return {reinterpret_cast<u8*>(&block), sizeof block};
}

// A standard image does not state its sectors' stored lengths: fills them in from the track's size code.
void disc_track_format_old2new(TrackBlock& block);
