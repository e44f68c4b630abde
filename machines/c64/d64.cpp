// The images in memory and on file, and the making and reading of a sector's two blocks.
#include "machines/c64/d64.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/file.h"
#include "framework/helpers/write_back.h"
#include "machines/c64/disc_head.h"

namespace {

// The number of sectors before each track, and at the end of all of them.
constexpr auto disc_trackoffset = [] {
    std::array<int, DISC_TRACKS + 2> first{};
    for (int track = 1; track <= DISC_TRACKS; ++track)
        first[track + 1] = first[track] + disc_track_sectors(track);
    return first;
}();
constexpr int IMAGE_SIZE = disc_trackoffset.back() * DISC_SECTOR_SIZE;

std::array<Bytes, DISC_SLOTS> disc_ram;
std::array<FileWriter, DISC_SLOTS> disc; // stays open while the image may be written

ByteSpan sector_of(ByteSpan image, int track, int sector) {
    return image.subspan((disc_trackoffset[track] + sector) * DISC_SECTOR_SIZE, DISC_SECTOR_SIZE);
}

// ---- The directory track

constexpr int DIRECTORY_TRACK = 18, BAM_SECTOR = 0, DIRECTORY_SECTOR = 1;
constexpr int BAM_ENTRY_SIZE = 4; // a track's count of free sectors, and a bit for each that is free
constexpr int BAM_LABEL = 0x90, BAM_ID = 0xA2;

constexpr std::array<u8, BAM_ENTRY_SIZE> BAM_HEADER{DIRECTORY_TRACK, DIRECTORY_SECTOR, 'A', 0};
constexpr std::array<u8, 2> LAST_LINK{0, 0xFF}; // no sector follows, and this one is used to its end

// The name, the disc's ID and the format's, filled out with shifted spaces.
constexpr std::string_view BLANK_LABEL = "UNTITLED\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                         "0 \xA0"
                                         "2A\xA0\xA0\xA0\xA0";

void put_blank_bam(ByteSpan bam) {
    std::ranges::copy(BAM_HEADER, bam.begin());
    for (int track = 1; track <= DISC_TRACKS; ++track) {
        const int used = track == DIRECTORY_TRACK ? DIRECTORY_SECTOR + 1 : 0;
        const int free = disc_track_sectors(track) - used;
        const u32 map = ((1u << free) - 1) << used;
        mputiiii(bam, track * BAM_ENTRY_SIZE, map << 8 | free);
    }
    std::ranges::copy(BLANK_LABEL, bam.begin() + BAM_LABEL);
}

// ---- Blocks

// Its mark, a checksum of the next four, the sector, the track, the disc's ID and two bytes of filling.
using HeaderBlock = std::array<u8, 8>;
constexpr u8 HEADER_MARK = 0x08, HEADER_FILLING = 0x0F;
constexpr int HEADER_CHECKSUM = 1, HEADER_SECTOR = 2, HEADER_TRACK = 3;

// Its mark, the sector's bytes, their checksum and two zeros.
using DataBlock = std::array<u8, DISC_SECTOR_SIZE + 4>;
constexpr u8 DATA_MARK = 0x07;
constexpr int DATA_BYTES = 1, DATA_CHECKSUM = DATA_BYTES + DISC_SECTOR_SIZE;

static_assert(gcr_size(sizeof(HeaderBlock)) == DISC_HEADER_GCR_SIZE);
static_assert(gcr_size(sizeof(DataBlock)) == DISC_DATA_GCR_SIZE);

u8 checksum(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), u8(0), std::bit_xor<u8>());
}

u8 header_checksum(const HeaderBlock& header) {
    return checksum(ByteView(header).subspan(HEADER_SECTOR, 4));
}

// The sector under the head; empty if there is none.
ByteSpan disc_seek_sector(int slot) {
    const int track = disc_track[slot], sector = disc_sector[slot];
    if (!disc_loaded(slot) || !disc_motor[slot]) return {};
    if (track < 1 || track > DISC_TRACKS || sector >= disc_track_sectors(track)) return {};
    return sector_of(disc_ram[slot], track, sector);
}

// Of two copies in memory, the one written back last would undo the other's changes.
void release_file(const char* path) {
    for (int slot = 0; slot < DISC_SLOTS; ++slot)
        if (file_is_at(disc[slot].stream(), path)) disc_close(slot);
}

} // namespace

int disc_open(const char* path, int slot, bool canwrite) {
    disc_close(slot);
    release_file(path);
    std::optional<LoadedFile> file = puff_load(path, IMAGE_SIZE);
    if (!file || file->size != IMAGE_SIZE || file->bytes.size() != IMAGE_SIZE) return 1;

    disc_ram[slot] = std::move(file->bytes);
    if (canwrite) disc[slot] = FileWriter(path, "r+b");
    disc_canwrite[slot] = disc[slot].is_open();
    disc_path.assign(path);
    if (slot == DISC_HEAD_SLOT) disc_head_swap();
    return 0;
}

void disc_close(int slot) {
    if (!disc_loaded(slot)) return;
    if (disc_canwrite[slot] < 0) {
        disc[slot].write(disc_ram[slot]);
        if (!disc[slot].close()) write_back_failed(WRITE_BACK_DISC);
    }
    disc[slot] = {};
    disc_ram[slot] = Bytes();
    disc_canwrite[slot] = 0;
    if (slot == DISC_HEAD_SLOT) disc_head_swap();
}

void disc_closeall() {
    for (int slot = 0; slot < DISC_SLOTS; ++slot) disc_close(slot);
}

int disc_create(const char* path) {
    Bytes image(IMAGE_SIZE);
    put_blank_bam(sector_of(image, DIRECTORY_TRACK, BAM_SECTOR));
    std::ranges::copy(LAST_LINK, sector_of(image, DIRECTORY_TRACK, DIRECTORY_SECTOR).begin());
    release_file(path);
    FileWriter file = FileWriter::replacing(path);
    file.write(image);
    return file.close() ? 0 : 1;
}

bool disc_loaded(int slot) {
    return !disc_ram[slot].empty();
}

int disc_head_sector(int slot) {
    if (disc_seek_sector(slot).empty()) return -1;
    const ByteView id = sector_of(disc_ram[slot], DIRECTORY_TRACK, BAM_SECTOR).subspan(BAM_ID);
    HeaderBlock header{HEADER_MARK, 0,     disc_sector[slot], disc_track[slot],
                       id[0],       id[1], HEADER_FILLING,    HEADER_FILLING};
    header[HEADER_CHECKSUM] = header_checksum(header);
    return disc_byte2gcr(disc_gcr_buffer, header);
}

int disc_load_sector(int slot) {
    const ByteView sector = disc_seek_sector(slot);
    if (sector.empty()) return -1;
    DataBlock block{DATA_MARK};
    std::ranges::copy(sector, block.begin() + DATA_BYTES);
    block[DATA_CHECKSUM] = checksum(sector);
    return disc_byte2gcr(disc_gcr_buffer, block);
}

int disc_save_sector(int slot) {
    const ByteSpan sector = disc_seek_sector(slot);
    DataBlock block;
    if (!disc_canwrite[slot] || sector.empty()) return -1;
    if (disc_gcr2byte(block, disc_gcr_buffer) || block[0] != DATA_MARK) return -1;
    std::copy_n(block.begin() + DATA_BYTES, sector.size(), sector.begin());
    disc_canwrite[slot] = -1;
    return 0;
}

bool disc_find_sector(int slot) {
    HeaderBlock header;
    if (disc_gcr2byte(header, ByteView(disc_gcr_buffer).first(DISC_HEADER_GCR_SIZE))) return false;
    if (header[0] != HEADER_MARK || header[HEADER_CHECKSUM] != header_checksum(header)) return false;
    if (header[HEADER_TRACK] != disc_track[slot]) return false;
    disc_sector[slot] = header[HEADER_SECTOR];
    return true;
}
