// The deck: recognising an image, playing the sampled formats, and recording.
#include "devices/tape/tape.h"

#include <algorithm>
#include <limits>

#include "devices/tape/blocks.h"
#include "devices/tape/player.h"
#include "devices/tape/sampled.h"

namespace {

using namespace std::string_view_literals;

constexpr int RECORDING_RATE = 44100;
constexpr int SAMPLE_MIDDLE = 0x80;
constexpr int CHUNK_ALIGNMENT = 2;     // a WAV chunk of odd size is padded with one byte
constexpr int PZX_HEADER_SIZE_TOP = 7; // the top byte of the first block's size, 0 in any real file

u8 tape_record = 0; // the level of the run being recorded

// ---- Recognising a file

bool wav_accept() {
    std::optional<TapeWavFormat> format;
    tape_seek(TAPE_WAV_FIRST_CHUNK);
    for (;;) {
        const int id = tape_getcccc();
        const int size = tape_getcccc();
        if (id < 0 || size <= 0 || id == tape_tag("data")) break;
        const i64 end = i64{tape_filetell} + size + size % CHUNK_ALIGNMENT;
        if (id == tape_tag("fmt ") && size >= TAPE_WAV_FORMAT_SIZE) format = tape_wav_format();
        tape_seek(end);
    }
    if (!format) return false;
    tape_type = TAPE_TYPE_WAV;
    tape_playback = format->rate;
    tape_step = format->frame_size - 1;
    tape_call0 = format->is_signed ? SAMPLE_MIDDLE : 0;
    tape_filebase = tape_filetell;
    return true;
}

bool csw_accept(const TapeCswHeader& header) {
    if (header.rate <= 0 || header.compression != TAPE_CSW_RUN_LENGTH) return false;
    tape_type = TAPE_TYPE_CSW;
    tape_playback = header.rate;
    tape_step = tape_call0 = !header.starts_high;
    tape_filebase = tape_filetell;
    return true;
}

bool pulses_accept(int type, int first_block) {
    tape_type = type;
    tape_playback = TAPE_UNITS_PER_SECOND;
    tape_filebase = tape_select(first_block);
    return true;
}

// A TAP file has no signature, but begins with the 19-byte header of a program or of bytes.
bool is_tap() {
    return tape_matches(0, "\x13\0\0\0"sv) || tape_matches(0, "\x13\0\0\x03"sv);
}

bool format_accept() {
    if (tape_is_wav()) return wav_accept();
    if (const auto header = tape_csw_header()) return csw_accept(*header);
    if (tape_matches(0, tape_header_tzx1)) return pulses_accept(TAPE_TYPE_TZX, TAPE_TZX_HEADER_SIZE);
    if (MACHINE_HAS_TAP_IMAGES && is_tap()) return pulses_accept(TAPE_TYPE_TAP, 0);
    if (MACHINE_HAS_CAS_IMAGES && tape_matches(0, tape_header_cas1)) return pulses_accept(TAPE_TYPE_TAP, 0);
    if (tape_matches(0, "PZXT") && tape_matches(PZX_HEADER_SIZE_TOP, "\0"sv))
        return pulses_accept(TAPE_TYPE_PZX, 0);
    return false;
}

// ---- The sampled formats

// Only the last byte of the last frame matters: the top of the last channel's sample.
void wav_play(i64 frames) {
    tape_skip(frames * (tape_step + 1) - 1);
    const int byte = tape_getc();
    if (byte < 0) return tape_eofmet();
    const int sample = byte ^ tape_call0;
    tape_status = tape_polarity ? sample < SAMPLE_MIDDLE : sample > SAMPLE_MIDDLE;
}

void csw_play(i64 samples) {
    for (tape_n = std::max<i64>(tape_n, 1) - samples; tape_n < 1;) {
        tape_step ^= 1;
        tape_level_set(tape_step);
        const int run = tape_csw_run();
        if (run < 1) return tape_eofmet();
        tape_n += run;
    }
}

// Writes the run being recorded and begins one at the level of tape_output.
void tape_flush() {
    if (tape_n > std::numeric_limits<u8>::max()) {
        tape_putc(0);
        tape_putcccc(u32(std::min<i64>(tape_n, std::numeric_limits<i32>::max())));
    } else if (tape_n) {
        tape_putc(int(tape_n));
    }
    tape_n = 0;
    tape_record = tape_output;
}

void csw_record(i64 samples) {
    if (tape_output != tape_record) tape_flush();
    tape_n += samples;
}

} // namespace

int tape_open(const char* path) {
    tape_close();
    if (!tape_file_open(path)) return -1;
    if (format_accept() && tape_path.assign(path)) return 0;
    tape_close();
    return 1;
}

int tape_create(const char* path) {
    constexpr int MINOR_VERSION = 1;
    tape_close();
    if (!tape_file_create(path) || !tape_path.assign(path)) {
        tape_file_close();
        return 1;
    }
    tape_puts(tape_header_csw1);
    tape_putcccc(MINOR_VERSION | RECORDING_RATE << 8 | TAPE_CSW_RUN_LENGTH << 24);
    tape_putcccc(0); // the first run is low
    tape_type = TAPE_TYPE_RECORDING;
    tape_playback = RECORDING_RATE;
    tape_record = 0;
    return 0;
}

void tape_close() {
    if (tape_is_recording()) {
        tape_flush();
        tape_file_flush();
    }
    tape_file_close();
    tape_pulses_reset();
    tape_type = 0;
    tape_output = tape_status = 0;
}

void tape_main(int ticks) {
    if (!tape) return;
    tape_t += i64{ticks} * tape_playback;
    if (tape_t < TICKS_PER_SECOND) return;
    const i64 units = tape_t / TICKS_PER_SECOND;
    tape_t %= TICKS_PER_SECOND;
    switch (tape_type) {
    case TAPE_TYPE_RECORDING: csw_record(units); break;
    case TAPE_TYPE_WAV: wav_play(units); break;
    case TAPE_TYPE_CSW: csw_play(units); break;
    default: tape_pulses_play(units * TAPE_T_PER_UNIT); break;
    }
}

int tape_select(int position) {
    if (!tape_is_playing()) return tape_filetell;
    tape_pulses_reset();
    tape_level_set(false);
    if (tape_type == TAPE_TYPE_CSW) {
        tape_step = (position ^ tape_call0) & 1; // every run takes an odd number of bytes
    } else if (tape_type != TAPE_TYPE_WAV) {
        tape_step = TAPE_LEAD_IN_MS;
    }
    return tape_seek(position);
}
