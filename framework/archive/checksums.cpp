// CRC-32, a nibble at a time, and Adler-32.
#include "framework/archive/checksums.h"

#include <array>

#include "framework/helpers/digits.h"

namespace {

// Both checksums map a running value to the next, so input may come in pieces; the inversions that
// finish a CRC stay outside its step, as they would break such chaining.
constexpr u32 CRC_POLYNOMIAL = 0xEDB88320; // reflected
constexpr u32 ADLER_MODULUS = 65521;

// The register after each nibble has been shifted out of it.
constexpr auto CRC_NIBBLES = [] {
    std::array<u32, 16> table{};
    for (u32 nibble = 0; nibble < table.size(); ++nibble) {
        u32 crc = nibble;
        // Entry 1 becomes the polynomial at the first shift, then halves three times to
        // 0x1DB71064.
        for (int bit = 0; bit < NIBBLE_BITS; ++bit) crc = crc >> 1 ^ (crc & 1 ? CRC_POLYNOMIAL : 0);
        table[nibble] = crc;
    }
    return table;
}();

} // namespace

u32 ccitt32(u32 crc, ByteView bytes) {
    for (const u8 byte : bytes) {
        crc ^= byte;
        // The low nibble goes first, as the register is reflected.
        crc = crc >> NIBBLE_BITS ^ CRC_NIBBLES[crc & NIBBLE];
        crc = crc >> NIBBLE_BITS ^ CRC_NIBBLES[crc & NIBBLE];
    }
    return crc;
}

u32 puff_ccitt32(ByteView bytes) {
    // Starting from all ones makes leading zero bytes count; an empty buffer gives 0.
    return ~ccitt32(~0U, bytes);
}

u32 puff_adler32(ByteView bytes, u32 running) {
    u32 sum = running & 0xFFFF;
    u32 sum_of_sums = running >> 16;
    for (const u8 byte : bytes) {
        sum += byte;
        // One subtraction replaces a division: a sum below the modulus plus at most 255 stays
        // under twice the modulus. Both halves of `running` must start below it.
        if (sum >= ADLER_MODULUS) sum -= ADLER_MODULUS;
        sum_of_sums += sum;
        if (sum_of_sums >= ADLER_MODULUS) sum_of_sums -= ADLER_MODULUS;
    }
    // From 1, the single byte 0x61 gives 0x00620062.
    return sum_of_sums << 16 | sum;
}
