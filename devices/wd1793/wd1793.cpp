// The WD1793's commands and registers, and the images in its drives.
#include "devices/wd1793/wd1793.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "framework/helpers/file.h"
#include "framework/helpers/write_back.h"

namespace {

// The high nibble of a command byte. The three that step have a second code, one higher.
enum Command {
    RESTORE = 0x0,
    SEEK = 0x1,
    STEP = 0x2,
    STEP_IN = 0x4,
    STEP_OUT = 0x6,
    READ_SECTOR = 0x8,
    READ_SECTORS = 0x9,
    WRITE_SECTOR = 0xA,
    WRITE_SECTORS = 0xB,
    READ_ADDRESS = 0xC,
    FORCE_INTERRUPT = 0xD,
    READ_TRACK = 0xE,
    WRITE_TRACK = 0xF,
};
constexpr int COMMAND_CODE_SHIFT = 4;
constexpr u8 COMMAND_LOADS_HEAD = 0x08;
constexpr u8 COMMAND_STEPS_OUT = 0x20;

constexpr int LAST_TRACK = 99; // that the track register counts to

// A drive's head goes no further in than its end stop, a little past the last track of its discs.
constexpr u8 SHORT_DRIVE_TRACKS = 40, LONG_DRIVE_TRACKS = 80;
constexpr int SHORT_DRIVE_END = 41, LONG_DRIVE_END = 83;
constexpr u8 KIND_UNDECIDED = 0;
// An 80-track drive's tracks lie twice as close together as a 40-track disc's.
constexpr int POSITIONS_PER_WIDE_TRACK = 2;
constexpr int INWARDS = 1, OUTWARDS = -1;
constexpr int FITTED_DRIVES = 2;
constexpr int NO_TARGET = -1;
constexpr int ID_FIELD_SIZE = 6; // track, side, sector, size code and two bytes of check
constexpr u8 NO_DATA = 0xFF;     // what the data register reads with no transfer under way

// A formatting program's bytes have reached the first sector's data field by this offset.
constexpr int FORMAT_FILLER_OFFSET = 192;
constexpr u8 ID_ADDRESS_MARK = 0xFE; // in a formatting program's bytes, what the track's first id follows

// A double-density disc passes this many bytes a second under the head.
constexpr int BYTES_PER_SECOND = 31250;
// For each byte that a write needs, the controller waits three byte times. The first byte of a sector
// may also take the gap behind the sector's id.
constexpr int BYTES_OF_PATIENCE = 3, GAP_AFTER_ID = 22;

std::array<FileWriter, DISKETTE_DRIVES> image_files; // open for the images that may be written back

// The tracks of each drive's kind, 40 or 80; undecided until a disc has been put in since the reset.
std::array<u8, DISKETTE_DRIVES> drive_tracks{};

// The track numbers that formatting has written in the ids, by drive and by track of the image, until the
// disc is changed. Where nothing has been formatted, an id tells its cylinder.
constexpr int IMAGE_TRACKS = (LAST_TRACK + 1) * 2;
std::array<std::array<std::optional<u8>, IMAGE_TRACKS>, DISKETTE_DRIVES> formatted_ids{};

// The transfer's bytes. Between transfers the first is the data register.
std::array<u8, DISKETTE_SECTOR_SIZE> diskette_buffer{};
int diskette_offset = 0;
bool formatting = false;
bool stepping_out = false;

int write_patience = 0; // the processor's time left for the next byte of a write
bool byte_came = false; // since the processor's time last passed

Command decode(u8 command) {
    const int code = command >> COMMAND_CODE_SHIFT;
    return Command(code >= STEP && code < READ_SECTOR ? code & ~1 : code);
}

int selected_drive() {
    return diskette_drive % DISKETTE_DRIVES;
}

// The kind of drive that the disc is made for: a disc of 40 tracks or fewer is a 40-track drive's.
u8 disc_kind(int drive) {
    return diskette_tracks[drive] <= SHORT_DRIVE_TRACKS ? SHORT_DRIVE_TRACKS : LONG_DRIVE_TRACKS;
}

// The disc in the drive decides what kind of drive it is; an empty drive leaves that to the next disc.
void decide_kind(int drive) {
    drive_tracks[drive] = diskette_present(drive) ? disc_kind(drive) : KIND_UNDECIDED;
}

// A drive that no disc has decided yet goes as far as an 80-track one. So does a 40-track drive given an
// 80-track disc: a real one would not reach that disc's tracks past its own 40, but the discs that are
// read that way would then be lost.
int end_stop(int drive) {
    const bool long_disc = diskette_present(drive) && disc_kind(drive) == LONG_DRIVE_TRACKS;
    return drive_tracks[drive] == SHORT_DRIVE_TRACKS && !long_disc ? SHORT_DRIVE_END : LONG_DRIVE_END;
}

// The disc's cylinder under the head. In an 80-track drive each track of a 40-track disc lies under two
// neighbouring head positions.
int cylinder(int drive) {
    const bool wide_tracks =
        drive_tracks[drive] == LONG_DRIVE_TRACKS && disc_kind(drive) == SHORT_DRIVE_TRACKS;
    return wide_tracks ? diskette_cursor[drive] / POSITIONS_PER_WIDE_TRACK : diskette_cursor[drive];
}

// The track of the image under the head: the selected side of its cylinder, where a one-sided disc has
// its one surface whatever the side.
int image_track() {
    const int drive = selected_drive();
    const int side = diskette_sides[drive] > 1 ? diskette_side & 1 : 0;
    return cylinder(drive) * diskette_sides[drive] + side;
}

int track_offset() {
    return image_track() * DISKETTE_TRACK_SIZE;
}

int sector_offset() {
    return track_offset() + (diskette_sector - 1) * DISKETTE_SECTOR_SIZE;
}

// The track number in the ids under the head: the one that formatting wrote there, else the cylinder's.
u8 id_track() {
    const int drive = selected_drive();
    return formatted_ids[drive][image_track()].value_or(cylinder(drive));
}

// One step of a command that moves the head. The chip counts it in the track register and gives the
// drive a step pulse, which the end stop may leave without effect; but when it should step out while
// the drive tells that the head is at track 0, it takes the register to 0 instead and steps no more.
bool step(int direction) {
    const int drive = selected_drive();
    u8& head = diskette_cursor[drive];
    if (direction == OUTWARDS && head == 0) {
        diskette_track = 0;
        return false;
    }
    diskette_track = u8(std::clamp(diskette_track + direction, 0, LAST_TRACK));
    head = u8(std::clamp(head + direction, 0, end_stop(drive)));
    return true;
}

// The drive's track 0 sensor, which the chip shows after a command that moves the head.
u8 head_status() {
    return diskette_cursor[selected_drive()] == 0 ? DISKETTE_TRACK_0 : 0;
}

void start_transfer(int length) {
    diskette_offset = 0;
    diskette_length = length;
}

void await_byte(int byte_times) {
    write_patience = int(i64(TICKS_PER_SECOND) * byte_times / BYTES_PER_SECOND);
    byte_came = true;
}

// The next sector's id passes under the head. The sector register stands for where the disc has turned to.
void read_address() {
    diskette_sector = diskette_sector % DISKETTE_SECTORS + 1;
    const std::array<u8, ID_FIELD_SIZE> id{id_track(), u8(diskette_side & 1), diskette_sector};
    std::ranges::copy(id, diskette_buffer.begin());
    start_transfer(id.size());
}

// A sector command finds its sector only among ids that carry the track register's number.
bool sector_found() {
    return diskette_track == id_track() && diskette_sector >= 1 && diskette_sector <= DISKETTE_SECTORS;
}

// Starts a command that reads or writes, and returns its status.
u8 access_disc(Command command) {
    const int drive = selected_drive();
    if (!diskette_motor || !diskette_present(drive)) return DISKETTE_NOT_READY;
    const bool writes = command == WRITE_SECTOR || command == WRITE_SECTORS || command == WRITE_TRACK;
    if (writes && !diskette_canwrite[drive] && !(disc_filemode & DISC_FILEMODE_LENIENT))
        return DISKETTE_PROTECTED;
    if (cylinder(drive) >= diskette_tracks[drive]) return DISKETTE_NOT_FOUND; // past the disc's tracks
    formatting = command == WRITE_TRACK;

    switch (command) {
    case READ_SECTOR:
        if (!sector_found()) return DISKETTE_NOT_FOUND;
        std::copy_n(&diskette_mem[drive][sector_offset()], DISKETTE_SECTOR_SIZE, diskette_buffer.begin());
        start_transfer(DISKETTE_SECTOR_SIZE);
        return 0;
    case WRITE_SECTOR:
    case WRITE_TRACK:
        if (!formatting && !sector_found()) return DISKETTE_NOT_FOUND;
        diskette_target = formatting ? track_offset() : sector_offset();
        start_transfer(DISKETTE_SECTOR_SIZE);
        await_byte(formatting ? BYTES_OF_PATIENCE : GAP_AFTER_ID);
        return 0;
    case READ_ADDRESS: read_address(); return 0;
    default: return DISKETTE_NOT_FOUND;
    }
}

// The track number in the first id of a formatting program's bytes.
std::optional<u8> formatted_id() {
    const auto mark = std::find(diskette_buffer.begin(), diskette_buffer.end() - 1, ID_ADDRESS_MARK);
    if (mark == diskette_buffer.end() - 1) return std::nullopt;
    return mark[1];
}

void finish_write() {
    const int drive = selected_drive();
    Bytes& image = diskette_mem[drive];
    const int length = formatting ? DISKETTE_TRACK_SIZE : DISKETTE_SECTOR_SIZE;
    // The drive or its disc may have been changed since the command was given.
    if (!diskette_canwrite[drive] || diskette_target + length > std::ssize(image)) return;
    if (formatting) {
        std::fill_n(&image[diskette_target], length, diskette_buffer[FORMAT_FILLER_OFFSET]);
        formatted_ids[drive][diskette_target / DISKETTE_TRACK_SIZE] = formatted_id();
    } else {
        std::ranges::copy(diskette_buffer, &image[diskette_target]);
    }
    diskette_size[drive] = -std::abs(diskette_size[drive]);
}

void take_byte(u8 value) {
    diskette_buffer[diskette_offset++] = value;
    if (--diskette_length == 0 && diskette_target != NO_TARGET) finish_write();
}

} // namespace

void diskette_insert(int drive, Bytes image, int tracks, int sides, const char* path, bool canwrite) {
    diskette_eject(drive);
    diskette_tracks[drive] = u8(tracks);
    diskette_sides[drive] = u8(sides);
    diskette_size[drive] = tracks * sides * DISKETTE_TRACK_SIZE;
    diskette_mem[drive] = std::move(image);
    diskette_mem[drive].resize(diskette_size[drive]);
    if (drive_tracks[drive] == KIND_UNDECIDED) decide_kind(drive);
    diskette_cursor[drive] = u8(std::min(int(diskette_cursor[drive]), end_stop(drive)));
    if (canwrite) image_files[drive] = FileWriter(path, "r+b");
    diskette_canwrite[drive] = image_files[drive].is_open();
}

void diskette_eject(int drive) {
    FileWriter file = std::move(image_files[drive]);
    if (diskette_size[drive] < 0) {
        file.write(diskette_mem[drive]);
        if (!file.close()) write_back_failed(WRITE_BACK_DISC);
    }
    diskette_mem[drive] = Bytes();
    diskette_size[drive] = 0;
    diskette_canwrite[drive] = false;
    formatted_ids[drive] = {};
    // Where each disc finds a drive of its own kind, an empty drive is as one after a reset.
    if (DISKETTE_DRIVE_FITS_EACH_DISC) drive_tracks[drive] = KIND_UNDECIDED;
}

void diskette_release(const char* path) {
    for (int drive = 0; drive < DISKETTE_DRIVES; ++drive)
        if (file_is_at(image_files[drive].stream(), path)) diskette_eject(drive);
}

void diskette_reset() {
    diskette_command = diskette_track = diskette_sector = diskette_drive = diskette_side = 0;
    diskette_motor = stepping_out = false;
    diskette_status = DISKETTE_TRACK_0;
    diskette_length = 0;
    diskette_target = NO_TARGET;
    diskette_cursor = {};
    for (int drive = 0; drive < DISKETTE_DRIVES; ++drive) decide_kind(drive);
}

void diskette_send_command(u8 value) {
    const Command command = decode(value);
    diskette_command = value;
    if (command != STEP) stepping_out = value & COMMAND_STEPS_OUT;
    if (diskette_length && command != FORCE_INTERRUPT) return;

    diskette_target = NO_TARGET;
    switch (command) {
    case RESTORE:
        while (step(OUTWARDS)) {
        }
        diskette_status = head_status();
        if (selected_drive() >= FITTED_DRIVES) diskette_status |= DISKETTE_BUSY;
        break;
    case SEEK: {
        const int target = std::min<int>(diskette_buffer[0], LAST_TRACK);
        while (diskette_track != target && step(target > diskette_track ? INWARDS : OUTWARDS)) {
        }
        diskette_status = head_status();
        if (diskette_tracks[selected_drive()] < target) diskette_status |= DISKETTE_NOT_FOUND;
        break;
    }
    case STEP:
    case STEP_IN:
    case STEP_OUT:
        step(stepping_out ? OUTWARDS : INWARDS);
        diskette_status = head_status();
        break;
    case FORCE_INTERRUPT:
        diskette_length = 0;
        diskette_status = 0;
        break;
    default: diskette_status = access_disc(command);
    }
}

void diskette_send_track(u8 track) {
    if (!diskette_length) diskette_track = std::min<u8>(track, LAST_TRACK);
}

void diskette_send_sector(u8 sector) {
    if (!diskette_length) diskette_sector = sector;
}

void diskette_send_data(u8 value) {
    if (!diskette_length) {
        diskette_buffer[0] = value;
        return;
    }
    await_byte(BYTES_OF_PATIENCE);
    take_byte(value);
}

u8 diskette_recv_status() {
    // After loading the head, the firmware waits for an index pulse to see that a disc turns.
    if (decode(diskette_command) == RESTORE && diskette_command & COMMAND_LOADS_HEAD &&
        diskette_present(selected_drive())) {
        diskette_command = 0;
        return DISKETTE_DATA_REQUEST;
    }
    return diskette_length ? DISKETTE_DATA_REQUEST : diskette_status;
}

u8 diskette_recv_data() {
    if (!diskette_length) return NO_DATA;
    --diskette_length;
    return diskette_buffer[diskette_offset++];
}

void diskette_write_wait(int ticks) {
    // Time passes in spans, and all of a span in which a byte came may have come after it.
    if (std::exchange(byte_came, false)) return;
    write_patience -= ticks;
    if (write_patience > 0) return;
    // Nothing is written without a first byte; once the write has begun, the bytes missed are zeros.
    if (diskette_offset == 0) diskette_length = 0;
    while (diskette_length) take_byte(0);
    diskette_status = DISKETTE_LOST_DATA;
}
