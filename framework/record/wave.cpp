// WAV recordings: every frame's sound, in stereo, after a header whose sizes are filled in at the end.
#include <algorithm>
#include <array>
#include <utility>

#include "framework/audio/audio_frame.h"
#include "framework/helpers/bounded_output.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/stream.h"
#include "framework/record/numbered_file.h"
#include "framework/record/record.h"

namespace {

constexpr u32 HEADER_SIZE = 44;
constexpr u32 MAX_DATA_SIZE = 0xFFFFFFFF - HEADER_SIZE; // what the header can express
constexpr u32 CHANNELS = 2;
constexpr u32 DEEP_SAMPLE = 2, SHALLOW_SAMPLE = 1; // bytes of a 16-bit and an 8-bit sample

u32 session_nextwave = 1;
u32 session_wavesize = 0; // bytes of samples in the file
u32 sample_size = DEEP_SAMPLE;
bool sound_lost = false;

// The recording goes on, in case the disc finds room again, and the user is told only once.
void report_loss() {
    if (!std::exchange(sound_lost, true)) write_back_failed(WRITE_BACK_RECORDING);
}

std::array<u8, HEADER_SIZE> wave_header() {
    constexpr u32 FORMAT_SIZE = 16, FORMAT_PCM = 1;
    std::array<u8, HEADER_SIZE> header{};
    BoundedOutput fields(header);
    fields.write(as_bytes("RIFF"));
    fields.le32(session_wavesize + HEADER_SIZE - 8); // all that follows this field
    fields.write(as_bytes("WAVEfmt "));
    fields.le32(FORMAT_SIZE);
    fields.le16(FORMAT_PCM);
    fields.le16(CHANNELS);
    fields.le32(AUDIO_PLAYBACK);
    fields.le32(AUDIO_PLAYBACK * CHANNELS * sample_size);
    fields.le16(CHANNELS * sample_size);
    fields.le16(BYTE_BITS * sample_size);
    fields.write(as_bytes("data"));
    fields.le32(session_wavesize);
    return header;
}

} // namespace

int session_createwave() {
    if (session_wavefile) return 1;
    session_wavesize = 0;
    sound_lost = false;
    sample_size = session_wavedepth ? SHALLOW_SAMPLE : DEEP_SAMPLE;
    session_wavefile =
        session_createnext("%s%08u.wav", session_nextwave, wave_header(), WRITE_BACK_RECORDING);
    return session_wavefile ? 0 : 1;
}

void session_writewave() {
    if (!session_wavefile) return;
    std::array<u8, sizeof audio_frame> bytes;
    std::size_t size = 0;
    for (const StereoSample pair : std::span(audio_frame).first(AUDIO_LENGTH_Z))
        for (const i16 sample : {pair.left, pair.right}) {
            if (sample_size == DEEP_SAMPLE) bytes[size++] = u8(sample);
            bytes[size++] =
                u8(sample >> 8) ^ (sample_size == SHALLOW_SAMPLE ? 0x80 : 0); // 8-bit samples are unsigned
        }
    if (size > MAX_DATA_SIZE - session_wavesize) return report_loss();

    const std::size_t written = fwrite1(ByteView(bytes).first(size), session_wavefile.get());
    // Part of a pair would turn all that follows into noise, should the disc find room again.
    session_wavesize += u32(written - written % (CHANNELS * sample_size));
    if (written == size) return;
    std::fseek(session_wavefile.get(), HEADER_SIZE + session_wavesize, SEEK_SET);
    report_loss();
}

int session_closewave() {
    if (!session_wavefile) return 1;
    const bool sized = stream_rewind(session_wavefile.get()) &&
                       fwrite1(wave_header(), session_wavefile.get()) == HEADER_SIZE;
    if (std::fclose(session_wavefile.release()) != 0 || !sized) report_loss();
    return 0;
}
