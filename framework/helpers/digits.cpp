// Conversions between bytes, nibbles and hexadecimal text.
#include "framework/helpers/digits.h"

#include <algorithm>

namespace {

constexpr std::size_t NIBBLES_PER_BYTE = 2;

// Fills `target` with numbers of `width` digits each and returns how many are missing.
int read_numbers(ByteSpan target, std::string_view text, std::size_t width) {
    // Stops at the first incomplete or unreadable number and leaves the rest of the target
    // untouched. For four bytes, "12G4" stores 12 and returns 3.
    std::size_t done = 0;
    for (; done < target.size() && text.size() >= width; ++done, text.remove_prefix(width)) {
        int value = 0;
        for (const char digit : text.substr(0, width)) value = value << NIBBLE_BITS | eval_hex(digit);
        // A negative digit sets the sign bit, and later shifts and ORs keep it, so one test finds
        // a bad digit at any place in the number.
        if (value < 0) break;
        target[done] = u8(value);
    }
    return int(target.size() - done);
}

} // namespace

std::string byte2hexa(ByteView bytes) {
    std::string text;
    for (const u8 byte : bytes) text += {hexa1[byte >> NIBBLE_BITS], hexa1[byte & NIBBLE]};
    return text;
}

std::string nibble2hexa(ByteView nibbles) {
    std::string text;
    // Only the low half counts; higher bits are ignored.
    for (const u8 nibble : nibbles) text += hexa1[nibble & NIBBLE];
    return text;
}

int hexa2byte(ByteSpan bytes, std::string_view text) {
    return read_numbers(bytes, text, NIBBLES_PER_BYTE);
}

int hexa2nibble(ByteSpan nibbles, std::string_view text) {
    return read_numbers(nibbles, text, 1);
}

void nibble2byte(ByteSpan bytes, ByteView nibbles) {
    // Only whole pairs count, so an odd nibble at the end is left out.
    const std::size_t count = std::min(bytes.size(), nibbles.size() / NIBBLES_PER_BYTE);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] =
            u8(nibbles[NIBBLES_PER_BYTE * i] << NIBBLE_BITS | (nibbles[NIBBLES_PER_BYTE * i + 1] & NIBBLE));
}

void byte2nibble(ByteSpan nibbles, ByteView bytes) {
    const std::size_t count = std::min(bytes.size(), nibbles.size() / NIBBLES_PER_BYTE);
    // The first of each pair is the high half: 35 hexadecimal becomes 3, 5. The spans must not
    // share memory, as the first write could destroy a byte not yet read.
    for (std::size_t i = 0; i < count; ++i) {
        nibbles[NIBBLES_PER_BYTE * i] = bytes[i] >> NIBBLE_BITS;
        nibbles[NIBBLES_PER_BYTE * i + 1] = bytes[i] & NIBBLE;
    }
}
