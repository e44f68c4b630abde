// The headers of WAV and CSW tapes, and the runs of the latter.
#include "devices/tape/sampled.h"

#include "devices/tape/tape_file.h"

bool tape_is_wav() {
    constexpr int FORM_TYPE_AT = 8; // after the tag and size of the whole file
    return tape_matches(0, "RIFF") && tape_matches(FORM_TYPE_AT, "WAVE");
}

std::optional<TapeWavFormat> tape_wav_format() {
    constexpr int SIGNED_DEPTHS = 16; // the bit that 16 and 24 have and 8 has not
    tape_skip(4);                     // the encoding and the number of channels
    const int rate = tape_getcccc();
    const int byte_rate = tape_getcccc();
    tape_skip(2); // the block alignment
    const int depth = tape_getcc();
    if (rate <= 0 || byte_rate < rate || depth < 0) return {};
    return TapeWavFormat{rate, byte_rate / rate, (depth & SIGNED_DEPTHS) != 0};
}

std::optional<TapeCswHeader> tape_csw_header() {
    if (!tape_matches(0, tape_header_csw1)) return {};
    tape_seek(tape_header_csw1.size() + 1); // any minor version will do
    const int rate = tape_getcc();
    const int compression = tape_getc();
    const bool starts_high = tape_getc() & 1;
    tape_seek(TAPE_CSW_HEADER_SIZE);
    return TapeCswHeader{rate, compression, starts_high};
}

int tape_csw_run() {
    const int samples = tape_getc();
    return samples ? samples : tape_getcccc();
}
