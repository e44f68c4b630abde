// Files that close themselves, and the writer that every saver uses: it remembers its first failure,
// so a saver writes its fields first and learns from close() whether all of them reached the file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "framework/helpers/types.h"

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// As std::fopen, except that the file must be a regular one, whether it is read ("r", "rb", "r+b") or
// written ("w", "wb", "ab"). A folder, a device or a pipe fails at once, as a missing file to read does:
// it is never waited for, and no device is opened at all.
File file_open(const char* path, const char* mode);

// The file's length, or -1 for what is no regular file. The position stays where it is.
i64 file_size(std::FILE* file);

// Whether both are one file, by whatever names or links they were reached. A null file is none.
bool file_is_same(std::FILE* file, std::FILE* other);
bool file_is_at(std::FILE* file, const char* path);

class FileWriter {
public:
    FileWriter() = default;

    // A file that cannot be opened counts as the first failure. Mode "r+b" rewrites an image in place.
    explicit FileWriter(const char* path, const char* mode = "wb") : file(file_open(path, mode)) {}

    // For a file that is saved whole. Nothing touches it before close(), which leaves an older file as it
    // was, and no new one, unless there is room for all that has been written.
    static FileWriter replacing(const char* path);

    bool is_open() const { return file || draft; }
    bool ok() const { return is_open() && !failed; }
    std::FILE* stream() const { return file.get(); }

    void write(ByteView bytes);
    void text(std::string_view characters);
    [[gnu::format(printf, 2, 3)]] void format(const char* pattern, ...);
    void fill(u8 value, std::size_t count);

    void byte(u32 value) { little_endian(value, 1); }
    void le16(u32 value) { little_endian(value, 2); }
    void le24(u32 value) { little_endian(value, 3); }
    void le32(u32 value) { little_endian(value, 4); }
    void be16(u32 value) { big_endian(value, 2); }
    void be32(u32 value) { big_endian(value, 4); }

    void seek(i64 offset);

    // Both return whether everything written so far has reached the file.
    [[nodiscard]] bool flush();
    [[nodiscard]] bool close();

private:
    struct Draft {
        std::string path;
        Bytes content = {};
        std::size_t position = 0;
    };

    void little_endian(u32 value, int count);
    void big_endian(u32 value, int count);

    File file;
    std::unique_ptr<Draft> draft; // in place of the file, while replacing one
    bool failed = false;
};
