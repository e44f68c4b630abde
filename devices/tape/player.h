// The inner state of the tape player, shared by its block readers and the fast-loading helpers.
// A block plays as a chain of stages; the first whose counter is not zero makes the next edge.
#pragma once

#include <array>

#include "framework/helpers/types.h"

// ---- Time

// Pulse lengths are T-states of a 3.5 MHz clock, whatever machine plays them.
inline constexpr int TAPE_T_PER_MS = 3500;
inline constexpr int TAPE_T_PER_UNIT = 32;
inline constexpr int TAPE_UNITS_PER_SECOND = TAPE_T_PER_MS * 1000 / TAPE_T_PER_UNIT;
inline constexpr int TAPE_LEAD_IN_MS = 2000;

inline int tape_playback = 0; // units a second; in the sampled formats a unit is a sample
inline i64 tape_t = 0;        // machine time that makes no whole unit yet, times tape_playback
inline i64 tape_n = 0;        // T-states to the next edge; CSW: samples left of the run, or recorded of it

// Pulse formats: the pause due before the next block, in ms. WAV: the bytes between two that are read.
// CSW: the present level.
inline int tape_step = 0;

// TZX: the position of a call sequence's next offset. WAV: the bit that makes a sample unsigned.
// CSW: the level before the first run.
inline int tape_call0 = 0;

// ---- The stages, in the order in which they play

inline int tape_heads = 0;  // groups of equal pulses left
inline int tape_tones = 0;  // runs of pilot and sync symbols left
inline int tape_datas = 0;  // data symbols left, the one in play included
inline int tape_kansas = 0; // Kansas City bytes left, the one in play included
inline int tape_waves = 0;  // one-bit samples left
inline int tape_tails = 0;  // T-states of pause left

// Where the present stage stands. Heads and tones: the repeats left. Data and samples: the bits of
// tape_byte not yet finished. Kansas City: the part of the byte in play.
inline int tape_time = 0;
inline int tape_byte = 0;

inline constexpr int TAPE_KANSAS_START = 10;
inline constexpr int TAPE_KANSAS_FIRST_BIT = 9;
inline constexpr int TAPE_KANSAS_LAST_BIT = 2;
inline constexpr int TAPE_KANSAS_STOP = 1;

struct tape_pulse_group {
    int count, length;
};
inline constexpr int TAPE_HEAD_GROUPS = 256;
inline std::array<tape_pulse_group, TAPE_HEAD_GROUPS> tape_headcode;
inline int tape_head = 0; // the group in play

// A symbol is a short train of pulses that stands for a tone or for some data bits.
struct TapeSymbol {
    static constexpr int MAX_PULSES = 30;
    static constexpr int END = -1;

    int flags = 0; // for tape_firstbit
    std::array<int, MAX_PULSES + 1> lengths{END};
};
inline constexpr int TAPE_SYMBOLS = 256; // a symbol is chosen by a byte
inline std::array<TapeSymbol, TAPE_SYMBOLS> tape_codeitem;

// Definitions still to be read from the block when their stage begins, and the pulses of each.
inline int tape_tonecodes = 0, tape_toneitems = 0;
inline int tape_datacodes = 0, tape_dataitems = 0;

inline int tape_bits = 1;               // data bits a symbol
inline int tape_mask = 1;               // and their mask; one-bit samples: T-states a sample
inline int tape_item = 0;               // pulses begun of the symbol in play; 0 between symbols
inline int tape_code = TapeSymbol::END; // the length of its next pulse

// The data are plain bits of two pulses each, which a loader may be handed a byte at a time.
inline bool tape_feedable = false;

// Kansas City: the pulses (count and length) of the start and the stop bits, and those of a 0 and a 1,
// whose lengths are tape_tzxbit0 and tape_tzxbit1.
inline int tape_kansasin = 0, tape_kansasi = 0;
inline int tape_kansason = 0, tape_kansaso = 0;
inline int tape_kansas0n = 0, tape_kansas1n = 0;
inline bool tape_kansasrl = false; // the most significant bit comes first
inline int tape_tzxbit0 = 0, tape_tzxbit1 = 0;

inline bool tape_tail = false; // the first millisecond of the pause has been played

// ---- From block to block

inline int tape_seekcccc = 0;              // where the next block begins, or 0 for right here
inline int tape_loops = 0, tape_loop0 = 0; // repetitions left, and the position of the loop's body
inline int tape_calls = 0;                 // calls left of a call sequence

// Plays `t_states` of a pulse format.
void tape_pulses_play(i64 t_states);

// Empties every stage and forgets loops, calls and time.
void tape_pulses_reset();

// Sets the level as the image means it, before the user's polarity switch.
void tape_level_set(bool high);

// Sets the level at which a symbol begins: flags 0 make an edge, 1 none, 2 force it low, 3 high.
void tape_firstbit(int flags);

// Reads `count` symbol definitions of `pulses` lengths each; all other symbols have no pulses.
void tape_tzx19(int count, int pulses);

// The tape has ended: tells the machine, and rewinds if the user wants that.
void tape_eofmet();
