#include "framework/helpers/file.h"

#include <array>
#include <cstdarg>

#include <sys/stat.h>

#include "framework/helpers/byte_reader.h"

i64 file_size(std::FILE* file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
}

void FileWriter::write(ByteView bytes) {
    if (ok() && !bytes.empty()) failed = std::fwrite(bytes.data(), 1, bytes.size(), stream()) != bytes.size();
}

void FileWriter::text(std::string_view characters) {
    write(as_bytes(characters));
}

void FileWriter::format(const char* pattern, ...) {
    if (!ok()) return;
    std::va_list arguments;
    va_start(arguments, pattern);
    failed = std::vfprintf(stream(), pattern, arguments) < 0;
    va_end(arguments);
}

void FileWriter::fill(u8 value, std::size_t count) {
    std::array<u8, 256> block;
    block.fill(value);
    for (; count > block.size(); count -= block.size()) write(block);
    write(std::span(block).first(count));
}

i64 FileWriter::tell() const {
    return file ? std::ftell(stream()) : -1;
}

void FileWriter::seek(i64 offset) {
    if (ok()) failed = std::fseek(stream(), long(offset), SEEK_SET) != 0;
}

bool FileWriter::flush() {
    if (ok()) failed = std::fflush(stream()) != 0 || std::ferror(stream());
    return ok();
}

bool FileWriter::close() {
    if (!file) return false;
    const bool flushed = flush();
    return std::fclose(file.release()) == 0 && flushed;
}

void FileWriter::little_endian(u32 value, int count) {
    std::array<u8, 4> bytes;
    put_little_endian(bytes, value);
    write(std::span(bytes).first(count));
}

void FileWriter::big_endian(u32 value, int count) {
    std::array<u8, 4> bytes;
    put_big_endian(bytes, value);
    write(std::span(bytes).last(count));
}
