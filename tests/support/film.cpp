/*
 * Decodes a film file into pictures and sound, throwing where something does not fit. read_film
 * takes the header first, since the plane sizes follow from it, then passes each frame's chunk to
 * decode_picture and, if there are samples, to decode_sound. Both rely on xrf_decode leaving the
 * reader just past its end mark, where the next stream begins.
 */
#include "tests/support/film.h"

#include <stdexcept>

#include "tests/support/files.h"

namespace {

void require(bool condition, const char* complaint) {
    if (!condition) throw std::runtime_error(complaint);
}

// A byte is fetched only when its first bit is needed, so the whole bytes that xrf_decode takes
// from the same reader lie in between.
struct BitReader {
    ByteReader& bytes;
    u8 current = 0;
    int left = 0;

    bool bit() {
        if (left == 0) {
            current = bytes.byte();
            left = 8;
        }
        return current >> --left & 1;
    }

    // Each 1 announces another binary digit and a 0 ends the number: 1 0 1 1 0 gives 5. The least
    // value is 1.
    std::size_t gamma() {
        std::size_t value = 1;
        while (bit()) value = value * 2 + bit();
        return value;
    }
};

void decode_picture(Film& film, ByteReader& chunk) {
    const std::size_t width = film.width, size = width * film.height, repeats = film.half_lines ? 2 : 1;
    // Planes are XORed onto the picture before, so an empty one leaves its eight bits of every
    // pixel unchanged.
    std::vector<Pixel> picture = film.pictures.empty() ? std::vector<Pixel>(size) : film.pictures.back();
    for (const int shift : {0, 8, 16}) {
        const Bytes plane = xrf_decode(chunk);
        if (plane.empty()) continue;
        require(plane.size() * repeats == size, "a picture plane has the wrong size");
        // With half lines, rows 0 and 1 both come from the plane's row 0.
        for (std::size_t y = 0; y < size / width; ++y)
            for (std::size_t x = 0; x < width; ++x)
                picture[y * width + x] ^= plane[y / repeats * width + x] << shift;
    }
    film.pictures.push_back(std::move(picture));
}

void decode_sound(Film& film, ByteReader& chunk) {
    std::vector<Bytes> planes((film.deep ? 2 : 1) * (film.stereo ? 2 : 1));
    for (Bytes& plane : planes) {
        plane = xrf_decode(chunk);
        require(std::ssize(plane) == film.samples, "a sound plane has the wrong size");
    }
    for (int i = 0; i < film.samples; ++i)
        for (const Bytes& plane : planes) film.sound.push_back(plane[i]);
}

} // namespace

Bytes xrf_decode(ByteReader& reader) {
    BitReader bits{reader};
    Bytes decoded;
    u8 last_run = 0x80;
    while (true) {
        for (const u8 literal : reader.take(bits.gamma() - 1)) decoded.push_back(literal);
        const bool solid = bits.bit();
        const std::size_t length = bits.gamma() + 1;
        const bool flag = bits.bit();
        if (!solid && !flag) last_run = reader.byte();
        require(reader.ok(), "a stream is cut short");
        // A run value of 0 is free to mark the end, because a solid run gives 0x00 without it.
        if (!solid && last_run == 0) {
            require(length == 2, "a bad end mark");
            return decoded;
        }
        decoded.resize(decoded.size() + length, !solid ? last_run : flag ? 0xFF : 0x00);
    }
}

Film read_film(const std::string& path) {
    const Bytes bytes = read_file(path);
    ByteReader file(bytes);
    require(file.accept("XRF2!\r\n\x1A"), "not a film");
    Film film;
    film.width = file.be16();
    film.height = file.be16();
    film.samples = file.be16();
    film.rate = file.byte();
    const u8 flags = file.byte();
    film.deep = flags & 1;
    film.stereo = flags & 2;
    film.half_lines = flags & 4;
    for (u32 frames = file.be32(); frames > 0; --frames) {
        ByteReader chunk(file.take(file.be32()));
        require(file.ok(), "a chunk is cut short");
        decode_picture(film, chunk);
        if (film.samples) decode_sound(film, chunk);
        require(chunk.at_end(), "a chunk is too long");
    }
    film.trailing_bytes = file.remaining();
    return film;
}
