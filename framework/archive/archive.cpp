// The records of ZIP and GZIP archives, and the extraction of their members.
#include "framework/archive/archive.h"

#include <array>
#include <limits>
#include <new>
#include <optional>

#include "framework/archive/checksums.h"
#include "framework/archive/inflate.h"
#include "framework/helpers/file.h"
#include "framework/helpers/stream.h"
#include "framework/helpers/text.h"

namespace {

enum Method { STORED = 0, DEFLATED = 8 };

constexpr i64 LARGEST_MEMBER = std::numeric_limits<i32>::max();
constexpr i64 BEST_DEFLATE_RATIO = 1032;         // 258 bytes from two bits
constexpr std::size_t COPY_PIECE_SIZE = 64 * KB; // of a stored member, copied at a time

constexpr std::string_view GZIP_SIGNATURE = "\x1F\x8B\x08"; // the method included
constexpr int GZIP_HEADER_SIZE = 10;
constexpr int GZIP_FLAGS = 3;
constexpr int GZIP_TRAILER_SIZE = 8;
constexpr int GZIP_HEADER_CRC_SIZE = 2;
enum GzipFlag { HAS_HEADER_CRC = 0x02, HAS_EXTRA_FIELD = 0x04, HAS_NAME = 0x08, HAS_COMMENT = 0x10 };

// The ZIP records: each one's signature, size without its variable parts, and the offsets of its fields.
constexpr std::string_view END_SIGNATURE = "PK\5\6";
constexpr int END_SIZE = 22;
constexpr i64 END_SEARCH_RANGE = 64 * KB;
enum EndField {
    END_DISC_NUMBERS = 4,
    END_ENTRIES_HERE = 8,
    END_ENTRIES = 10,
    END_DIRECTORY_SIZE = 12,
    END_DIRECTORY_OFFSET = 16,
    END_COMMENT_LENGTH = 20
};

// A ZIP written as a stream ends in records of the 64-bit format as well, which lie between the directory and
// the end record. Of those, only where they begin matters here.
constexpr std::string_view ZIP64_END_SIGNATURE = "PK\6\6";
constexpr int ZIP64_END_SIZE = 56;
constexpr int ZIP64_END_SIZE_FIELD = 4; // 64 bits: the size of what follows that field
constexpr int ZIP64_END_COUNTED_SIZE = ZIP64_END_SIZE - 12;
constexpr int ZIP64_END_SIZE_HIGH = ZIP64_END_SIZE_FIELD + 4; // the upper half of that size
constexpr std::string_view ZIP64_LOCATOR_SIGNATURE = "PK\6\7";
constexpr int ZIP64_LOCATOR_SIZE = 20;

constexpr std::string_view ENTRY_SIGNATURE = "PK\1\2";
constexpr int ENTRY_SIZE = 46;
constexpr std::size_t LONGEST_NAME = 255;
constexpr u16 LAST_METHOD = 0xFF; // the methods are kept in a byte
enum EntryField {
    ENTRY_METHOD = 10,
    ENTRY_CRC = 16,
    ENTRY_PACKED_SIZE = 20,
    ENTRY_PLAIN_SIZE = 24,
    ENTRY_NAME_LENGTH = 28,
    ENTRY_EXTRA_LENGTH = 30,
    ENTRY_COMMENT_LENGTH = 32,
    ENTRY_LOCAL_OFFSET = 42
};

constexpr std::string_view LOCAL_SIGNATURE = "PK\3\4";
constexpr int LOCAL_SIZE = 30;
enum LocalField { LOCAL_METHOD = 8, LOCAL_NAME_LENGTH = 26, LOCAL_EXTRA_LENGTH = 28 };

enum class Format { ZIP, GZIP_UNLISTED, GZIP_LISTED };

File puff_file;
i64 archive_size;
Format format;
i64 puff_next; // where the next directory entry lies in the file
i64 puff_diff; // the bytes before a ZIP archive, as in a self-extractor, which its offsets leave out
bool left_out; // whether an entry of the directory read so far was passed over

// The current member.
u8 puff_type;
u32 puff_hash;
i64 puff_srcl; // packed size
i64 puff_tgtl; // plain size
i64 puff_skip; // where its local header (ZIP) or its data (GZIP) lies in the file

bool lies_in_file(i64 position, i64 size) {
    return position >= 0 && size >= 0 && position + size <= archive_size;
}

// Nothing is allocated for bytes that the file does not have.
std::optional<Bytes> read_at(i64 position, i64 size) {
    if (!lies_in_file(position, size) || std::fseek(puff_file.get(), long(position), SEEK_SET) != 0)
        return {};
    Bytes bytes(size);
    if (fread1(bytes, puff_file.get()) != bytes.size()) return {};
    return bytes;
}

std::optional<Bytes> read_record(i64 position, i64 size, std::string_view signature) {
    auto record = read_at(position, size);
    if (record && !as_text(*record).starts_with(signature)) record.reset();
    return record;
}

void skip_gzip_text() {
    while (std::fgetc(puff_file.get()) > 0) continue;
}

bool open_gzip(std::string_view path) {
    const auto header = read_record(0, GZIP_HEADER_SIZE, GZIP_SIGNATURE);
    if (!header) return false;
    std::FILE* const file = puff_file.get();
    const u8 flags = (*header)[GZIP_FLAGS];
    if (flags & HAS_EXTRA_FIELD) std::fseek(file, std::max(fgetii(file), 0), SEEK_CUR);
    if (flags & HAS_NAME) skip_gzip_text();
    if (flags & HAS_COMMENT) skip_gzip_text();
    puff_skip = std::ftell(file) + (flags & HAS_HEADER_CRC ? GZIP_HEADER_CRC_SIZE : 0);

    const i64 trailer = archive_size - GZIP_TRAILER_SIZE;
    std::fseek(file, long(trailer), SEEK_SET);
    puff_hash = u32(fgetiiii(file));
    puff_tgtl = u32(fgetiiii(file));
    puff_srcl = trailer - puff_skip;
    puff_type = DEFLATED;

    const std::string_view file_name = path_name(path);
    puff_name = file_name.substr(0, file_name.rfind('.'));
    format = Format::GZIP_UNLISTED;
    return true;
}

// Whether the file's last bytes begin with the end record of an archive that is all on one disc.
bool is_end_record(ByteView bytes) {
    return as_text(bytes).starts_with(END_SIGNATURE) && mgetiiii(bytes, END_DISC_NUMBERS) == 0 &&
           mgetii(bytes, END_ENTRIES_HERE) == mgetii(bytes, END_ENTRIES) &&
           END_SIZE + mgetii(bytes, END_COMMENT_LENGTH) <= std::ssize(bytes);
}

// Where the directory ends, for an end record at `end`: at the 64-bit records before it, if there are any.
i64 directory_end(i64 end) {
    const i64 zip64_end = end - ZIP64_LOCATOR_SIZE - ZIP64_END_SIZE;
    const auto zip64 = read_record(zip64_end, ZIP64_END_SIZE, ZIP64_END_SIGNATURE);
    const bool has_zip64 =
        zip64 && read_record(end - ZIP64_LOCATOR_SIZE, ZIP64_LOCATOR_SIZE, ZIP64_LOCATOR_SIGNATURE) &&
        mgetiiii(*zip64, ZIP64_END_SIZE_FIELD) == ZIP64_END_COUNTED_SIZE &&
        mgetiiii(*zip64, ZIP64_END_SIZE_HIGH) == 0;
    return has_zip64 ? zip64_end : end;
}

bool open_zip() {
    const i64 tail_size = std::min(archive_size, END_SEARCH_RANGE);
    const auto tail = read_at(archive_size - tail_size, tail_size);
    if (!tail) return false;
    for (i64 from_end = END_SIZE; from_end <= tail_size; ++from_end) {
        const ByteView record = ByteView(*tail).last(from_end);
        if (!is_end_record(record)) continue;
        puff_next = directory_end(archive_size - from_end) - mgetiiii(record, END_DIRECTORY_SIZE);
        puff_diff = puff_next - mgetiiii(record, END_DIRECTORY_OFFSET);
        format = Format::ZIP;
        return true;
    }
    return false;
}

// The directory ends at the first record that is no entry. An entry whose name is too long to keep is
// passed over; each one takes up more than the longest name, so that the entries to pass over run out
// with the file.
bool read_zip_entry() {
    for (;;) {
        const auto entry = read_record(puff_next, ENTRY_SIZE, ENTRY_SIGNATURE);
        if (!entry) return false;
        const i64 entry_start = puff_next;
        const u16 method = mgetii(*entry, ENTRY_METHOD);
        const u16 name_length = mgetii(*entry, ENTRY_NAME_LENGTH);
        if (method > LAST_METHOD || name_length == 0) return false;
        puff_next += ENTRY_SIZE + name_length + mgetii(*entry, ENTRY_EXTRA_LENGTH) +
                     mgetii(*entry, ENTRY_COMMENT_LENGTH);
        if (name_length > LONGEST_NAME) {
            left_out = true;
            continue;
        }
        const auto name = read_at(entry_start + ENTRY_SIZE, name_length);
        if (!name) return false;

        puff_name.assign(name->begin(), std::ranges::find(*name, 0));
        puff_type = u8(method);
        puff_hash = mgetiiii(*entry, ENTRY_CRC);
        puff_srcl = mgetiiii(*entry, ENTRY_PACKED_SIZE);
        puff_tgtl = mgetiiii(*entry, ENTRY_PLAIN_SIZE);
        puff_skip = mgetiiii(*entry, ENTRY_LOCAL_OFFSET) + puff_diff;
        return true;
    }
}

// Where the member's data begins, or -1.
i64 find_data() {
    if (format != Format::ZIP) return puff_skip;
    const auto local = read_record(puff_skip, LOCAL_SIZE, LOCAL_SIGNATURE);
    if (!local || (*local)[LOCAL_METHOD] != puff_type) return -1;
    return puff_skip + LOCAL_SIZE + mgetii(*local, LOCAL_NAME_LENGTH) + mgetii(*local, LOCAL_EXTRA_LENGTH);
}

// Where a member goes as it is extracted, piece by piece; its length and CRC-32 are counted on the way.
struct MemberOutput {
    std::FILE* file;
    i64 length = 0;
    u32 crc = ~0U;

    bool write(ByteView piece) {
        length += std::ssize(piece);
        crc = ccitt32(crc, piece);
        return fwrite1(piece, file) == piece.size();
    }
};

bool copy_stored(i64 data, MemberOutput& output) {
    if (std::fseek(puff_file.get(), long(data), SEEK_SET) != 0) return false;
    Bytes buffer(COPY_PIECE_SIZE);
    for (i64 left = puff_tgtl; left > 0; left -= std::ssize(buffer)) {
        if (left < std::ssize(buffer)) buffer.resize(left);
        if (fread1(buffer, puff_file.get()) != buffer.size() || !output.write(buffer)) return false;
    }
    return true;
}

bool inflate_member(i64 data, MemberOutput& output) {
    if (std::fseek(puff_file.get(), long(data), SEEK_SET) != 0) return false;
    return puff_stream(puff_file.get(), puff_srcl, puff_tgtl,
                       [&](ByteView piece) { return output.write(piece); }) == puff_tgtl;
}

bool extract(std::FILE* target) {
    if (puff_tgtl > LARGEST_MEMBER || puff_srcl > LARGEST_MEMBER || !lies_in_file(puff_skip, puff_srcl))
        return false;
    MemberOutput output{target};
    if (puff_tgtl > 0) {
        const i64 data = find_data();
        if (puff_srcl == 0 || !lies_in_file(data, puff_srcl)) return false;
        if (puff_type == STORED && puff_tgtl <= puff_srcl) {
            if (!copy_stored(data, output)) return false;
        } else if (puff_type != DEFLATED || puff_tgtl > puff_srcl * BEST_DEFLATE_RATIO ||
                   !inflate_member(data, output)) {
            return false;
        }
    }
    return output.length == puff_tgtl && ~output.crc == puff_hash;
}

} // namespace

int puff_open(const char* path) {
    left_out = false;
    puff_file = file_open(path, "rb");
    if (!puff_file) return -1;
    archive_size = file_size(puff_file.get());
    if (open_gzip(path) || open_zip()) return 0;
    puff_close();
    return 1;
}

int puff_head() {
    if (!puff_file) return -1;
    if (format == Format::GZIP_UNLISTED) {
        format = Format::GZIP_LISTED;
        return 0;
    }
    if (format == Format::ZIP && read_zip_entry()) return 0;
    puff_close();
    return 1;
}

bool puff_body(std::FILE* target) {
    if (!puff_file) return false;
    try {
        return extract(target);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void puff_close() {
    puff_file.reset();
}

bool puff_left_out() {
    return left_out;
}
