// The interface's registers in both layouts, and the opening and making of images.
#include "machines/msx/disc.h"

#include <algorithm>

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "machines/msx/memory.h"
#include "machines/msx/optional_roms.h"

namespace {

// ---- The interface

constexpr unsigned ROM_ADDRESS = 0x4000, REGISTER_UNIT = 0x3000;
constexpr int SELECT_LINES = 2; // one for each drive

// By their offset in a page. Disc ROMs expect one of two layouts, so both are there.
enum Register {
    COMMAND = 0x3FF8, // reads the status
    TRACK = 0x3FF9,
    SECTOR = 0x3FFA,
    DATA = 0x3FFB,
    SIDE = 0x3FFC,
    DRIVE = 0x3FFD,
    REQUESTS = 0x3FFF,

    OTHER_COMMAND = 0x3FB8,
    OTHER_TRACK = 0x3FB9,
    OTHER_SECTOR = 0x3FBA,
    OTHER_DATA = 0x3FBB,
    OTHER_CONTROL = 0x3FBC, // reads the end of a command
};

constexpr u8 DRIVE_MOTOR = 0x80, DRIVE_ALWAYS_SET = 0x44;
constexpr u8 CONTROL_SIDE = 0x04, CONTROL_MOTOR = 0x08, CONTROL_DONE = 0x80;

// The free firmware, known by the name on its logo's page, cannot start a disc ROM.
bool firmware_takes_discs() {
    constexpr int LOGO_PAGE = 2 * SLOT_PAGE_SIZE;
    return !as_text(mem_rom).substr(LOGO_PAGE).starts_with("C-");
}

// The two low bits are a select line each. With neither or both, no drive turns.
void control_send(u8 value) {
    diskette_drive = (value - 1) & (DISKETTE_DRIVES - 1);
    diskette_side = value & CONTROL_SIDE ? 1 : 0;
    diskette_motor = value & CONTROL_MOTOR && diskette_drive < SELECT_LINES;
    diskette_status = diskette_cursor[diskette_drive] == 0 ? DISKETTE_TRACK_0 : 0;
}

// ---- Images

struct Geometry {
    int tracks, sides;

    constexpr int size() const { return tracks * sides * DISKETTE_TRACK_SIZE; }
};
constexpr Geometry LARGEST{80, 2};
constexpr Geometry GEOMETRIES[] = {{40, 1}, {80, 1}, LARGEST};

// The images of the uPD765 have the same extension.
bool is_dsk_format(ByteView image) {
    return as_text(image).starts_with("MV - CPC") || as_text(image).starts_with("EXTENDED");
}

// The file system of a new disc.
constexpr int BOOT_SECTORS = 1, FATS = 2, FAT_SECTORS = 3, CLUSTER_SECTORS = 2;
constexpr int DIRECTORY_ENTRIES = 112, DIRECTORY_ENTRY_SIZE = 32;
constexpr u8 MEDIA_720K = 0xF9, UNUSED_BYTE = 0xE5;

void write_boot_sector(FileWriter& file) {
    constexpr int SIZE_WRITTEN = 0x20;
    file.text("\xEB\xFE\x90"); // a PC loops here for ever
    file.text("DOUBLE80");
    file.le16(DISKETTE_SECTOR_SIZE);
    file.byte(CLUSTER_SECTORS);
    file.le16(BOOT_SECTORS);
    file.byte(FATS);
    file.le16(DIRECTORY_ENTRIES);
    file.le16(LARGEST.size() / DISKETTE_SECTOR_SIZE);
    file.byte(MEDIA_720K);
    file.le16(FAT_SECTORS);
    file.le16(DISKETTE_SECTORS);
    file.le16(LARGEST.sides);
    file.le16(0);          // hidden sectors
    file.text("\xD0\xC9"); // an MSX calls this, and returns: RET NC; RET
    file.fill(0, DISKETTE_SECTOR_SIZE - SIZE_WRITTEN);
}

void write_empty_fat(FileWriter& file) {
    constexpr std::array<u8, 3> RESERVED_ENTRIES{MEDIA_720K, 0xFF, 0xFF};
    file.write(RESERVED_ENTRIES);
    file.fill(0, FAT_SECTORS * DISKETTE_SECTOR_SIZE - RESERVED_ENTRIES.size());
}

} // namespace

void disc_map() {
    for (unsigned offset = 0; offset < disc_rom.size(); offset += SLOT_PAGE_SIZE) {
        const unsigned address = ROM_ADDRESS + offset;
        if (mmu_slot(address) != slots_dsk || disc_disabled || !firmware_takes_discs()) continue;
        mmu_show(address, ByteView(disc_rom).subspan(offset, SLOT_PAGE_SIZE));
        mmu_hook(address + REGISTER_UNIT, MMU_UNIT_SIZE, MMU_SLOW_READ | MMU_SLOW_WRITE);
    }
}

void disc_send(u16 address, u8 value) {
    switch (address % SLOT_PAGE_SIZE) {
    case COMMAND:
    case OTHER_COMMAND: return diskette_send_command(value);
    case TRACK:
    case OTHER_TRACK: return diskette_send_track(value);
    case SECTOR:
    case OTHER_SECTOR: return diskette_send_sector(value);
    case DATA:
    case OTHER_DATA: return diskette_send_data(value);
    case OTHER_CONTROL: return control_send(value);
    case SIDE: diskette_side = value & 1; return;
    case DRIVE:
        diskette_drive = value & 1;
        diskette_motor = value & DRIVE_MOTOR;
        return;
    }
}

u8 disc_recv(u16 address) {
    switch (address % SLOT_PAGE_SIZE) {
    case COMMAND:
    case OTHER_COMMAND: return diskette_recv_status();
    case TRACK:
    case OTHER_TRACK: return diskette_track;
    case SECTOR:
    case OTHER_SECTOR: return diskette_sector;
    case DATA:
    case OTHER_DATA: return diskette_recv_data();
    case OTHER_CONTROL: return diskette_length ? 0 : CONTROL_DONE;
    case SIDE: return diskette_side;
    case DRIVE: return DRIVE_ALWAYS_SET | diskette_drive | (diskette_motor ? DRIVE_MOTOR : 0);
    case REQUESTS: return diskette_recv_requests();
    default: return z80_peek(address);
    }
}

int disc_open(const char* path, int drive, bool canwrite) {
    disc_close(drive);
    diskette_release(path);
    std::optional<LoadedFile> file = puff_load(path, LARGEST.size());
    if (!file || is_dsk_format(file->bytes)) return 1;
    const Geometry* geometry = std::ranges::find(GEOMETRIES, file->size, &Geometry::size);
    if (geometry == std::end(GEOMETRIES)) return 1;

    diskette_insert(drive, std::move(file->bytes), geometry->tracks, geometry->sides, path, canwrite);
    disc_path.assign(path);
    return 0;
}

void disc_close(int drive) {
    diskette_eject(drive);
}

int disc_create(const char* path) {
    constexpr int DIRECTORY_SIZE = DIRECTORY_ENTRIES * DIRECTORY_ENTRY_SIZE;
    constexpr int DATA_START = (BOOT_SECTORS + FATS * FAT_SECTORS) * DISKETTE_SECTOR_SIZE + DIRECTORY_SIZE;
    diskette_release(path);
    FileWriter file = FileWriter::replacing(path);
    write_boot_sector(file);
    for (int fat = 0; fat < FATS; ++fat) write_empty_fat(file);
    file.fill(0, DIRECTORY_SIZE);
    file.fill(UNUSED_BYTE, LARGEST.size() - DATA_START);
    return file.close() ? 0 : 1;
}
