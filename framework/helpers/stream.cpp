// Reading and writing bytes and numbers on a plain stream.
#include "framework/helpers/stream.h"

#include <array>

#include "framework/helpers/byte_order.h"

namespace {

template <std::size_t Size, auto decode>
int get_number(std::FILE* file) {
    std::array<u8, Size> bytes;
    return fread1(bytes, file) == Size ? int(decode(bytes)) : -1;
}

template <std::size_t Size, auto encode>
bool put_number(int value, std::FILE* file) {
    std::array<u8, Size> bytes;
    encode(bytes, u32(value));
    return fwrite1(bytes, file) == Size;
}

} // namespace

std::size_t fread1(ByteSpan target, std::FILE* file) {
    std::size_t done = 0;
    while (done < target.size()) {
        const std::size_t count = std::fread(&target[done], 1, target.size() - done, file);
        if (count == 0) break;
        done += count;
    }
    return done;
}

std::size_t fwrite1(ByteView source, std::FILE* file) {
    std::size_t done = 0;
    while (done < source.size()) {
        const std::size_t count = std::fwrite(&source[done], 1, source.size() - done, file);
        if (count == 0) break;
        done += count;
    }
    return done;
}

int fgetii(std::FILE* file) {
    return get_number<2, get_little_endian>(file);
}
int fgetiii(std::FILE* file) {
    return get_number<3, get_little_endian>(file);
}
int fgetiiii(std::FILE* file) {
    return get_number<4, get_little_endian>(file);
}
int fgetmm(std::FILE* file) {
    return get_number<2, get_big_endian>(file);
}
int fgetmmm(std::FILE* file) {
    return get_number<3, get_big_endian>(file);
}
int fgetmmmm(std::FILE* file) {
    return get_number<4, get_big_endian>(file);
}

int fputii(int value, std::FILE* file) {
    return put_number<2, put_little_endian>(value, file) ? value : -1;
}
int fputiii(int value, std::FILE* file) {
    return put_number<3, put_little_endian>(value, file) ? value : -1;
}
int fputiiii(int value, std::FILE* file) {
    return put_number<4, put_little_endian>(value, file) ? value : -1;
}
int fputmm(int value, std::FILE* file) {
    return put_number<2, put_big_endian>(value, file) ? u8(value) : -1;
}
int fputmmm(int value, std::FILE* file) {
    return put_number<3, put_big_endian>(value, file) ? u8(value) : -1;
}
int fputmmmm(int value, std::FILE* file) {
    return put_number<4, put_big_endian>(value, file) ? u8(value) : -1;
}
