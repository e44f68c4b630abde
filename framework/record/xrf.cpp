// The encoder of an XRF film's streams.
#include "framework/record/xrf.h"

#include <bit>
#include <cstdlib>

namespace {

constexpr u8 FIRST_BIT = 0x80;                    // bits fill each byte from the top
constexpr u8 SOLID_LOW = 0x00, SOLID_HIGH = 0xFF; // the runs that need no byte
constexpr u8 FIRST_RUN_BYTE = 0x80;               // what a repeated run stands for at the start
constexpr u8 SIGN_BIT = 0x80;                     // turned over in a stream that runs backwards
constexpr int END_MARK_BITS = 3;                  // not solid, one long, not repeated

struct XrfStream {
    ByteSpan bytes;
    std::size_t size = 0;
    std::size_t bit_byte = 0;     // where the next bit goes
    u8 bit_mask = 0;              // 0 when that byte is full
    u8 run_byte = FIRST_RUN_BYTE; // of the last run that was neither 0x00 nor 0xFF
};

void put_byte(XrfStream& stream, u8 value) {
    stream.bytes[stream.size++] = value;
}

void xrf_encodebool(XrfStream& stream, bool bit) {
    if (stream.bit_mask == 0) {
        stream.bit_byte = stream.size;
        stream.bit_mask = FIRST_BIT;
        put_byte(stream, 0);
    }
    if (bit) stream.bytes[stream.bit_byte] |= stream.bit_mask;
    stream.bit_mask >>= 1;
}

// Each bit below the value's leading 1 follows a 1, and a 0 ends the code.
void xrf_encodegamma(XrfStream& stream, std::size_t value) {
    for (std::size_t bit = std::bit_floor(value) >> 1; bit != 0; bit >>= 1) {
        xrf_encodebool(stream, true);
        xrf_encodebool(stream, value & bit);
    }
    xrf_encodebool(stream, false);
}

void put_run(XrfStream& stream, u8 value, std::size_t length) {
    const bool solid = value == SOLID_LOW || value == SOLID_HIGH;
    xrf_encodebool(stream, solid);
    xrf_encodegamma(stream, length - 1);
    if (solid) {
        xrf_encodebool(stream, value == SOLID_HIGH);
        return;
    }
    xrf_encodebool(stream, value == stream.run_byte);
    if (value != stream.run_byte) put_byte(stream, value);
    stream.run_byte = value;
}

// Two zeros spelt out as an ordinary run, which data never is.
void put_end_mark(XrfStream& stream) {
    for (int bit = 0; bit < END_MARK_BITS; ++bit) xrf_encodebool(stream, false);
    put_byte(stream, SOLID_LOW);
}

} // namespace

std::size_t xrf_encode(ByteSpan target, ByteView source, std::size_t count, int step) {
    XrfStream stream{target};
    const std::size_t stride = std::abs(step);
    const u8 flip = step < 0 ? SIGN_BIT : 0;
    const auto put_literals = [&](std::size_t first, std::size_t last) {
        xrf_encodegamma(stream, last - first + 1);
        for (std::size_t i = first; i < last; ++i) put_byte(stream, source[i * stride] ^ flip);
    };

    std::size_t encoded = 0;
    for (std::size_t start = 0, end = 0; start < count; start = end) {
        const u8 value = source[start * stride];
        while (++end < count && source[end * stride] == value) {
        }
        if (end - start < 2) continue;
        put_literals(encoded, start);
        put_run(stream, value ^ flip, end - start);
        encoded = end;
    }
    put_literals(encoded, count);
    put_end_mark(stream);
    return stream.size;
}
