// An archive's directory, and the LOAD that is served from it.
#include "machines/c64/t64.h"

#include <algorithm>

#include "devices/tape/tape_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/stream.h"
#include "machines/c64/kernal.h"
#include "machines/c64/memory.h"

namespace {

constexpr int HEADER_VERSION = 0x21, HEADER_CAPACITY = 0x22, HEADER_IN_USE = 0x24, HEADER_SIZE = 0x40;
constexpr int ENTRY_SIZE = 32;
constexpr int ENTRY_TYPE = 0, ENTRY_FILE_TYPE = 1, ENTRY_START = 2, ENTRY_END = 4, ENTRY_OFFSET = 8;
constexpr u8 NAME_CHARACTER = 0x7F;

constexpr int NAME_LENGTH = 16;
using Name = std::array<u8, NAME_LENGTH>; // padded with spaces

struct Entry {
    bool is_program; // rather than a free entry or a memory dump
    u16 start, end;  // the address after the last byte
    u32 offset;      // of the bytes in the file
    Name name;
};
std::vector<Entry> directory;

Entry read_entry(int index) {
    constexpr u8 NORMAL_FILE = 1;
    const ByteView bytes = ByteView(tape_buffer).subspan(HEADER_SIZE + index * ENTRY_SIZE, ENTRY_SIZE);
    Entry entry = {.is_program = bytes[ENTRY_TYPE] == NORMAL_FILE && bytes[ENTRY_FILE_TYPE] != 0,
                   .start = mgetii(bytes, ENTRY_START),
                   .end = mgetii(bytes, ENTRY_END),
                   .offset = mgetiiii(bytes, ENTRY_OFFSET),
                   .name = {}};
    std::ranges::copy(bytes.last(NAME_LENGTH), entry.name.begin());
    return entry;
}

// The directory's size if there is none of that name.
int find_entry(const Name& name) {
    const auto matches = [&](const Entry& entry) { return entry.is_program && entry.name == name; };
    return int(std::ranges::find_if(directory, matches) - directory.begin());
}

// Without a name, or with "*", the current entry. Many archives claim more bytes than they hold.
int tape_t64load(const Name* name) {
    const int index = !name || name->front() == '*' ? tape_filetell : find_entry(*name);
    if (index >= std::ssize(directory)) return 1;
    const Entry& entry = directory[index];
    if (entry.start < mmu_cfg.size() || entry.start >= entry.end) return 1;

    if (std::fseek(tape, entry.offset, SEEK_SET) == 0)
        fread1(ByteSpan(mem_ram).subspan(entry.start, entry.end - entry.start), tape);
    mputii(mem_ram, KERNAL_LOAD_POINTER, entry.end);
    mputii(mem_ram, KERNAL_LOAD_END, entry.end);
    mem_ram[KERNAL_STATUS] = 0;
    tape_filetell = (index + 1) % tape_filesize;
    return 0;
}

} // namespace

bool t64_open() {
    const std::string_view header = as_text(tape_buffer);
    const int capacity = tape_buffer[HEADER_CAPACITY], in_use = tape_buffer[HEADER_IN_USE];
    directory.clear();
    if (header.starts_with("C64 tape image") && tape_buffer[HEADER_VERSION] == 1) {
        if (in_use > capacity || HEADER_SIZE + capacity * ENTRY_SIZE > tape_length) return false;
        for (int index = 0; index < in_use; ++index) directory.push_back(read_entry(index));
    } else if (header.starts_with("C64S tape ") && in_use <= 1 && tape_length >= HEADER_SIZE) {
        // The end address of this kind is often wrong, but its one program runs to the end of the file.
        Entry& entry = directory.emplace_back(read_entry(0));
        entry.end = u16(entry.start + u32(tape_filesize) - entry.offset);
    }
    if (directory.empty()) return false;
    tape_filesize = int(directory.size());
    tape_filetell = 0;
    return true;
}

std::string t64_describe(int index) {
    const Entry& entry = directory[index];
    std::string name;
    for (const u8 byte : entry.name)
        name += (byte & NAME_CHARACTER) < ' ' ? '?' : char(byte & NAME_CHARACTER);
    name.erase(name.find_last_not_of(' ') + 1);
    return "PROGRAM '" + name + "', " + std::to_string(entry.end - entry.start) + " bytes";
}

int t64_loadfile() {
    mem_ram[KERNAL_STATUS] = KERNAL_STATUS_SHORT_BLOCK;
    const int length = mem_ram[KERNAL_NAME_LENGTH];
    if (mem_ram[KERNAL_VERIFY] || length > NAME_LENGTH) return 1;

    const u16 address = mgetii(mem_ram, KERNAL_NAME);
    Name name;
    for (int i = 0; i < NAME_LENGTH; ++i) name[i] = i < length ? mem_ram[u16(address + i)] : ' ';
    return tape_t64load(length ? &name : nullptr);
}
