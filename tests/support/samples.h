// Data for testing the packers: bytes written as text, and a source that repeats itself as real data does.
// Like random_bytes, it is the same on every system.
#pragma once

#include <random>
#include <string>

#include "framework/helpers/digits.h"

// Pairs of hexadecimal digits; spaces do not count.
inline Bytes from_hex(std::string text) {
    std::erase(text, ' ');
    Bytes bytes(text.size() / 2);
    hexa2byte(bytes, text);
    return bytes;
}

// Literals and copies, with counts and distances of every order of magnitude.
inline Bytes repetitive_bytes(std::size_t count, u32 seed = 1) {
    std::mt19937 random(seed);
    const auto any_size = [&](int max_bits) {
        const u32 limit = 2U << random() % max_bits;
        return random() % limit;
    };
    Bytes bytes{0};
    while (bytes.size() < count) {
        for (auto literals = any_size(9); literals > 0; --literals) bytes.push_back(u8(random()));
        const std::size_t distance = 1 + any_size(17) % bytes.size();
        for (auto length = any_size(10); length > 0; --length)
            bytes.push_back(bytes[bytes.size() - distance]);
    }
    bytes.resize(count);
    return bytes;
}
