// The LZF packer and unpacker.
#include "framework/packers/lzf.h"

#include <numeric>
#include <optional>

#include "framework/helpers/bounded_output.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/digits.h"
#include "framework/helpers/match_chains.h"

// A token is a byte DDDLLMMM (distance mode, literal count code, match length code), followed by the
// count's extension, the literals, the distance and the length's extension. Fields of four bits share
// bytes in pairs, even across tokens: the first brings the byte and takes its high half.

namespace {

// Distances are stored counting down from the farthest of their mode. In the first three modes the
// mode's lowest bit is one more bit of the distance.
enum DistanceMode { NIBBLE_MODE = 0, BYTE_MODE = 2, NIBBLE_BYTE_MODE = 4, WORD_MODE = 6, REPEAT_MODE = 7 };
constexpr int NIBBLE_REACH = 32;
constexpr int BYTE_REACH = 512;
constexpr int NIBBLE_BYTE_REACH = 8704;
constexpr int WORD_REACH = 65536;
constexpr int MODE_BIT_OF_BYTE = 0x100; // the ninth bit of a distance stored in a byte goes to the mode
constexpr int NIBBLE_OF_WORD = 9;       // and with the nibble before it, the bits above those nine

// The last token has this mode, the sum of all unpacked bytes for its distance and a reserved length.
constexpr int END_MODE = BYTE_MODE + 1;
constexpr u8 END_LENGTH_BYTE = 232;

constexpr int MODE_SHIFT = 5;
constexpr int LITERALS_SHIFT = 3;
constexpr int NIBBLES_PER_BYTE = 2; // what a literal costs

// A count is its code in the token; the highest code leads on to a nibble, the highest nibble to a byte,
// and the highest bytes to a 16-bit word.
constexpr int LAST_NIBBLE = 15;
constexpr int SMALLEST_WORD = 256;
constexpr int LARGEST_WORD = 0xFFFF;

struct CountField {
    int smallest;
    int last_code;
    int last_byte; // that is a count
    int word_mark; // the first byte that announces a word

    constexpr int nibble_base() const { return smallest + last_code; }
    constexpr int byte_base() const { return nibble_base() + LAST_NIBBLE; }
    constexpr int code(int count) const { return std::min(count - smallest, last_code); }
};
constexpr CountField LITERALS{.smallest = 0, .last_code = 3, .last_byte = 238, .word_mark = 239};
constexpr CountField LENGTH{.smallest = 2, .last_code = 7, .last_byte = 231, .word_mark = 233};

constexpr int COUNT_INVALID = -1;
constexpr int COUNT_END = -2;

constexpr int MAX_CANDIDATES = 4096;
constexpr std::size_t END_TOKEN_ROOM = 7; // its literals aside

u8 checksum(ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), u8(0));
}

struct Packer {
    BoundedOutput output;
    std::optional<std::size_t> half_filled{}; // the byte whose low nibble is still free
    int last_distance = 0;
};

void bin2lzf_encode(Packer& packer, int nibble) {
    if (packer.half_filled) {
        if (packer.output.ok()) packer.output.written()[*packer.half_filled] |= u8(nibble);
        packer.half_filled.reset();
    } else {
        packer.half_filled = packer.output.written().size();
        packer.output.byte(nibble << NIBBLE_BITS);
    }
}

void write_extension(Packer& packer, const CountField& field, int count) {
    if (count < field.nibble_base()) return;
    bin2lzf_encode(packer, std::min(count - field.nibble_base(), LAST_NIBBLE));
    if (count < field.byte_base()) return;
    if (count - field.byte_base() <= field.last_byte) {
        packer.output.byte(count - field.byte_base());
    } else {
        packer.output.byte(field.word_mark);
        packer.output.le16(count);
    }
}

void begin_token(Packer& packer, int mode, ByteView literals, int length_code) {
    const int count = int(literals.size());
    packer.output.byte(mode << MODE_SHIFT | LITERALS.code(count) << LITERALS_SHIFT | length_code);
    write_extension(packer, LITERALS, count);
    packer.output.write(literals);
}

void write_match(Packer& packer, ByteView literals, LzMatch match) {
    const auto begin = [&](int mode) { begin_token(packer, mode, literals, LENGTH.code(match.length)); };
    if (match.distance == packer.last_distance) {
        begin(REPEAT_MODE);
    } else if (match.distance <= NIBBLE_REACH) {
        const int stored = NIBBLE_REACH - match.distance;
        begin(NIBBLE_MODE + !(stored & 1));
        bin2lzf_encode(packer, stored >> 1);
    } else if (match.distance <= BYTE_REACH) {
        const int stored = BYTE_REACH - match.distance;
        begin(BYTE_MODE + !(stored & MODE_BIT_OF_BYTE));
        packer.output.byte(stored);
    } else if (match.distance <= NIBBLE_BYTE_REACH) {
        const int stored = NIBBLE_BYTE_REACH - match.distance;
        begin(NIBBLE_BYTE_MODE + !(stored & MODE_BIT_OF_BYTE));
        bin2lzf_encode(packer, stored >> NIBBLE_OF_WORD);
        packer.output.byte(stored);
    } else {
        const int stored = WORD_REACH - match.distance;
        begin(WORD_MODE);
        packer.output.byte(stored >> 8);
        packer.output.byte(stored);
    }
    write_extension(packer, LENGTH, match.length);
    packer.last_distance = match.distance;
}

// The costs of a match's two fields, in nibbles, with half the token byte laid on each.
int distance_cost(int distance, int last_distance) {
    if (distance == last_distance) return 1;
    return 2 + (distance > NIBBLE_REACH) + (distance > BYTE_REACH) + (distance > NIBBLE_BYTE_REACH);
}

int length_cost(int length) {
    if (length < LENGTH.nibble_base()) return 1;
    if (length < LENGTH.byte_base()) return 2;
    return length < SMALLEST_WORD ? 4 : 8;
}

int hash_pair(ByteView bytes) {
    return mgetii(bytes);
}
using Chains = MatchChains<WORD_REACH, LENGTH.smallest, hash_pair>;

// The nearest of the matches that save most; of length 0 when none saves anything.
LzMatch find_match(Chains& chains, int position, int longest, int last_distance) {
    LzMatch best;
    int best_saving = 0;
    chains.search(position, MAX_CANDIDATES, [&](int distance) {
        if (distance != last_distance && !chains.repeats(position + best.length, distance)) return true;
        const int length = chains.match_length(position, distance, longest);
        const int saving =
            NIBBLES_PER_BYTE * length - distance_cost(distance, last_distance) - length_cost(length);
        if (saving > best_saving) {
            best = {length, distance};
            best_saving = saving;
        }
        return best.length < longest;
    });
    return best;
}

struct Unpacker {
    ByteReader input;
    u8 nibbles = 0;
    bool low_nibble_waits = false;
};

int lzf2bin_decode(Unpacker& unpacker) {
    unpacker.low_nibble_waits = !unpacker.low_nibble_waits;
    if (!unpacker.low_nibble_waits) return unpacker.nibbles & NIBBLE;
    unpacker.nibbles = unpacker.input.byte();
    return unpacker.nibbles >> NIBBLE_BITS;
}

int read_count(Unpacker& unpacker, const CountField& field, int code) {
    if (code < field.last_code) return field.smallest + code;
    const int nibble = lzf2bin_decode(unpacker);
    if (nibble < LAST_NIBBLE) return field.nibble_base() + nibble;
    const int byte = unpacker.input.byte();
    if (byte <= field.last_byte) return field.byte_base() + byte;
    if (byte < field.word_mark) return COUNT_END;
    const int word = unpacker.input.le16();
    return word >= SMALLEST_WORD ? word : COUNT_INVALID;
}

// 0 stands for no valid distance, such as one that a shorter mode could have held.
int read_distance(Unpacker& unpacker, int mode, int last_distance) {
    if (mode == REPEAT_MODE) return last_distance;
    const int extra_bit = !(mode & 1);
    switch (mode & ~1) {
    case NIBBLE_MODE: return NIBBLE_REACH - (lzf2bin_decode(unpacker) << 1 | extra_bit);
    case BYTE_MODE: {
        const int distance = BYTE_REACH - (extra_bit << 8 | unpacker.input.byte());
        return distance > NIBBLE_REACH ? distance : 0;
    }
    case NIBBLE_BYTE_MODE: {
        const int nibble = lzf2bin_decode(unpacker);
        return NIBBLE_BYTE_REACH - (nibble << NIBBLE_OF_WORD | extra_bit << 8 | unpacker.input.byte());
    }
    default: {
        const int distance = WORD_REACH - unpacker.input.be16();
        return distance > NIBBLE_BYTE_REACH ? distance : 0;
    }
    }
}

} // namespace

int bin2lzf(ByteSpan target, ByteView source) {
    Packer packer{BoundedOutput(target)};
    Chains chains(source);
    int packed_up_to = 0;
    for (int position = 0; chains.can_match(position);) {
        const int longest = std::min(LARGEST_WORD, int(source.size()) - position);
        const LzMatch match = find_match(chains, position, longest, packer.last_distance);
        if (match.length == 0) {
            ++position;
            continue;
        }
        const ByteView literals = source.first(position).subspan(packed_up_to);
        if (literals.size() > LARGEST_WORD || packer.output.room() <= literals.size() + END_TOKEN_ROOM)
            return -1;
        write_match(packer, literals, match);
        position += match.length;
        packed_up_to = position;
    }

    const ByteView literals = source.subspan(packed_up_to);
    if (literals.size() > LARGEST_WORD || packer.output.room() < literals.size() + END_TOKEN_ROOM) return -1;
    begin_token(packer, END_MODE, literals, LENGTH.last_code);
    packer.output.byte(checksum(source));
    bin2lzf_encode(packer, LAST_NIBBLE);
    packer.output.byte(END_LENGTH_BYTE);
    return packer.output.result();
}

int lzf2bin(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    Unpacker unpacker{ByteReader(source)};
    int distance = 0;
    while (output.ok()) {
        const u8 token = unpacker.input.byte();
        const int mode = token >> MODE_SHIFT;
        const int literals = read_count(unpacker, LITERALS, token >> LITERALS_SHIFT & LITERALS.last_code);
        if (literals < 0) return -1;
        output.write(unpacker.input.take(literals));
        distance = read_distance(unpacker, mode, distance);
        const int length = read_count(unpacker, LENGTH, token & LENGTH.last_code);
        if (length == COUNT_INVALID || !unpacker.input.ok()) return -1;
        if (length == COUNT_END)
            return mode == END_MODE && BYTE_REACH - distance == checksum(output.written()) ? output.result()
                                                                                           : -1;
        output.repeat(distance, length);
    }
    return -1;
}
