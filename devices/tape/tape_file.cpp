// The buffered reader and writer of the tape's file.
#include "devices/tape/tape_file.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/archive/puff_file.h"
#include "framework/helpers/stream.h"
#include "framework/helpers/write_back.h"

namespace {

// Positions are ints, so a longer file ends here.
constexpr int LONGEST_FILE = std::numeric_limits<int>::max();

// A recording is open, and all that has left the buffer has reached the file.
bool writing = false;

// The stream must stand at tape_filetell here. It does once the buffer has been read to its end,
// or after tape_seek has emptied it and moved the stream.
bool buffer_refill() {
    const std::size_t wanted = std::min(TAPE_BUFFER_SIZE, LONGEST_FILE - tape_filetell);
    tape_offset = 0;
    tape_length = tape ? int(fread1({tape_buffer.data(), wanted}, tape)) : 0;
    return tape_length > 0;
}

// The bytes 34 12 give 0x1234. Four bytes with the top bit set come out negative, and FF FF FF FF
// cannot be told from the -1 of a file that ends early. A value cut short still uses up the bytes
// it had.
int little_endian(int count) {
    u32 value = 0;
    for (int i = 0; i < count; ++i) {
        const int byte = tape_getc();
        if (byte < 0) return -1;
        value |= u32(byte) << (BYTE_BITS * i);
    }
    return int(value);
}

} // namespace

bool tape_file_open(const char* path) {
    tape = puff_fopen(path, "rb");
    if (!tape) return false;
    std::fseek(tape, 0, SEEK_END);
    tape_filesize = int(std::clamp<i64>(std::ftell(tape), 0, LONGEST_FILE));
    tape_filetell = 0;
    tape_buffer.fill(0);
    if (tape_filesize > 0 && stream_rewind(tape) && buffer_refill()) return true;
    tape_file_close();
    return false;
}

bool tape_file_create(const char* path) {
    tape = puff_fopen(path, "wb");
    writing = tape != nullptr;
    return writing;
}

void tape_file_close() {
    // A file opened for reading is closed here too, but only a recording reports failure. After a
    // failed flush `writing` is already false, so the user is not told twice.
    if (tape && puff_fclose(tape) != 0 && writing) write_back_failed(WRITE_BACK_TAPE);
    tape = nullptr;
    writing = false;
    tape_offset = tape_length = 0;
    tape_filetell = tape_filesize = 0;
}

int tape_seek(i64 position) {
    const int target = int(std::clamp<i64>(position, 0, tape_filesize));
    // The buffer's first byte lies at tape_filetell - tape_offset. With 1000 and 200 that is 800,
    // so a target of 900 is byte 100 of the buffer, and no file access is needed if that many were
    // read.
    const i64 offset = i64{target} - tape_filetell + tape_offset;
    if (offset >= 0 && offset < tape_length) {
        tape_offset = int(offset);
    } else {
        if (tape) std::fseek(tape, target, SEEK_SET);
        tape_offset = tape_length = 0;
    }
    return tape_filetell = target;
}

int tape_skip(i64 count) {
    return tape_seek(tape_filetell + count);
}

int tape_peekc() {
    return tape_offset < tape_length || buffer_refill() ? tape_buffer[tape_offset] : -1;
}

int tape_getc() {
    const int byte = tape_peekc();
    if (byte >= 0) {
        ++tape_offset;
        ++tape_filetell;
    }
    return byte;
}

int tape_getcc() {
    return little_endian(2);
}

int tape_getccc() {
    return little_endian(3);
}

int tape_getcccc() {
    return little_endian(4);
}

bool tape_matches(int position, std::string_view signature) {
    const int resume = tape_filetell;
    tape_seek(position);
    // Past the end tape_getc gives -1, which equals no u8, so a signature that the file cuts short
    // does not match.
    const bool found = std::ranges::all_of(signature, [](u8 byte) { return tape_getc() == byte; });
    tape_seek(resume);
    return found;
}

void tape_putc(int byte) {
    tape_buffer[tape_offset++] = u8(byte);
    if (tape_offset == TAPE_BUFFER_SIZE) tape_file_flush();
}

void tape_putcccc(u32 value) {
    for (int shift = 0; shift < 32; shift += 8) tape_putc(u8(value >> shift));
}

void tape_puts(std::string_view text) {
    for (const char character : text) tape_putc(character);
}

void tape_file_flush() {
    // The offset returns to 0 even when nothing can be written, so after a failure tape_putc goes
    // on filling the buffer within its bounds and the bytes are dropped.
    const std::size_t count = std::exchange(tape_offset, 0);
    if (!writing) return;
    writing = fwrite1({tape_buffer.data(), count}, tape) == count && std::fflush(tape) == 0;
    if (!writing) write_back_failed(WRITE_BACK_TAPE);
}
