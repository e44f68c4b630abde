// How every loader opens its file. A path is a plain file's, or an archive's followed by "///" and the
// name of a ZIP or GZIP member, which is extracted once and kept for the next loader that tries it.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/helpers/types.h"

inline constexpr std::string_view PUFF_SEPARATOR = "///";

// Null on failure, which includes a plain path that is no regular file (file_open).
// What puff_fopen opened, puff_fclose closes.
std::FILE* puff_fopen(const char* path, const char* mode);
int puff_fclose(std::FILE* file);

struct PuffCloser {
    void operator()(std::FILE* file) const { puff_fclose(file); }
};
using PuffFile = std::unique_ptr<std::FILE, PuffCloser>;

// A whole file in memory, for a ByteReader.
struct LoadedFile {
    Bytes bytes; // the first `limit` bytes at most
    i64 size;    // the file's full length
};
std::optional<LoadedFile> puff_load(const char* path, std::size_t limit);

// Drops the member that was kept, at shutdown.
void puff_byebye();
