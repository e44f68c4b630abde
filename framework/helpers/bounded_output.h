// Where codecs and file headers put their bytes. It never leaves its target: what does not fit is dropped
// and remembered, so a codec writes a whole token first and asks ok() afterwards.
#pragma once

#include <algorithm>

#include "framework/helpers/byte_order.h"
#include "framework/helpers/types.h"

class BoundedOutput {
public:
    explicit BoundedOutput(ByteSpan bytes) : target(bytes) {}

    bool ok() const { return !failed; }
    std::size_t room() const { return target.size() - length; }
    ByteSpan written() const { return target.first(length); }

    // What a codec returns: the number of bytes written, or -1.
    int result() const { return failed ? -1 : int(length); }

    void byte(u32 value) { fill(u8(value), 1); }
    void le16(u32 value) {
        byte(value);
        byte(value >> 8);
    }
    void le32(u32 value) { put_little_endian(claim(4), value); }
    void be16(u32 value) { put_big_endian(claim(2), value); }
    void be32(u32 value) { put_big_endian(claim(4), value); }
    void fill(u8 value, std::size_t count) { std::ranges::fill(claim(count), value); }
    void write(ByteView bytes) {
        const ByteSpan place = claim(bytes.size());
        std::copy_n(bytes.begin(), place.size(), place.begin());
    }

    // Repeats earlier output byte by byte, so that a copy which overlaps itself continues its pattern.
    void repeat(std::size_t distance, std::size_t count) {
        failed |= distance == 0 || distance > length;
        std::size_t from = length - distance;
        for (u8& copy : claim(count)) copy = target[from++];
    }

private:
    // The next `count` bytes; none once anything has failed.
    ByteSpan claim(std::size_t count) {
        failed |= count > room();
        if (failed) return {};
        length += count;
        return target.subspan(length - count, count);
    }

    ByteSpan target;
    std::size_t length = 0;
    bool failed = false;
};
