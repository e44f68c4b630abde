// Making tracks: the blank disc, and formatting one track of an image, which moves all that follow it.

#include <string_view>
#include <tuple>

#include <unistd.h>

#include "devices/fdc765/dsk_image.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"

namespace {

constexpr int CYLINDERS_MAX = 84;        // as far as a drive's head goes
constexpr int TRACK_DATA_MAX = 49 * 128; // bytes that one turn of the disc holds
constexpr int ID_SIZE_CODE_MAX = 5;      // the largest sector that fits in them

// The CPC's data format, interleaved 2:1.
constexpr std::array<u8, 9> DISC_NEW_SECTOR_IDS{0xC1, 0xC6, 0xC2, 0xC7, 0xC3, 0xC8, 0xC4, 0xC9, 0xC5};
constexpr u8 NEW_CYLINDERS = 40, NEW_SIZE_CODE = 2, NEW_GAP = 0x52, NEW_FILLER = 0xE5;

// The track as it is stored, or nothing when it does not fit on a disc and is left unformatted.
Bytes build_track(int cylinder, int side, const TrackFormat& format) {
    if (format.sectors > TrackBlock::SHORT_SECTORS_MAX || format.size_code > DSK_SIZE_CODE_MAX) return {};
    TrackBlock block{};
    std::ranges::copy(std::string_view("Track-Info\r\n"), block.signature.begin());
    block.cylinder = u8(cylinder);
    block.side = u8(side);
    block.size_code = format.size_code;
    block.sectors = format.sectors;
    block.gap = format.gap;
    block.filler = format.filler;

    ByteReader ids(format.ids);
    int data_size = 0;
    for (SectorEntry& entry : std::span(block.entries).first(block.sectors)) {
        ids.read(dsk_bytes(entry.id));
        if (entry.id.size_code > ID_SIZE_CODE_MAX) return {};
        entry.stored_length.set(entry.nominal_length());
        data_size += entry.nominal_length();
    }
    if (data_size > TRACK_DATA_MAX) return {};

    const int data_units = (data_size + DSK_UNIT - 1) / DSK_UNIT;
    Bytes track((1 + data_units) * DSK_UNIT, format.filler);
    std::ranges::copy(dsk_bytes(block).first(DSK_UNIT), track.begin());
    return track;
}

bool can_extend(const DiscBlock& index) {
    return index.standard_size.low == 0 && index.track_count() <= std::ssize(index.extended_sizes);
}

// Turns a standard image in memory into an extended one. No byte of it has to move.
void extend(DiscBlock& index, ByteSpan image) {
    for (int track = 0; track < index.track_count(); ++track) {
        index.extended_sizes[track] = index.standard_size.high;
        const std::size_t offset = std::min<std::size_t>(index.track_offset(track), image.size());
        const ByteSpan rest = image.subspan(offset);
        const ByteSpan stored = rest.first(
            std::min<std::size_t>({rest.size(), sizeof(TrackBlock), std::size_t(index.track_size(track))}));
        TrackBlock block{};
        std::ranges::copy(stored, dsk_bytes(block).begin());
        disc_track_format_old2new(block);
        std::ranges::copy(dsk_bytes(block).first(stored.size()), stored.begin());
    }
    index.sign();
    index.standard_size.set(0);
}

// Makes the file equal to `image`, from which it differs in the header and from `first_change` on.
bool rewrite(int drive, ByteView image, std::size_t first_change) {
    const int descriptor = fileno(disc[drive]);
    const i64 old_size = file_size(disc[drive]);
    if (old_size < 0) return false;

    // What the file grows by goes first: if there is no room for it, no track has been touched yet.
    const std::size_t kept = std::min<std::size_t>(old_size, image.size());
    if (!disc_write(drive, kept, image.subspan(kept))) {
        std::ignore = ftruncate(descriptor, old_size);
        return false;
    }
    first_change = std::min(first_change, kept);
    return disc_write(drive, first_change, image.first(kept).subspan(first_change)) &&
           disc_write(drive, 0, image.first(sizeof(DiscBlock))) && ftruncate(descriptor, image.size()) == 0;
}

} // namespace

int disc_create(const char* path) {
    DiscBlock index{};
    index.sign();
    index.tracks = NEW_CYLINDERS;
    index.sides = 1;

    Bytes tracks;
    for (u8 cylinder = 0; cylinder < NEW_CYLINDERS; ++cylinder) {
        Bytes ids;
        for (const u8 record : DISC_NEW_SECTOR_IDS)
            ids.insert(ids.end(), {cylinder, 0, record, NEW_SIZE_CODE});
        const Bytes track =
            build_track(cylinder, 0, {NEW_SIZE_CODE, DISC_NEW_SECTOR_IDS.size(), NEW_GAP, NEW_FILLER, ids});
        index.extended_sizes[cylinder] = u8(track.size() / DSK_UNIT);
        tracks.insert(tracks.end(), track.begin(), track.end());
    }

    for (int drive = 0; drive < DISC_DRIVES; ++drive)
        if (file_is_at(disc[drive], path)) disc_close(drive);
    FileWriter file = FileWriter::replacing(path);
    file.write(dsk_bytes(index));
    file.write(tracks);
    return file.close() ? 0 : 1;
}

bool disc_track_format(int unit_head, const TrackFormat& format) {
    const int drive = unit_head % DISC_DRIVES, side = unit_head / DISC_DRIVES;
    const int cylinder = disc_track[drive];
    DiscBlock index = disc_index_table[drive];
    if (!disc_canwrite[drive] || cylinder >= CYLINDERS_MAX || side >= index.sides) return false;
    const bool standard = !index.extended();
    if (standard && !can_extend(index)) return false;

    Bytes image(index.track_offset(index.track_count()));
    const std::size_t present = disc_read(drive, 0, image);
    if (standard) extend(index, std::span(image).first(present));
    // The table may hold anything after its last track.
    for (int track = index.track_count(); track < std::ssize(index.extended_sizes); ++track)
        index.extended_sizes[track] = 0;

    const int track = cylinder * index.sides + side;
    const std::size_t start = index.track_offset(track), end = start + index.track_size(track);
    const Bytes formatted = build_track(cylinder, side, format);
    image.resize(std::max(present, end)); // a file that was cut short grows no further than it must
    const auto gap = image.erase(image.begin() + start, image.begin() + end);
    image.insert(gap, formatted.begin(), formatted.end());
    index.extended_sizes[track] = u8(formatted.size() / DSK_UNIT);
    if (!formatted.empty()) index.tracks = u8(std::max<int>(index.tracks, cylinder + 1));
    std::ranges::copy(dsk_bytes(index), image.begin());

    const bool written = rewrite(drive, image, standard ? sizeof(DiscBlock) : start);
    // Another drive that holds the same file must learn where its tracks have moved to.
    for (int holder = 0; holder < DISC_DRIVES; ++holder) {
        if (!file_is_same(disc[holder], disc[drive])) continue;
        if (written) disc_index_table[holder] = index;
        disc_track_load(holder, disc_track[holder]);
    }
    return written;
}
