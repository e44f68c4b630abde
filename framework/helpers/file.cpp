// A file's size, and the writer that remembers its first failure.
#include "framework/helpers/file.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/helpers/byte_reader.h"

namespace {

constexpr std::size_t FILL_BLOCK = 256; // bytes written at a time when filling
constexpr std::size_t NUMBER_SIZE = 4;  // the bytes of the widest number written

bool has_identity(std::FILE* file, const struct stat& other) {
    struct stat status {};
    return file && fstat(fileno(file), &status) == 0 && status.st_dev == other.st_dev &&
           status.st_ino == other.st_ino;
}

bool write_and_close(FileWriter file, ByteView content) {
    file.write(content);
    return file.close();
}

bool cut_file(const char* path, i64 size) {
    std::error_code error;
    std::filesystem::resize_file(path, size, error);
    return !error;
}

// The content is first written after the old one, and over it only once the disc has proved to have room.
// The file stays the same one throughout, so its links and permissions are kept.
bool replace_content(const char* path, ByteView content) {
    struct stat status {};
    const bool existed = lstat(path, &status) == 0;
    FileWriter trial(path, "ab");
    if (!trial.is_open()) return false;
    const i64 old_size = file_size(trial.stream());
    const bool room = write_and_close(std::move(trial), content);
    if (old_size == 0 && room) return true; // nothing to write over

    FileWriter file = room ? FileWriter(path, "r+b") : FileWriter();
    if (file.is_open())
        return write_and_close(std::move(file), content) && cut_file(path, std::ssize(content));
    if (existed)
        cut_file(path, old_size);
    else
        std::remove(path);
    return false;
}

bool is_regular(const struct stat& status) {
    return S_ISREG(status.st_mode);
}

// The modes of std::fopen, as open() has them.
int open_flags(const char* mode) {
    const int access = std::strchr(mode, '+') ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    switch (mode[0]) {
    case 'w': return access | O_CREAT | O_TRUNC;
    case 'a': return access | O_CREAT | O_APPEND;
    default: return access;
    }
}

} // namespace

// The name is looked at before anything is opened, so that no device ever is, and what was opened is looked
// at again, in case the name has come to stand for something else in between. Meanwhile the open does not
// wait, as it would for a pipe, whether it is read or written.
File file_open(const char* path, const char* mode) {
    constexpr mode_t NEW_FILE_PERMISSIONS = 0666; // less the user's umask, as std::fopen gives
    struct stat status {};
    const bool exists = stat(path, &status) == 0;
    if (exists ? !is_regular(status) : mode[0] == 'r') return nullptr;
    const int descriptor = open(path, open_flags(mode) | O_NONBLOCK | O_NOCTTY, NEW_FILE_PERMISSIONS);
    if (descriptor < 0) return nullptr;
    if (fstat(descriptor, &status) != 0 || !is_regular(status) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return nullptr;
    }
    File file(fdopen(descriptor, mode));
    if (!file) close(descriptor);
    return file;
}

i64 file_size(std::FILE* file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && is_regular(status) ? status.st_size : -1;
}

bool file_is_same(std::FILE* file, std::FILE* other) {
    struct stat status {};
    return other && fstat(fileno(other), &status) == 0 && has_identity(file, status);
}

bool file_is_at(std::FILE* file, const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && has_identity(file, status);
}

FileWriter FileWriter::replacing(const char* path) {
    FileWriter writer;
    writer.draft = std::make_unique<Draft>(Draft{path});
    return writer;
}

void FileWriter::write(ByteView bytes) {
    if (!ok() || bytes.empty()) return;
    if (draft) {
        draft->content.resize(std::max(draft->content.size(), draft->position + bytes.size()));
        std::ranges::copy(bytes, &draft->content[draft->position]);
        draft->position += bytes.size();
    } else {
        failed = std::fwrite(bytes.data(), 1, bytes.size(), stream()) != bytes.size();
    }
}

void FileWriter::text(std::string_view characters) {
    write(as_bytes(characters));
}

void FileWriter::format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
    va_end(arguments);
    failed |= length < 0;
    if (!ok()) return;

    std::string characters(length, '\0');
    va_start(arguments, pattern);
    std::vsnprintf(characters.data(), characters.size() + 1, pattern, arguments);
    va_end(arguments);
    text(characters);
}

void FileWriter::fill(u8 value, std::size_t count) {
    std::array<u8, FILL_BLOCK> block;
    block.fill(value);
    for (; count > block.size(); count -= block.size()) write(block);
    write(std::span(block).first(count));
}

void FileWriter::seek(i64 offset) {
    failed |= offset < 0;
    if (!ok()) return;
    if (draft)
        draft->position = offset;
    else
        failed = std::fseek(stream(), long(offset), SEEK_SET) != 0;
}

bool FileWriter::flush() {
    if (file && !failed) failed = std::fflush(stream()) != 0 || std::ferror(stream());
    return ok();
}

bool FileWriter::close() {
    if (const std::unique_ptr<Draft> whole = std::move(draft))
        return !failed && replace_content(whole->path.c_str(), whole->content);
    if (!file) return false;
    const bool flushed = flush();
    return std::fclose(file.release()) == 0 && flushed;
}

void FileWriter::little_endian(u32 value, int count) {
    std::array<u8, NUMBER_SIZE> bytes;
    put_little_endian(bytes, value);
    write(std::span(bytes).first(count));
}

void FileWriter::big_endian(u32 value, int count) {
    std::array<u8, NUMBER_SIZE> bytes;
    put_big_endian(bytes, value);
    write(std::span(bytes).last(count));
}
