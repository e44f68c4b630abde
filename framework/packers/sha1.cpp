// The SHA-1 digest of a message that is whole in memory.
#include "framework/packers/sha1.h"

#include <algorithm>
#include <bit>

#include "framework/helpers/byte_order.h"

namespace {

constexpr std::size_t BLOCK_SIZE = 64;
constexpr std::size_t LENGTH_SIZE = 8;
constexpr std::size_t ROUNDS = 80;
constexpr std::size_t ROUNDS_PER_STAGE = 20;
constexpr u32 STAGE_1 = 0x5A827999, STAGE_2 = 0x6ED9EBA1, STAGE_3 = 0x8F1BBCDC, STAGE_4 = 0xCA62C1D6;
constexpr std::size_t WORD_SIZE = 4;
constexpr int A_ROTATION = 5, B_ROTATION = 30;
constexpr u8 PADDING_MARK = 0x80; // the set bit right after the message
constexpr Sha1Digest INITIAL_STATE{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// A round's logical function plus its constant; both change every twenty rounds.
u32 round_term(std::size_t round, u32 b, u32 c, u32 d) {
    switch (round / ROUNDS_PER_STAGE) {
    case 0: return ((b & c) | (~b & d)) + STAGE_1;
    case 1: return (b ^ c ^ d) + STAGE_2;
    case 2: return ((b & c) | (b & d) | (c & d)) + STAGE_3;
    default: return (b ^ c ^ d) + STAGE_4;
    }
}

void sha1_hash(Sha1Digest& state, ByteView block) {
    std::array<u32, ROUNDS> words;
    for (std::size_t i = 0; i < BLOCK_SIZE / WORD_SIZE; ++i) words[i] = mgetmmmm(block, WORD_SIZE * i);
    for (std::size_t i = BLOCK_SIZE / WORD_SIZE; i < ROUNDS; ++i)
        words[i] = std::rotl(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);

    Sha1Digest work = state;
    for (std::size_t round = 0; round < ROUNDS; ++round) {
        const auto [a, b, c, d, e] = work;
        work = {std::rotl(a, A_ROTATION) + round_term(round, b, c, d) + e + words[round], a,
                std::rotl(b, B_ROTATION), c, d};
    }
    for (std::size_t i = 0; i < state.size(); ++i) state[i] += work[i];
}

// Pads the last, partial block with one set bit, zeros and the message's length, which may take a second.
void sha1_exit(Sha1Digest& state, ByteView tail, u64 message_bits) {
    std::array<u8, BLOCK_SIZE> block{};
    std::ranges::copy(tail, block.begin());
    block[tail.size()] = PADDING_MARK;
    if (tail.size() >= BLOCK_SIZE - LENGTH_SIZE) {
        sha1_hash(state, block);
        block.fill(0);
    }
    mputmmmm(block, BLOCK_SIZE - LENGTH_SIZE, u32(message_bits >> 32));
    mputmmmm(block, BLOCK_SIZE - LENGTH_SIZE / 2, u32(message_bits));
    sha1_hash(state, block);
}

} // namespace

Sha1Digest sha1_digest(ByteView message) {
    Sha1Digest state = INITIAL_STATE;
    ByteView rest = message;
    for (; rest.size() >= BLOCK_SIZE; rest = rest.subspan(BLOCK_SIZE))
        sha1_hash(state, rest.first(BLOCK_SIZE));
    sha1_exit(state, rest, u64(message.size()) * BYTE_BITS);
    return state;
}
