// Recognising a tape's file, playing it as pulses, recording, and the catalogue.
#include "machines/c64/tape.h"

#include <algorithm>
#include <string>
#include <utility>

#include "devices/tape/sampled.h"
#include "framework/helpers/stream.h"
#include "framework/state.h"
#include "machines/c64/cia.h"
#include "machines/c64/cycles.h"
#include "machines/c64/t64.h"
#include "machines/common/program.h"

namespace {

constexpr int SLOT_CYCLES = 16;
constexpr int TAPE_CLOCK = 980000; // cycles in a second of a sampled tape

// A TAP file is the lengths of whole pulses, a byte each. After a zero comes a longer one, in cycles;
// in version 0 a zero only lengthens the pulse.
constexpr std::string_view TAP_SIGNATURE = "C64-TAPE-RAW";
constexpr int TAP_SIZE_FIELD = 16, TAP_HEADER_SIZE = 20;
constexpr int RIFF_SIZE_FIELD = 4, RIFF_HEAD = 8; // the size leaves out the tag and itself
constexpr int CHUNK_SIZE_FIELD = 4;
constexpr int TAP_UNIT = 8, TAP_LONG_PULSE = 256 * TAP_UNIT, TAP_LONGEST_PULSE = 0xFFFFFF;
bool tape_old_type = false;

// What is left of the pulse, in cycles (TAP) or samples (CSW); while recording, what has passed of it.
i64 tape_t = 0;

i64 tape_wave = 0; // the time to the next sample, in cycles times tape_waverate
int tape_waverate = 0;
int tape_waveskip = 0;      // the bytes of a WAV frame before the one that is heard
bool tape_wavesign = false; // the file's levels are inverted

int tape_browsing = 0; // frames for which the keys still seem to go up and down after a jump

// ---- Recognising a file

// Leaves the tape at the first sample. Every chunk is padded to an even size.
bool find_wav_data(int size_left) {
    for (;;) {
        tape_skip(i64{size_left} + (size_left & 1));
        const int name = tape_getcccc();
        size_left = tape_getcccc();
        if (name <= 0 || size_left < 0) return false;
        if (name == tape_tag("data")) return size_left > 0;
    }
}

bool open_wav() {
    if (!tape_is_wav() || !tape_matches(TAPE_WAV_FIRST_CHUNK, "fmt ")) return false;
    tape_seek(RIFF_SIZE_FIELD);
    const i64 riff_end = i64{tape_getcccc()} + RIFF_HEAD;
    tape_seek(TAPE_WAV_FIRST_CHUNK + CHUNK_SIZE_FIELD);
    const int format_size = tape_getcccc();
    const std::optional<TapeWavFormat> format = tape_wav_format();
    if (!format || format_size < TAPE_WAV_FORMAT_SIZE) return false;
    if (!find_wav_data(format_size - TAPE_WAV_FORMAT_SIZE)) return false;

    if (riff_end > tape_filetell && riff_end < tape_filesize) tape_filesize = int(riff_end);
    tape_waverate = format->rate;
    tape_waveskip = format->frame_size - 1;
    tape_wavesign = format->is_signed;
    tape_type = TAPE_TYPE_WAV;
    return true;
}

bool open_csw() {
    const std::optional<TapeCswHeader> header = tape_csw_header();
    if (!header || header->rate <= 0) return false;
    tape_waverate = header->rate;
    tape_wavesign = !header->starts_high;
    tape_type = TAPE_TYPE_CSW;
    return true;
}

bool open_tap() {
    if (!tape_matches(0, TAP_SIGNATURE)) return false;
    tape_seek(TAP_SIGNATURE.size());
    tape_old_type = tape_getc() == 0;
    tape_seek(TAP_HEADER_SIZE);
    tape_type = TAPE_TYPE_TAP;
    return true;
}

// ---- Playing

// Meeting the end twice in one frame means that a rewind finds nothing to play.
void tape_eofmet() {
    if (tape_type == TAPE_TYPE_CSW) tape_status = 0;
    if (tape_rewind && !tape_signal)
        tape_seek(tape_filebase);
    else
        tape_close();
    tape_signal = TAPE_SIGNAL_END;
}

// In cycles, or -1 at the end of the tape.
i64 read_tap_pulse() {
    i64 cycles = 0;
    int units = tape_getc();
    if (units == 0 && !tape_old_type) return tape_getccc();
    for (; units == 0; units = tape_getc()) cycles += TAP_LONG_PULSE;
    return units < 0 ? -1 : cycles + units * TAP_UNIT;
}

bool play_tap(int cycles) {
    tape_t -= cycles;
    if (tape_t > 0) return false;
    while (tape_t <= 0) {
        const i64 pulse = read_tap_pulse();
        if (pulse < 0) {
            tape_eofmet();
            break;
        }
        tape_t += pulse;
    }
    return true;
}

// The level of the next sample, or -1 at the end of the tape.
int read_wav_sample() {
    constexpr int MIDDLE = 128;
    const int byte = tape_skip(tape_waveskip) < tape_filesize ? tape_getc() : -1;
    return byte < 0 ? -1 : byte > MIDDLE;
}

int read_csw_sample() {
    if (--tape_t > 0) return tape_status;
    tape_t = std::max(tape_csw_run(), 0);
    return tape_t ? !tape_status : -1;
}

// FLAG hears the signal's edges in one direction only.
bool play_samples(int cycles) {
    const int active_level = tape_polarity != tape_wavesign;
    bool edge = false;
    for (tape_wave -= i64{cycles} * tape_waverate; tape_wave <= 0; tape_wave += TAPE_CLOCK) {
        const int level = tape_type == TAPE_TYPE_WAV ? read_wav_sample() : read_csw_sample();
        if (level < 0) {
            tape_wave = 0;
            tape_eofmet();
            return true;
        }
        edge |= level != tape_status && level == active_level;
        tape_status = u8(level);
    }
    return edge;
}

// ---- Recording

// What a byte cannot express counts towards the next pulse.
void tape_dump() {
    if (tape_t >= TAP_LONG_PULSE) {
        tape_putcccc(u32(std::min<i64>(tape_t, TAP_LONGEST_PULSE)) << 8); // a zero, and three bytes
        tape_t = 0;
    } else {
        tape_putc(int(tape_t / TAP_UNIT));
        tape_t %= TAP_UNIT;
    }
}

// What a full disc has cut short is still a TAP of the pulses that fitted.
void finish_recording() {
    tape_file_flush();
    const long length = std::ftell(tape);
    if (std::fseek(tape, TAP_SIZE_FIELD, SEEK_SET) == 0) fputiiii(int(length - TAP_HEADER_SIZE), tape);
}

// ---- The catalogue

struct CatalogLine {
    int position;
    std::string description;
};

std::vector<CatalogLine> catalog_lines() {
    std::vector<CatalogLine> lines;
    if (tape_type == TAPE_TYPE_T64) {
        for (int entry = 0; entry < tape_filesize; ++entry) lines.push_back({entry, t64_describe(entry)});
        return lines;
    }
    constexpr int PERCENT_STEP = 4;
    for (int percent = 0; percent < 100; percent += PERCENT_STEP) {
        const int distance = int(i64{tape_filesize - tape_filebase} * percent / 100);
        lines.push_back({tape_filebase + distance - distance % (tape_waveskip + 1),
                         {char('0' + percent / 10), char('0' + percent % 10), '%'}});
    }
    return lines;
}

} // namespace

int tape_open(const char* path) {
    tape_close();
    if (!tape_file_open(path)) return -1;
    if (t64_open()) {
        tape_type = TAPE_TYPE_T64;
    } else if (open_wav() || open_csw() || open_tap()) {
        tape_filebase = tape_filetell;
        tape_thru_cia = true;
    } else {
        tape_close();
        return 1;
    }
    tape_path.assign(path);
    return 0;
}

int tape_create(const char* path) {
    constexpr u32 VERSION = 1;
    tape_close();
    if (!tape_file_create(path)) return 1;
    tape_type = TAPE_TYPE_RECORDING;
    tape_puts(TAP_SIGNATURE);
    tape_putcccc(VERSION);
    tape_putcccc(0); // the size, once it is known
    tape_path.assign(path);
    return 0;
}

void tape_close() {
    if (tape_is_recording()) finish_recording();
    tape_file_close();
    tape_type = tape_waveskip = 0;
    tape_t = tape_wave = 0;
    tape_status = tape_output = 0;
    tape_thru_cia = false;
}

int tape_catalog(std::span<char> buffer) {
    if (!tape_is_playing()) return -1;
    int current = 0, count = 0;
    for (const auto& [position, description] : catalog_lines()) {
        const int length =
            std::snprintf(buffer.data(), buffer.size(), "%010d -- %s", position, description.c_str());
        if (length + 1 >= std::ssize(buffer)) break;
        buffer = buffer.subspan(length + 1);
        if (position <= tape_filetell) current = count;
        ++count;
    }
    buffer.front() = '\0';
    return current;
}

int tape_select(int position) {
    constexpr int BROWSING_FRAMES = 99;
    if (!tape_is_playing()) return -1;
    tape_browsing = BROWSING_FRAMES;
    if (tape_type == TAPE_TYPE_T64) return tape_filetell = std::clamp(position, 0, tape_filesize - 1);
    if (tape_type == TAPE_TYPE_CSW) tape_status = position & 1; // one byte, one change of level
    tape_t = 0;
    return tape_seek(position);
}

bool tape_main(int cycles) {
    return tape_type == TAPE_TYPE_TAP ? play_tap(cycles) : play_samples(cycles);
}

void m6510_62500hz_playtape() {
    if (tape_main(SLOT_CYCLES)) cia_interrupt(0, CIA_IRQ_FLAG);
}

void m6510_62500hz_savetape() {
    const u8 level = mmu_cfg[1] & MMU_PORT_TAPE_WRITE;
    tape_t += SLOT_CYCLES;
    if (level > tape_output) tape_dump();
    tape_output = level;
}

bool m6510_tape_inserted() {
    return tape && tape_type != TAPE_TYPE_T64;
}

void tape_toggle_play() {
    tape_enabled = !tape_enabled && m6510_tape_inserted();
}

void tape_frame_end() {
    tape_song = tape_fastload ? std::max(tape_song - 1, 0) : 0;

    if (std::exchange(tape_signal, 0)) {
        tape_enabled = 0;
        session_dirty = true;
    }

    u8 sense = tape && tape_enabled ? 0 : MMU_PORT_TAPE_SENSE;
    if (tape_browsing) sense ^= --tape_browsing & MMU_PORT_TAPE_SENSE;
    mmu_inp = (mmu_inp & ~MMU_PORT_TAPE_SENSE) | sense;

    program_tape_speedup(cycles_tape_runs() && !tape_song);
}
