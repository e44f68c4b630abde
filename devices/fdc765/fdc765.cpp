// The uPD765's commands, each a passage through its parameter, execution and result phases.
#include "devices/fdc765/fdc765.h"

#include <bit>
#include <utility>

#include "parameters.h"

namespace {

enum Command {
    READ_TRACK = 2,
    SPECIFY = 3,
    SENSE_DRIVE_STATUS = 4,
    WRITE_DATA = 5,
    READ_DATA = 6,
    RECALIBRATE = 7,
    SENSE_INTERRUPT_STATUS = 8,
    WRITE_DELETED_DATA = 9,
    READ_ID = 10,
    READ_DELETED_DATA = 12,
    FORMAT_TRACK = 13,
    SEEK = 15,
    SCAN_EQUAL = 17,
    SCAN_LOW_OR_EQUAL = 25,
    SCAN_HIGH_OR_EQUAL = 29,
    COMMAND_CODES = 32,
};
constexpr u8 COMMAND_SKIPS = 0x20; // passes over sectors with the other data mark
constexpr u8 COMMAND_MFM = 0x40;

// Bytes in each command, the first included.
constexpr auto COMMAND_LENGTHS = [] {
    std::array<u8, COMMAND_CODES> lengths;
    lengths.fill(1);
    lengths[SENSE_DRIVE_STATUS] = lengths[RECALIBRATE] = lengths[READ_ID] = 2;
    lengths[SPECIFY] = lengths[SEEK] = 3;
    lengths[FORMAT_TRACK] = 6;
    for (const Command command : {READ_TRACK, WRITE_DATA, READ_DATA, WRITE_DELETED_DATA, READ_DELETED_DATA,
                                  SCAN_EQUAL, SCAN_LOW_OR_EQUAL, SCAN_HIGH_OR_EQUAL})
        lengths[command] = 9;
    return lengths;
}();

// The parameters that SEEK and FORMAT TRACK have in place of a sector's id.
enum { SEEK_CYLINDER = 2, FORMAT_SIZE_CODE = 2, FORMAT_SECTORS, FORMAT_GAP, FORMAT_FILLER };
constexpr int FORMAT_IDS_MAX = 56;

constexpr u8 UNIT_DRIVE = 0x01, UNIT_HEAD = 0x04, UNIT_BITS = 0x07;

constexpr u8 MAIN_BUSY = 0x10, MAIN_EXECUTING = 0x20, MAIN_TO_PROCESSOR = 0x40, MAIN_REQUEST = 0x80;
constexpr u8 ST0_NOT_READY = 0x08, ST0_SEEK_END = 0x20;
constexpr u8 ST0_ABNORMAL = 0x40, ST0_INVALID = 0x80, ST0_READY_CHANGED = 0xC0;
constexpr u8 ST3_TWO_SIDED = 0x08, ST3_TRACK_0 = 0x10, ST3_READY = 0x20, ST3_PROTECTED = 0x40;

// What a sector's entry may contribute to the result, and which bits of it stop a transfer.
constexpr u8 ST1_STORED = DISC_ST1_DATA_ERROR | DISC_ST1_NO_DATA | DISC_ST1_MISSING_MARK;
constexpr u8 ST2_STORED = DISC_ST2_CONTROL_MARK | DISC_ST2_DATA_ERROR | DISC_ST2_MISSING_MARK;
constexpr u8 STOPPING_ERRORS = 0x3F;

// The controller counts time in microseconds.
constexpr int CONTROLLER_TICKS_PER_FRAME = 19968;
constexpr int BYTE_TIME = 128, FIRST_BYTE_TIME = 256;

// The id that marks a protected track when it comes second.
constexpr u8 MARKER_CYLINDER = 1, MARKER_HEAD = 4;
// The first record of the system format, and the first two of the data format in their interleaved order.
constexpr u8 SYSTEM_FIRST_RECORD = 0x41, DATA_FIRST_RECORD = 0xC1, DATA_SECOND_RECORD = 0xC6;
// Both sector numbers of the impossible sector that waits for the index hole.
constexpr u8 INDEX_WAIT_RECORDS = 0xFF;
constexpr u8 NO_DATA = 0xFF; // what the data register gives, and what a missed byte becomes

enum { ST0, ST1, ST2, RESULT_ID, RESULT_LENGTH = RESULT_ID + sizeof(SectorId) };
std::array<u8, RESULT_LENGTH> disc_result{};

int disc_offset = 0, disc_length = 0; // within the present phase's bytes
int disc_trueunit = 0;                // the command's drive
int disc_trueunithead = 0;            // and its track in disc_track_table

// What SENSE INTERRUPT STATUS has yet to report, a bit for each drive.
u8 seek_ends = 0, ready_changes = 0;

int disc_delay = 0;        // reads of the main status register before it shows the next request
int disc_timer = 0;        // time left for the processor to move the present byte
int timer_fraction = 0;    // of a microsecond, in units of 1 / TICKS_PER_FRAME
bool disc_overrun = false; // a byte of the present block was lost

// The disc's rotation, as far as programs can tell.
int disc_sector_last = -1;     // the sector that has just passed the head
int disc_sector_timer = 0;     // how long it took to come round
bool disc_sector_slow = false; // the head has moved, which takes as long as a sector

Command command() {
    return Command(disc_parmtr[DISC_COMMAND] % COMMAND_CODES);
}

bool is_scan() {
    return command() == SCAN_EQUAL || command() == SCAN_LOW_OR_EQUAL || command() == SCAN_HIGH_OR_EQUAL;
}

u8 head_and_unit() {
    return disc_parmtr[DISC_UNIT] & UNIT_BITS;
}

SectorId parameter_id() {
    return {disc_parmtr[DISC_C], disc_parmtr[DISC_H], disc_parmtr[DISC_R], disc_parmtr[DISC_N]};
}

TrackBlock& track() {
    return disc_track_table[disc_trueunithead];
}

bool is_ready(int drive) {
    return disc_motor && disc[drive];
}

bool takes_writes(int drive) {
    return disc_canwrite[drive] || disc_filemode & DISC_FILEMODE_LENIENT;
}

// ---- Phases

void start_phase(DiscPhase phase, int length) {
    disc_phase = phase;
    disc_offset = 0;
    disc_length = length;
}

void start_block(DiscPhase phase, int length, int first_byte_time = FIRST_BYTE_TIME) {
    start_phase(phase, length);
    disc_delay = 1;
    disc_timer = first_byte_time;
    disc_overrun = false;
}

void answer(std::initializer_list<u8> bytes) {
    std::ranges::copy(bytes, disc_result.begin());
    start_phase(DISC_PHASE_RESULT, int(bytes.size()));
}

void end_command(SectorId id = parameter_id()) {
    std::ranges::copy(dsk_bytes(id), &disc_result[RESULT_ID]);
    start_phase(DISC_PHASE_RESULT, RESULT_LENGTH);
}

void fail(u8 st1) {
    disc_result[ST0] |= ST0_ABNORMAL;
    disc_result[ST1] |= st1;
    end_command();
}

// Selects the command's drive and head. Returns false, having ended the command, if they are not ready.
bool disc_initstate() {
    disc_result = {head_and_unit()};
    disc_trueunit = disc_parmtr[DISC_UNIT] & UNIT_DRIVE;
    disc_trueunithead = disc_unit_head(disc_trueunit, disc_parmtr[DISC_UNIT] & UNIT_HEAD);
    if (!track().sectors && !disc_track_loaded(disc_trueunit))
        disc_track_load(disc_trueunit, disc_track[disc_trueunit]);
    if (is_ready(disc_trueunit)) return true;
    disc_result[ST0] |= ST0_ABNORMAL | ST0_NOT_READY;
    end_command();
    return false;
}

// The same for a command that needs sectors on the track.
bool start_on_track() {
    if (!disc_initstate()) return false;
    if (!track().sectors) fail(DISC_ST1_MISSING_MARK);
    return track().sectors;
}

// Without a terminal count even a flawless transfer ends abnormally, by running off the cylinder's end.
void disc_exitstate() {
    u8& st1 = disc_result[ST1];
    u8& st2 = disc_result[ST2];
    if (!st1 && !st2) st1 = DISC_ST1_END_OF_CYLINDER;
    if (st1 & DISC_ST1_DATA_ERROR || st2 & DISC_ST2_DATA_ERROR) st2 &= ~DISC_ST2_CONTROL_MARK;
    if (!(st2 & DISC_ST2_CONTROL_MARK)) disc_result[ST0] |= ST0_ABNORMAL;
    end_command();
}

// Moves on to the command's next sector, or ends the command and returns false.
bool next_record() {
    const bool failed = (disc_result[ST1] | disc_result[ST2]) & STOPPING_ERRORS;
    if (failed || disc_parmtr[DISC_R] == disc_parmtr[DISC_EOT]) {
        disc_exitstate();
        return false;
    }
    ++disc_parmtr[DISC_R];
    return true;
}

// ---- Reading

// Fetches the sector that READ DATA is to deliver next, or ends the command.
void disc_sector_load() {
    int position;
    for (;; ++disc_parmtr[DISC_R]) {
        position = disc_sector_find(disc_trueunithead);
        if (position < 0) return fail(DISC_ST1_NO_DATA);
        const SectorEntry& entry = track().entries[position];
        disc_result[ST1] = entry.st1 & ST1_STORED;
        disc_result[ST2] = entry.st2 & ST2_STORED;
        if (command() == READ_DELETED_DATA) disc_result[ST2] ^= DISC_ST2_CONTROL_MARK;
        if (!(disc_result[ST2] & DISC_ST2_CONTROL_MARK)) break;
        if (!(disc_parmtr[DISC_COMMAND] & COMMAND_SKIPS)) {
            disc_parmtr[DISC_EOT] = disc_parmtr[DISC_R];
            break;
        }
        if (disc_parmtr[DISC_R] == disc_parmtr[DISC_EOT]) return disc_exitstate();
    }

    const SectorData data = disc_sector_seek(disc_trueunithead, position);
    disc_read(disc_trueunit, data.offset, std::span(disc_buffer).first(data.length));
    std::fill_n(&disc_buffer[data.length], data.skew_length, data.skew_filler);
    start_block(DISC_PHASE_READING, data.length + data.skew_length, disc_sector_timer * FIRST_BYTE_TIME);
}

// Puts what lies between two sectors on the disc into the buffer at `offset`, and returns its length.
int add_gap(int offset, bool last_sector) {
    constexpr int SECTOR_GAP = 22, TRACK_END_GAP = 374, ID_GAP = 24;
    constexpr int SYNC_LENGTH = 12, AFTER_SYNC = 32;
    constexpr u8 GAP_BYTE = 0x4E;
    const int length = track().gap + (last_sector ? TRACK_END_GAP : SECTOR_GAP) + ID_GAP;
    const ByteSpan gap = std::span(disc_buffer).subspan(offset, length);
    std::ranges::fill(gap, GAP_BYTE);
    std::ranges::fill(gap.last(SYNC_LENGTH + AFTER_SYNC).first(SYNC_LENGTH), 0);
    return length;
}

// Fetches the next sector of the track, whatever its id, for READ TRACK.
void disc_sector_loadgaps() {
    const int count = track().sector_count();
    if (count == 0) return fail(DISC_ST1_MISSING_MARK); // the disc was changed under the command
    const int position = disc_sector_last = (disc_sector_last + 1) % count;
    const SectorData data = disc_sector_seek(disc_trueunithead, position);
    int length = data.length_full;
    disc_read(disc_trueunit, data.offset, std::span(disc_buffer).first(length));
    const bool plain =
        disc_sector_size(disc_trueunithead, position) == track().entries[position].nominal_length();
    if (plain && disc_parmtr[DISC_C] == 0) length += add_gap(length, position == count - 1);
    start_block(DISC_PHASE_READING, length);
}

// Once the processor has the whole block, goes on to the next that holds any bytes, or to the result.
void continue_reading() {
    while (disc_phase == DISC_PHASE_READING && disc_offset >= disc_length) {
        if (disc_overrun || !is_ready(disc_trueunit)) {
            fail(DISC_ST1_OVERRUN);
        } else if (command() != READ_TRACK) {
            if (next_record()) disc_sector_load();
        } else if (--disc_parmtr[DISC_EOT] == 0) {
            disc_exitstate();
        } else {
            disc_sector_loadgaps();
        }
    }
}

void read_data() {
    if (!start_on_track()) return;
    disc_sector_load();
    continue_reading();
}

void read_track() {
    if (!start_on_track()) return;
    // On a protected track with this id in second place, the first sector goes by unseen.
    const SectorId second = track().entries[1].id;
    disc_sector_last =
        track().sectors > 1 && second.cylinder == MARKER_CYLINDER && second.head == MARKER_HEAD ? 0 : -1;
    disc_sector_loadgaps();
    continue_reading();
}

void read_id() {
    if (disc_initstate() && track().sectors && disc_parmtr[DISC_COMMAND] & COMMAND_MFM) {
        disc_change[disc_trueunit] = false;
        disc_sector_last = (disc_sector_last + 1) % track().sector_count();
        end_command(track().entries[disc_sector_last].id);
    } else {
        fail(DISC_ST1_MISSING_MARK);
    }
    // The longer the sectors, the longer the next id takes to come.
    disc_delay = 2 * disc_sector_size(disc_trueunithead, 0);
}

// ---- Writing

void await_sector() {
    start_block(DISC_PHASE_WRITING, dsk_sector_length(disc_parmtr[DISC_N]));
}

void write_data() {
    if (!start_on_track()) return;
    if (disc_parmtr[DISC_N] > DSK_SIZE_CODE_MAX) return disc_exitstate();
    await_sector();
}

void store_sector() {
    const int position = disc_sector_find(disc_trueunithead);
    if (position < 0) return fail(DISC_ST1_NO_DATA);
    const ByteView block = std::span(disc_buffer).first(disc_length);
    const bool accepted = disc_canwrite[disc_trueunit] ? disc_sector_write(disc_trueunithead, position, block,
                                                                           command() == WRITE_DELETED_DATA)
                                                       : takes_writes(disc_trueunit);
    if (!accepted) disc_result[ST1] |= DISC_ST1_NOT_WRITEABLE;
    if (next_record()) await_sector();
}

void store_track(int id_bytes) {
    const TrackFormat format{disc_parmtr[FORMAT_SIZE_CODE], disc_parmtr[FORMAT_SECTORS],
                             disc_parmtr[FORMAT_GAP], disc_parmtr[FORMAT_FILLER],
                             std::span(disc_buffer).first(id_bytes)};
    if (!disc_track_format(disc_trueunithead, format)) return fail(DISC_ST1_NOT_WRITEABLE);
    end_command();
}

void format_track() {
    if (!disc_initstate()) return;
    const int sectors = disc_parmtr[FORMAT_SECTORS];
    if (sectors == 0 || sectors > FORMAT_IDS_MAX) return store_track(0);
    start_block(DISC_PHASE_WRITING, sectors * sizeof(SectorId));
}

void finish_written_block() {
    if (is_scan())
        answer({u8(ST0_INVALID | head_and_unit())});
    else if (disc_overrun || !is_ready(disc_trueunit))
        fail(DISC_ST1_NO_DATA);
    else if (command() == FORMAT_TRACK)
        store_track(disc_length);
    else
        store_sector();
}

// ---- The drives

void seek(u8 cylinder) {
    disc_initstate();
    seek_ends |= 1 << disc_trueunit;
    disc_track[disc_trueunit] = cylinder;
    disc_track_load(disc_trueunit, cylinder);
    // A stray system-format sector in front of a data-format track must not be the first id read.
    const auto& entries = track().entries;
    const bool stray_first = cylinder == 0 && entries[0].id.record == SYSTEM_FIRST_RECORD &&
                             entries[1].id.record == DATA_FIRST_RECORD &&
                             entries[2].id.record == DATA_SECOND_RECORD;
    disc_sector_last = stray_first ? 0 : -1;
    disc_sector_slow = true;
    disc_phase = DISC_PHASE_IDLE;
}

void sense_interrupt_status() {
    if (!seek_ends && !ready_changes) return answer({ST0_INVALID});
    const int drive = std::countr_zero(seek_ends ? seek_ends : ready_changes);
    const u8 code = seek_ends ? ST0_SEEK_END : ST0_READY_CHANGED | (is_ready(drive) ? 0 : ST0_NOT_READY);
    seek_ends &= ~(1 << drive);
    ready_changes &= ~(1 << drive);
    answer({u8(code | drive), disc_track[drive]});
}

void sense_drive_status() {
    const int drive = disc_parmtr[DISC_UNIT] & UNIT_DRIVE;
    u8 st3 = head_and_unit();
    if (disc_index_table[drive].sides % 2 == 0) st3 |= ST3_TWO_SIDED;
    if (disc_track[drive] == 0) st3 |= ST3_TRACK_0;
    if (is_ready(drive)) st3 |= ST3_READY;
    // A disc on its way in or out covers the write-protect sensor.
    if (std::exchange(disc_change[drive], false) || !takes_writes(drive)) st3 |= ST3_PROTECTED;
    answer({st3});
}

// ---- Commands

void run_command() {
    switch (command()) {
    case READ_TRACK: return read_track();
    case SPECIFY: return start_phase(DISC_PHASE_IDLE, 0);
    case SENSE_DRIVE_STATUS: return sense_drive_status();
    case WRITE_DATA:
    case WRITE_DELETED_DATA: return write_data();
    case READ_DATA:
    case READ_DELETED_DATA: return read_data();
    case RECALIBRATE: return seek(0);
    case SENSE_INTERRUPT_STATUS: return sense_interrupt_status();
    case READ_ID: return read_id();
    case FORMAT_TRACK: return format_track();
    case SEEK: return seek(disc_parmtr[SEEK_CYLINDER]);
    default: return is_scan() ? start_block(DISC_PHASE_WRITING, 1) : answer({ST0_INVALID});
    }
}

void start_command(u8 value) {
    disc_parmtr[DISC_COMMAND] = value;
    start_phase(DISC_PHASE_PARAMETERS, COMMAND_LENGTHS[command()]);
    if (command() == READ_ID && std::exchange(disc_sector_slow, false)) ++disc_sector_last;
}

// A read in this peculiar form may go at its own pace, and never loses a byte.
bool is_untimed() {
    const u8 record = disc_parmtr[DISC_R];
    return disc_parmtr[DISC_COMMAND] == (COMMAND_MFM | READ_DATA) && disc_parmtr[DISC_EOT] == record &&
           disc_parmtr[DISC_GPL] == record && disc_parmtr[DISC_DTL] == record;
}

} // namespace

int disc_sector_find(int unit_head) {
    disc_change[unit_head % DISC_DRIVES] = false;
    const TrackBlock& block = disc_track_table[unit_head];
    const int count = block.sector_count();
    for (int passed = 0; passed < count; ++passed) {
        const int position = (disc_sector_last + 1 + passed) % count;
        if (block.entries[position].id != parameter_id()) continue;
        disc_sector_timer = 1 + 2 * passed;
        return disc_sector_last = position;
    }
    // Programs ask for this impossible sector to wait for the index hole.
    if (disc_parmtr[DISC_N] == 0 && (disc_parmtr[DISC_R] & disc_parmtr[DISC_EOT]) == INDEX_WAIT_RECORDS)
        disc_sector_last = -1;
    return -1;
}

void disc_reset() {
    disc_phase = DISC_PHASE_IDLE;
    seek_ends = ready_changes = 0;
    disc_timer = disc_delay = 0;
    disc_overrun = disc_sector_slow = disc_motor = false;
}

void disc_motor_set(bool on) {
    constexpr u8 BOTH_DRIVES = 0x03;
    disc_motor = on;
    ready_changes |= BOTH_DRIVES;
}

u8 disc_data_info() {
    constexpr std::array<u8, 5> BY_PHASE{
        MAIN_REQUEST,
        MAIN_REQUEST | MAIN_BUSY,
        MAIN_REQUEST | MAIN_BUSY | MAIN_EXECUTING,
        MAIN_REQUEST | MAIN_BUSY | MAIN_EXECUTING | MAIN_TO_PROCESSOR,
        MAIN_REQUEST | MAIN_BUSY | MAIN_TO_PROCESSOR,
    };
    const u8 status = BY_PHASE[disc_phase] | seek_ends;
    if (disc_phase == DISC_PHASE_IDLE || !disc_delay) return status;
    --disc_delay;
    return status & ~(MAIN_REQUEST | MAIN_EXECUTING);
}

void disc_data_send(u8 value) {
    if (disc_phase == DISC_PHASE_IDLE) start_command(value);
    if (disc_phase == DISC_PHASE_PARAMETERS) {
        disc_parmtr[disc_offset++] = value;
        if (disc_offset == disc_length) run_command();
    } else if (disc_phase == DISC_PHASE_WRITING) {
        disc_buffer[disc_offset++] = value;
        disc_timer = BYTE_TIME;
        if (disc_offset == disc_length) finish_written_block();
    }
}

u8 disc_data_recv() {
    u8 value = NO_DATA;
    if (disc_phase == DISC_PHASE_READING) {
        value = disc_buffer[disc_offset++];
        disc_timer = BYTE_TIME;
        continue_reading();
    } else if (disc_phase == DISC_PHASE_RESULT) {
        value = disc_result[disc_offset++];
        if (disc_offset == disc_length) disc_phase = DISC_PHASE_IDLE;
    }
    return value;
}

void disc_transfer_wait(int ticks) {
    if (is_untimed()) return;
    const i64 scaled = i64(ticks) * CONTROLLER_TICKS_PER_FRAME + timer_fraction;
    timer_fraction = int(scaled % TICKS_PER_FRAME);
    int elapsed = int(scaled / TICKS_PER_FRAME);

    // The disc does not wait: the controller moves each overdue byte itself.
    while (disc_transferring() && elapsed >= disc_timer) {
        elapsed -= disc_timer;
        disc_overrun = true;
        if (disc_phase == DISC_PHASE_READING)
            disc_data_recv();
        else
            disc_data_send(NO_DATA);
    }
    disc_timer -= elapsed;
}
