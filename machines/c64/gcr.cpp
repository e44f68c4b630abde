// The code of five bits for four, in both directions.
#include "machines/c64/gcr.h"

#include <array>

#include "framework/helpers/digits.h"

namespace {

constexpr int NIBBLES_PER_BYTE = 2;
// Eight nibbles of five bits make 40 bits, so four bytes become exactly five and a u64 holds a
// whole group.
constexpr int GROUP_NIBBLES = NIBBLES_PER_BYTE * GCR_GROUP_BYTES, CODE_BITS = 5;

constexpr std::array<u8, 16> disc_hex2gcr{0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                          0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};

constexpr u8 NO_CODE = 0xFF;
// The inverse of the table above. Sixteen of the 32 five-bit values are codes, and the others keep
// NO_CODE.
constexpr auto disc_gcr2hex = [] {
    std::array<u8, 1 << CODE_BITS> table{};
    table.fill(NO_CODE);
    for (std::size_t nibble = 0; nibble < disc_hex2gcr.size(); ++nibble)
        table[disc_hex2gcr[nibble]] = u8(nibble);
    return table;
}();

} // namespace

// Four zero bytes become eight times 01010, which is 52 94 A5 29 4A in hexadecimal.
int disc_byte2gcr(ByteSpan target, ByteView source) {
    for (; source.size() >= GCR_GROUP_BYTES; source = source.subspan(GCR_GROUP_BYTES)) {
        u64 bits = 0;
        for (const u8 byte : source.first(GCR_GROUP_BYTES)) {
            bits = bits << CODE_BITS | disc_hex2gcr[byte >> NIBBLE_BITS];
            bits = bits << CODE_BITS | disc_hex2gcr[byte & NIBBLE];
        }
        for (int i = GCR_GROUP_CODED; i-- > 0; bits >>= 8) target[i] = u8(bits);
        target = target.subspan(GCR_GROUP_CODED);
    }
    return !source.empty();
}

// A bad code does not stop the loop: the remaining groups are still decoded, and the result alone
// tells of it.
int disc_gcr2byte(ByteSpan target, ByteView source) {
    bool valid = true;
    for (; source.size() >= GCR_GROUP_CODED; source = source.subspan(GCR_GROUP_CODED)) {
        u64 bits = 0;
        for (const u8 byte : source.first(GCR_GROUP_CODED)) bits = bits << 8 | byte;
        for (int i = 0; i < GROUP_NIBBLES; ++i) {
            // The shift runs from 35 for the first nibble down to 0, and the remainder by 32 keeps
            // five bits.
            const u8 nibble =
                disc_gcr2hex[(bits >> CODE_BITS * (GROUP_NIBBLES - 1 - i)) % disc_gcr2hex.size()];
            valid &= nibble != NO_CODE;
            // The high nibble overwrites the old byte, and the low one is then merged in.
            target[i / NIBBLES_PER_BYTE] =
                u8(i % NIBBLES_PER_BYTE ? target[i / NIBBLES_PER_BYTE] | nibble : nibble << NIBBLE_BITS);
        }
        target = target.subspan(GCR_GROUP_BYTES);
    }
    return !valid || !source.empty();
}
