// TRD and SCL images, and the paging of the TR-DOS firmware.
#include "machines/zx/trdos.h"

#include <algorithm>
#include <optional>

#include "cpu/z80/machine_zx.h"
#include "devices/wd1793/wd1793.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "machines/common/firmware.h"
#include "machines/zx/memory.h"

namespace {

// As far as a drive's head can reach: 86 cylinders on both sides.
constexpr int LARGEST_IMAGE = 86 * 2 * DISKETTE_TRACK_SIZE;

// Sectors are counted through the whole disc, and track 0 holds no files.
constexpr int BLANK_SECTORS = 80 * 2 * DISKETTE_SECTORS;
constexpr int FIRST_FILE_SECTOR = DISKETTE_SECTORS;

// The fields of the system sector, by their offset in the image.
constexpr int SYSTEM_FIRST_FREE = 0x8E1;
constexpr int SYSTEM_DISC_TYPE = 0x8E3;
constexpr int SYSTEM_FILES = 0x8E4;
constexpr int SYSTEM_FREE_SECTORS = 0x8E5;
constexpr int SYSTEM_IDENTITY = 0x8E7;
constexpr int SYSTEM_SPACES = 0x8EA, SYSTEM_SPACES_SIZE = 9;
constexpr int SYSTEM_LABEL = 0x8F5;

constexpr u8 TRDOS_IDENTITY = 0x10;
constexpr u8 DISC_TYPE_BLANK = 0x16, DISC_TYPE_40_TRACKS = 0x01, DISC_TYPE_ONE_SIDE = 0x08;

// The last fields of a catalogue entry. An SCL file leaves out the position.
constexpr int ENTRY_SECTORS = 13, ENTRY_POSITION = 14;

// An SCL file's signature, which is also the label of the discs that we lay out.
constexpr std::string_view SINCLAIR = "SINCLAIR";

// Where a DSK image states its one or two sides. In a catalogue this is a letter of a name.
constexpr int DSK_SIDES = 0x31;

void put_position(ByteSpan image, int offset, int sector) {
    image[offset] = u8(sector % DISKETTE_SECTORS);
    image[offset + 1] = u8(sector / DISKETTE_SECTORS);
}

void put_system_sector(ByteSpan image, int files, int first_free) {
    put_position(image, SYSTEM_FIRST_FREE, first_free);
    image[SYSTEM_DISC_TYPE] = DISC_TYPE_BLANK;
    image[SYSTEM_FILES] = u8(files);
    mputii(image, SYSTEM_FREE_SECTORS, BLANK_SECTORS - first_free);
    image[SYSTEM_IDENTITY] = TRDOS_IDENTITY;
    std::ranges::fill(image.subspan(SYSTEM_SPACES, SYSTEM_SPACES_SIZE), ' ');
    std::ranges::copy(SINCLAIR, image.begin() + SYSTEM_LABEL);
}

// The disc that holds an SCL file's files one after another; empty if the file ends within its list.
Bytes lay_out_scl(ByteReader& scl, int files) {
    Bytes image(DISKETTE_TRACK_SIZE);
    int sector = FIRST_FILE_SECTOR;
    for (int i = 0; i < files; ++i) {
        const ByteSpan entry = ByteSpan(image).subspan(i * TRDOS_ENTRY_SIZE, TRDOS_ENTRY_SIZE);
        scl.read(entry.first(ENTRY_POSITION));
        put_position(entry, ENTRY_POSITION, sector);
        sector += entry[ENTRY_SECTORS];
    }
    if (!scl.ok()) return {};
    put_system_sector(image, files, sector);
    const ByteView data = scl.rest();
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

bool is_trd(ByteView image) {
    return std::ssize(image) >= DISKETTE_TRACK_SIZE && std::ssize(image) <= LARGEST_IMAGE &&
           image[SYSTEM_IDENTITY] == TRDOS_IDENTITY && image[DSK_SIDES] != 1 && image[DSK_SIDES] != 2;
}

} // namespace

int trdos_load(const char* name) {
    if (rom_load(name, trdos_rom) == RomFile::FITS) return 0;
    trdos_rom[0] = 0;
    return 1;
}

int trdos_open(const char* path, int drive, bool canwrite) {
    trdos_close(drive);
    diskette_release(path);
    std::optional<LoadedFile> file = puff_load(path, LARGEST_IMAGE);
    if (!file || file->size > LARGEST_IMAGE) return 1;

    ByteReader scl(file->bytes);
    const bool has_signature = scl.accept(SINCLAIR);
    const int files = scl.byte();
    const bool is_scl = has_signature && files <= TRDOS_ENTRIES;
    Bytes image = is_scl ? lay_out_scl(scl, files) : std::move(file->bytes);
    if (!is_trd(image)) return 1;

    const int tracks = image[SYSTEM_DISC_TYPE] & DISC_TYPE_40_TRACKS ? 40 : 80;
    const int sides = image[SYSTEM_DISC_TYPE] & DISC_TYPE_ONE_SIDE ? 1 : 2;
    diskette_insert(drive, std::move(image), tracks, sides, path, canwrite && !is_scl);
    trdos_path.assign(path);
    return 0;
}

void trdos_close(int drive) {
    diskette_eject(drive);
}

int trdos_create(const char* path) {
    Bytes image(BLANK_SECTORS * DISKETTE_SECTOR_SIZE);
    put_system_sector(image, 0, FIRST_FILE_SECTOR);
    diskette_release(path);
    FileWriter file = FileWriter::replacing(path);
    file.write(image);
    return file.close() ? 0 : 1;
}

// The interface answers only from the 48K BASIC ROM, whose character set lies at its entry points.
void z80_trdos_enter() {
    if (disc_disabled || trdos_mapped || type_id == TYPE_PLUS3 || !(ula_v2 & PAGING_ROM_LOW)) return;
    trdos_mapped = true;
    mmu_update();
}

void z80_trdos_leave() {
    trdos_mapped = false;
    mmu_update();
}
