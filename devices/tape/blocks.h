// The block readers of the pulse formats. Each takes the block at the tape's position and arms the
// player's stages with it; the stages then read the block's data as they play.
#pragma once

#include <string_view>

#include "devices/tape/tape_file.h"

// Each returns false at the end of the tape.
bool tape_tzx_block();
bool tape_tap_block();
bool tape_cas_block();
bool tape_pzx_block();

// ---- What the readers share

// The block ends `length` bytes from here, however much of it is played. A negative length ends the tape.
bool tape_block_ends(int length);

// The bits in `bytes` bytes of whose last only `last_bits` count (0 stands for 8); never negative.
int tape_bit_count(i64 bytes, int last_bits);

// Adds a group of pulses to the head.
void tape_head_add(int count, int length);

// Arms the pause after the block, in milliseconds.
void tape_tzx20(int pause);

// ---- TZX: an id byte and a body whose layout depends on it

inline constexpr std::string_view tape_header_tzx1 = "ZXTape!\x1A\x01";
inline constexpr int TAPE_TZX_HEADER_SIZE = 10;

enum TzxBlock {
    TZX_NORMAL_DATA = 0x10,
    TZX_CUSTOM_DATA = 0x11,
    TZX_PURE_TONE = 0x12,
    TZX_PULSES = 0x13,
    TZX_PURE_DATA = 0x14,
    TZX_SAMPLES = 0x15,
    TZX_GENERAL_DATA = 0x19,
    TZX_PAUSE = 0x20,
    TZX_GROUP_START = 0x21,
    TZX_GROUP_END = 0x22,
    TZX_JUMP = 0x23,
    TZX_LOOP_START = 0x24,
    TZX_LOOP_END = 0x25,
    TZX_CALL = 0x26,
    TZX_RETURN = 0x27,
    TZX_SELECT = 0x28,
    TZX_STOP_48K = 0x2A,
    TZX_LEVEL = 0x2B,
    TZX_TEXT = 0x30,
    TZX_MESSAGE = 0x31,
    TZX_ARCHIVE_INFO = 0x32,
    TZX_HARDWARE = 0x33,
    TZX_EMULATION_INFO = 0x34,
    TZX_CUSTOM_INFO = 0x35,
    TZX_SNAPSHOT = 0x40,
    TZX_KANSAS = 0x4B,
    TZX_GLUE = 0x5A,
};

// Called just after a block's id: passes its fixed fields and returns the bytes from there to its end,
// a negative number when the block is damaged.
int tape_tzx1size(int id);

// ---- CAS: data in steps of eight bytes, among which this one opens each block

inline constexpr std::string_view tape_header_cas1 = "\x1F\xA6\xDE\xBA\xCC\x13\x7D\x74";
inline constexpr int TAPE_CAS_STEP = 8;

// ---- PZX: a tag, a 32-bit size and the body

inline constexpr int PZX_PULSES = tape_tag("PULS");
inline constexpr int PZX_DATA = tape_tag("DATA");
inline constexpr int PZX_PAUSE = tape_tag("PAUS");
inline constexpr int PZX_STOP = tape_tag("STOP");
inline constexpr int PZX_BROWSE = tape_tag("BRWS");

// A pulse block can be of any length, so the head holds one of its groups at a time. This fetches the next.
void tape_pzx_pulses();
