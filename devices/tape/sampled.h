// The parts of the two sampled formats, WAV and CSW, that every deck reads alike.
#pragma once

#include <optional>
#include <string_view>

// ---- WAV: a RIFF file of chunks, each a 32-bit name and a 32-bit size

inline constexpr int TAPE_WAV_FIRST_CHUNK = 12;
inline constexpr int TAPE_WAV_FORMAT_SIZE = 16; // the part of the "fmt " chunk that all files have

struct TapeWavFormat {
    int rate;       // sample frames a second, above 0
    int frame_size; // bytes, above 0
    bool is_signed; // the last byte of a frame is the top of a signed sample
};

// Whether the open file begins as a WAV does.
bool tape_is_wav();

// Reads TAPE_WAV_FORMAT_SIZE bytes of a "fmt " chunk's body. Nothing when they describe no signal.
std::optional<TapeWavFormat> tape_wav_format();

// ---- CSW, version 1: the lengths of alternating levels, in samples

inline constexpr std::string_view tape_header_csw1 = "Compressed Square Wave\x1A\x01";
inline constexpr int TAPE_CSW_HEADER_SIZE = 32;
inline constexpr int TAPE_CSW_RUN_LENGTH = 1; // the one compression type of this version

struct TapeCswHeader {
    int rate; // samples a second; 0 or less in a damaged file
    int compression;
    bool starts_high;
};

// When the open file is a CSW, reads its header and leaves the tape at the first run.
std::optional<TapeCswHeader> tape_csw_header();

// Reads the length of the next run. Below 1 it is the end of the tape.
int tape_csw_run();
