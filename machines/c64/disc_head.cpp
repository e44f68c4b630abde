// The disc's surface, the head that moves over it and the sensor of its notch.
#include "machines/c64/disc_head.h"

#include <algorithm>
#include <utility>

#include "machines/c64/d64.h"
#include "machines/c64/via.h"

namespace {

constexpr int SLOT = DISC_HEAD_SLOT;
constexpr int TURN_CYCLES = 200'000;
constexpr int INNERMOST_TRACK = 42;                      // where the head stops
constexpr int OUTERMOST_TRACK = 1, HALVES_PER_TRACK = 2; // the stepper moves by half tracks
constexpr u8 SYNC_BYTE = 0xFF, GAP_BYTE = 0x55;

// The outer tracks are longer, and are written faster.
constexpr int byte_cycles(int track) {
    return track <= 17 ? 26 : track <= 24 ? 28 : track <= 30 ? 30 : 32;
}

constexpr int track_length(int track) {
    return TURN_CYCLES / byte_cycles(track);
}

// ---- The surface

std::array<std::array<u8, track_length(1)>, DISC_TRACKS> surface;
bool surface_ready = false; // it holds the disc that is in the drive

ByteSpan ring_of(int track) {
    return ByteSpan(surface[track - 1]).first(track_length(track));
}

// Formats the track under the head, with the sectors evenly spaced.
void lay_out_track() {
    constexpr int SYNC_SIZE = 5, HEADER_GAP = 9;
    const ByteSpan ring = ring_of(disc_track[SLOT]);
    const int sectors = disc_track_sectors(disc_track[SLOT]);
    std::ranges::fill(ring, GAP_BYTE);
    for (int sector = 0; sector < sectors; ++sector) {
        disc_sector[SLOT] = u8(sector);
        auto next = std::fill_n(ring.begin() + sector * std::ssize(ring) / sectors, SYNC_SIZE, SYNC_BYTE);
        disc_head_sector(SLOT);
        next = std::copy_n(disc_gcr_buffer.begin(), DISC_HEADER_GCR_SIZE, next);
        next = std::fill_n(next + HEADER_GAP, SYNC_SIZE, SYNC_BYTE);
        disc_load_sector(SLOT);
        std::ranges::copy(disc_gcr_buffer, next);
    }
}

// All at once, so that every header has the same ID whatever is later written into the directory.
void lay_out_disc() {
    const u8 head_track = disc_track[SLOT];
    for (disc_track[SLOT] = 1; disc_track[SLOT] <= DISC_TRACKS; ++disc_track[SLOT]) lay_out_track();
    disc_track[SLOT] = head_track;
    surface_ready = true;
}

// ---- Following the blocks, to learn which sector a written one belongs to

int disc_gcr_offset = 0;      // how much of the present block is in disc_gcr_buffer
bool disc_gcr_header = false; // it is a header
bool after_header = false;    // the block before it was, and disc_sector is that sector
bool block_written = false;   // some of it has been written rather than read

void lose_block() {
    disc_gcr_offset = DISC_DATA_GCR_SIZE;
    disc_gcr_header = false;
}

void follow_sync() {
    if (disc_gcr_offset == 0) return;
    disc_gcr_offset = 0;
    after_header = std::exchange(disc_gcr_header, false);
    block_written = false;
}

void follow_byte(u8 byte, bool written) {
    if (disc_gcr_offset == DISC_DATA_GCR_SIZE) return;
    disc_gcr_buffer[disc_gcr_offset++] = byte;
    block_written |= written;
    if (disc_gcr_offset == DISC_HEADER_GCR_SIZE) disc_gcr_header = disc_find_sector(SLOT);
    if (disc_gcr_offset == DISC_DATA_GCR_SIZE && after_header && block_written) disc_save_sector(SLOT);
}

// ---- The head

int stepper_phase = 0;
bool between_tracks = false; // half a step further in than disc_track

ByteSpan ring;    // what is under the head; empty where nothing can be recorded
int position = 0; // of the byte that is passing
u8 last_byte = 0; // the one before it
bool in_sync_mark = false;

void find_ring() {
    if (!surface_ready && disc_loaded(SLOT) && disc_motor[SLOT]) lay_out_disc();
    const bool on_track = surface_ready && !between_tracks && disc_track[SLOT] <= DISC_TRACKS;
    ring = on_track ? ring_of(disc_track[SLOT]) : ByteSpan();
    position %= track_length(disc_track[SLOT]);
    last_byte = 0;
    in_sync_mark = false;
    lose_block();
}

void step(int direction) {
    const int from = disc_track[SLOT];
    const int halves = std::clamp(HALVES_PER_TRACK * from + between_tracks + direction,
                                  HALVES_PER_TRACK * OUTERMOST_TRACK, HALVES_PER_TRACK * INNERMOST_TRACK);
    disc_track[SLOT] = u8(halves / HALVES_PER_TRACK);
    between_tracks = halves % HALVES_PER_TRACK;
    position = position * track_length(disc_track[SLOT]) / track_length(from);
    find_ring();
}

void switch_motor(bool on) {
    disc_motor[SLOT] = on;
    m6502_byte_t = byte_cycles(disc_track[SLOT]);
    find_ring();
}

// The VIA's two control outputs: one lets the byte-ready line through, the other switches to writing.
constexpr u8 CONTROL_BYTE_READY = 0x0E, CONTROL_MODE = 0xE0, MODE_WRITE = 0xC0;

bool writing() {
    return (via_table(VIA_DISC)[VIA_PERIPHERAL] & CONTROL_MODE) == MODE_WRITE;
}

// The circuit that senses the notch also cuts off the current, so a protected disc is safe from any program.
void write_byte() {
    if (ring.empty() || !disc_canwrite[SLOT]) {
        lose_block();
        return;
    }
    const u8 byte = ring[position] = via_table(VIA_DISC)[VIA_PORT_A];
    if (byte == SYNC_BYTE && last_byte == SYNC_BYTE)
        follow_sync();
    else
        follow_byte(byte, true);
}

void read_byte() {
    if (in_sync_mark) {
        follow_sync();
    } else {
        disc_head_byte = ring.empty() ? 0 : ring[position];
        follow_byte(disc_head_byte, false);
    }
}

// A single byte of ones can be part of the data; it takes two to make a mark.
void turn_on_one_byte() {
    const int length = int(ring.size());
    const auto after = [length](int index) { return index + 1 < length ? index + 1 : 0; };
    last_byte = ring[position];
    position = after(position);
    in_sync_mark =
        ring[position] == SYNC_BYTE && (last_byte == SYNC_BYTE || ring[after(position)] == SYNC_BYTE);
}

// ---- The write-protect sensor, from which the firmware also learns that the disc has been changed

// The old disc covers the light on its way out, the drive is empty, and the new one covers it going in.
constexpr int SWAP_STAGE_CYCLES = 50'000, SWAP_STAGES = 3;

bool light_passes() {
    if (disc_swap_t > 0) return (disc_swap_t - 1) / SWAP_STAGE_CYCLES % 2;
    return !disc_loaded(SLOT) || disc_canwrite[SLOT];
}

} // namespace

bool m6502_byte_ready() {
    if (!disc_motor[SLOT]) {
        m6502_byte_t = TURN_CYCLES;
        return false;
    }
    m6502_byte_t += byte_cycles(disc_track[SLOT]);

    const bool pulse = writing() || !in_sync_mark;
    if (writing())
        write_byte();
    else
        read_byte();
    if (!ring.empty()) turn_on_one_byte();
    return pulse && (via_table(VIA_DISC)[VIA_PERIPHERAL] & CONTROL_BYTE_READY) == CONTROL_BYTE_READY;
}

u8 c1541_peeks_disc() {
    return (in_sync_mark && !writing() ? 0 : DISC_LINE_NO_SYNC) | (light_passes() ? DISC_LINE_LIGHT : 0);
}

void c1541_pokes_disc() {
    const u8 lines = via_port_b_output(VIA_DISC);
    const bool motor = lines & DISC_LINE_MOTOR;
    if (motor != disc_motor[SLOT]) switch_motor(motor);

    // The coil opposite the last one pulls neither way.
    const int turned = (lines - stepper_phase) & DISC_LINE_STEPPER;
    stepper_phase = lines & DISC_LINE_STEPPER;
    if (turned % 2) step(turned == 1 ? 1 : -1);
}

void disc_head_swap() {
    disc_swap_t = SWAP_STAGES * SWAP_STAGE_CYCLES;
    surface_ready = false;
    find_ring();
}

void disc_head_settle() {
    const u8 lines = via_port_b_output(VIA_DISC);
    disc_track[SLOT] = std::clamp<u8>(disc_track[SLOT], 1, INNERMOST_TRACK);
    between_tracks = false;
    stepper_phase = lines & DISC_LINE_STEPPER;
    disc_swap_t = 0;
    switch_motor(lines & DISC_LINE_MOTOR);
}
