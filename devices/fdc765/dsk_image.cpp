// Opening DSK images, loading their tracks, and reading and writing their sectors.
#include "devices/fdc765/dsk_image.h"

#include <string_view>

#include <unistd.h>

#include "framework/archive/puff_file.h"
#include "framework/helpers/write_back.h"

namespace {

constexpr int TRACKS_MAX = 109;
constexpr int SIGNATURE_COMPARED = 8; // the rest of the signature differs between writers

// Where in its file each track of disc_track_table begins and ends.
std::array<i64, 2 * DISC_DRIVES> disc_track_offset{}, disc_track_end{};

int disc_sector_weak = 0; // the copy last delivered, of whichever weak sector

std::array<bool, DISC_DRIVES> failure_told{}; // since the disc was inserted

bool is_disc(const DiscBlock& block) {
    const std::string_view signature(block.signature.data(), SIGNATURE_COMPARED);
    return (signature == "MV - CPC" || signature == "EXTENDED") && block.tracks <= TRACKS_MAX &&
           (block.sides == 1 || block.sides == 2);
}

i64 sector_offset(int unit_head, int position) {
    i64 offset = disc_track_offset[unit_head] + disc_track_table[unit_head].stored_size();
    for (int earlier = 0; earlier < position; ++earlier) offset += disc_sector_size(unit_head, earlier);
    return offset;
}

// Some protections read on past the end of a sector that is stored short, and check what they find.
void add_skew(SectorData& data, TrackBlock& track, const SectorEntry& entry) {
    constexpr int SHORT_2K_LENGTH = 256, SHORT_2K_SKEW = 32, SHORT_2K_FILLER_IN_TRACK = 0x22;
    constexpr int SHORT_8K_BELOW = 2304, SHORT_8K_FILLER_IN_BUFFER = 511;
    if (entry.nominal_length() == 2 * KB && data.length == SHORT_2K_LENGTH) {
        data.skew_length = SHORT_2K_SKEW;
        data.skew_filler = dsk_bytes(track)[SHORT_2K_FILLER_IN_TRACK];
    } else if (entry.nominal_length() == 8 * KB && data.length < SHORT_8K_BELOW) {
        data.skew_length = 8 * KB - data.length;
        data.skew_filler = disc_buffer[SHORT_8K_FILLER_IN_BUFFER];
    }
}

} // namespace

int disc_open(const char* path, int drive, bool canwrite) {
    disc_close(drive);
    if (canwrite) disc[drive] = puff_fopen(path, "rb+");
    disc_canwrite[drive] = disc[drive] != nullptr;
    if (!disc[drive]) disc[drive] = puff_fopen(path, "rb");
    if (!disc[drive]) return 1;

    DiscBlock block;
    if (disc_read(drive, 0, dsk_bytes(block)) != sizeof block || !is_disc(block)) {
        disc_close(drive);
        return 1;
    }
    disc_index_table[drive] = block;
    disc_path.assign(path);
    return 0;
}

int disc_close(int drive) {
    disc_track_reset(drive);
    const int result = disc[drive] ? puff_fclose(disc[drive]) : 0;
    if (result != 0 && disc_canwrite[drive]) write_back_failed(WRITE_BACK_DISC);
    disc[drive] = nullptr;
    disc_canwrite[drive] = failure_told[drive] = false;
    disc_change[drive] = true;
    return result;
}

int disc_unit_head(int drive, int head) {
    const bool second_side = disc_index_table[drive].sides > 1 && (head != 0) != disc_flip[drive];
    return second_side ? drive + DISC_DRIVES : drive;
}

void disc_track_reset(int drive) {
    disc_track_table[drive] = disc_track_table[drive + DISC_DRIVES] = {};
}

int disc_track_load(int drive, int cylinder) {
    disc_track_reset(drive);
    disc_track_table[drive].signature[0] = 1; // loaded, even if there is nothing to read
    const DiscBlock& index = disc_index_table[drive];
    if (!disc[drive] || cylinder < 0 || cylinder >= index.tracks) return 1;

    for (int side = 0; side < index.sides; ++side) {
        const int unit_head = drive + DISC_DRIVES * side;
        const int track = cylinder * index.sides + side;
        disc_track_offset[unit_head] = index.track_offset(track);
        disc_track_end[unit_head] = disc_track_offset[unit_head] + index.track_size(track);
        if (index.track_size(track) <= (index.extended() ? DSK_UNIT : 1)) continue;
        disc_read(drive, disc_track_offset[unit_head], dsk_bytes(disc_track_table[unit_head]));
        if (!index.extended()) disc_track_format_old2new(disc_track_table[unit_head]);
    }
    return 0;
}

void disc_track_update() {
    for (int drive = 0; drive < DISC_DRIVES; ++drive) disc_track_load(drive, disc_track[drive]);
}

bool disc_track_loaded(int drive) {
    return disc_track_table[drive].signature[0] != 0;
}

int disc_sector_size(int unit_head, int position) {
    return disc_track_table[unit_head].entries[position].stored_length.get();
}

SectorData disc_sector_seek(int unit_head, int position) {
    TrackBlock& track = disc_track_table[unit_head];
    const SectorEntry& entry = track.entries[position];
    const int nominal = entry.nominal_length();
    const int stored = std::min(entry.stored_length.get(), DISC_SECTOR_SIZE_MAX);

    SectorData data{sector_offset(unit_head, position), std::min(stored, nominal), stored};
    if (stored <= nominal) {
        add_skew(data, track, entry);
    } else if (entry.st2 & DISC_ST2_DATA_ERROR) {
        if (++disc_sector_weak >= stored / nominal) disc_sector_weak = 0;
        data.offset += disc_sector_weak * nominal;
        data.length_full = nominal;
    }
    return data;
}

// Reads and writes go round the stream's buffer: both drives may hold the same file, and a write that
// fails must be known at once.
std::size_t disc_read(int drive, i64 offset, ByteSpan target) {
    const ssize_t count = disc[drive] ? pread(fileno(disc[drive]), target.data(), target.size(), offset) : 0;
    const std::size_t length = std::max<ssize_t>(count, 0);
    std::ranges::fill(target.subspan(length), 0);
    return length;
}

bool disc_write(int drive, i64 offset, ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t count = pwrite(fileno(disc[drive]), bytes.data(), bytes.size(), offset);
        if (count <= 0) {
            // The program sees only a protected disc, and may not even look. Its retries are not told again.
            if (!std::exchange(failure_told[drive], true)) write_back_failed(WRITE_BACK_DISC);
            return false;
        }
        bytes = bytes.subspan(count);
        offset += count;
    }
    return true;
}

bool disc_sector_write(int unit_head, int position, ByteView bytes, bool deleted) {
    const int drive = unit_head % DISC_DRIVES;
    const SectorData data = disc_sector_seek(unit_head, position);
    // A standard image claims the full length even for a sector that its track has no room for.
    const i64 room = std::clamp<i64>(disc_track_end[unit_head] - data.offset, 0, data.length);
    if (!disc_write(drive, data.offset, bytes.first(std::min<std::size_t>(bytes.size(), room)))) return false;

    TrackBlock& track = disc_track_table[unit_head];
    u8& st2 = track.entries[position].st2;
    if (deleted == bool(st2 & DISC_ST2_CONTROL_MARK)) return true;
    st2 ^= DISC_ST2_CONTROL_MARK;
    return disc_write(drive, disc_track_offset[unit_head], dsk_bytes(track).first(track.stored_size()));
}
