// A cursor over bytes that came from outside. It never leaves them: a read past the end gives zeros or
// a short view and is remembered, so a loader reads its fields first and asks ok() once.
#pragma once

#include <algorithm>
#include <string_view>

#include "framework/helpers/byte_order.h"

// The bytes of a text, and the other way round.
inline ByteView as_bytes(std::string_view text) {
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}
inline std::string_view as_text(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteView bytes) : data(bytes) {}

    bool ok() const { return !overrun; }
    bool at_end() const { return position == data.size(); }
    std::size_t size() const { return data.size(); }
    std::size_t tell() const { return position; }
    std::size_t remaining() const { return data.size() - position; }

    void seek(std::size_t offset) {
        overrun |= offset > data.size();
        position = std::min(offset, data.size());
    }
    void skip(std::size_t count) { take(count); }

    // The next `count` bytes, or as many as are left.
    ByteView take(std::size_t count) {
        overrun |= count > remaining();
        const ByteView bytes = data.subspan(position, std::min(count, remaining()));
        position += bytes.size();
        return bytes;
    }
    ByteView rest() { return take(remaining()); }
    std::string_view text(std::size_t count) { return as_text(take(count)); }

    // Fills `target` as far as the bytes go and returns how far that was.
    std::size_t read(ByteSpan target) {
        const ByteView bytes = take(target.size());
        std::copy_n(bytes.begin(), bytes.size(), target.begin());
        return bytes.size();
    }

    // Steps over `signature` if it comes next.
    bool accept(std::string_view signature) {
        if (!as_text(data.subspan(position)).starts_with(signature)) return false;
        position += signature.size();
        return true;
    }

    u8 byte() { return u8(get_little_endian(number(1))); }
    u16 le16() { return u16(get_little_endian(number(2))); }
    u32 le24() { return get_little_endian(number(3)); }
    u32 le32() { return get_little_endian(number(4)); }
    u16 be16() { return u16(get_big_endian(number(2))); }
    u32 be24() { return get_big_endian(number(3)); }
    u32 be32() { return get_big_endian(number(4)); }

private:
    // A number that is cut short has no bytes at all, and so reads as 0.
    ByteView number(std::size_t count) {
        const ByteView bytes = take(count);
        return bytes.size() == count ? bytes : ByteView();
    }

    ByteView data;
    std::size_t position = 0;
    bool overrun = false;
};
