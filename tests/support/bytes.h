// Putting the bytes of a file together, and taking them apart.
#pragma once

#include <stdexcept>
#include <string_view>

#include "framework/helpers/byte_reader.h"

inline void append(Bytes& bytes, ByteView more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline Bytes operator+(Bytes bytes, ByteView more) {
    append(bytes, more);
    return bytes;
}

inline Bytes joined(std::initializer_list<ByteView> pieces) {
    Bytes whole;
    for (const ByteView piece : pieces) append(whole, piece);
    return whole;
}

// Numbers of 16 and of 32 bits, low byte first.
inline Bytes short_words(std::initializer_list<int> values) {
    Bytes bytes;
    for (const int value : values) append(bytes, Bytes{u8(value), u8(value >> 8)});
    return bytes;
}

inline Bytes long_word(std::size_t value) {
    return short_words({u16(value), u16(value >> 16)});
}

// A chunk as most formats have it: the tag, the length of the body, the body.
inline Bytes tagged(std::string_view tag, const Bytes& body) {
    return joined({as_bytes(tag), long_word(body.size()), body});
}

inline Bytes part(const Bytes& bytes, std::size_t offset, std::size_t count) {
    if (offset + count > bytes.size()) throw std::out_of_range("the part reaches past the end");
    return {bytes.begin() + offset, bytes.begin() + offset + count};
}
