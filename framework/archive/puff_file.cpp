// Opening plain files and archive members alike; a member becomes a temporary file.
#include "framework/archive/puff_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/archive/archive.h"
#include "framework/helpers/file.h"
#include "framework/helpers/session_string.h"
#include "framework/helpers/stream.h"
#include "framework/helpers/text.h"

namespace {

// The member extracted last. While a loader holds its file, it is that loader's to close.
std::FILE* puff_ffile = nullptr;
bool puff_fshut = false; // the loader has given it back
session_string puff_path;

// The member goes straight into a temporary file, which is rewound for its reader.
File extract_member(const std::string& archive, std::string_view name) {
    if (!multiglobbing(puff_pattern, archive, true) || puff_open(archive.c_str()) != 0) return nullptr;
    while (puff_head() == 0) {
        if (puff_name != name) continue;
        File file(std::tmpfile());
        const bool extracted = file && puff_body(file.get()) && std::fflush(file.get()) == 0 &&
                               !std::ferror(file.get()) && stream_rewind(file.get());
        puff_close();
        return extracted ? std::move(file) : nullptr;
    }
    return nullptr;
}

} // namespace

std::FILE* puff_fopen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    const std::string_view whole = path;
    const std::size_t separator = strrstr(whole, PUFF_SEPARATOR);
    if (separator == whole.npos || std::strpbrk(mode, "w+")) return file_open(path, mode).release();
    if (whole.size() > session_string::CAPACITY) return nullptr;

    if (puff_fshut && whole == puff_path.view() && stream_rewind(puff_ffile)) {
        puff_fshut = false;
        return puff_ffile;
    }
    if (puff_fshut) puff_byebye();

    File file = extract_member(std::string(path, separator), whole.substr(separator + PUFF_SEPARATOR.size()));
    if (!file) return nullptr;
    puff_path.assign(whole);
    puff_ffile = file.release();
    return puff_ffile;
}

int puff_fclose(std::FILE* file) {
    if (!file) return EOF;
    if (file != puff_ffile) return std::fclose(file);
    puff_fshut = true;
    return 0;
}

std::optional<LoadedFile> puff_load(const char* path, std::size_t limit) {
    const PuffFile file(puff_fopen(path, "rb"));
    const i64 size = file ? file_size(file.get()) : -1;
    if (size < 0) return {};
    Bytes bytes(std::min<u64>(size, limit));
    if (fread1(bytes, file.get()) != bytes.size()) return {};
    return LoadedFile{std::move(bytes), size};
}

void puff_byebye() {
    if (puff_fshut) std::fclose(puff_ffile);
    puff_ffile = nullptr;
    puff_fshut = false;
    puff_path.clear();
}
