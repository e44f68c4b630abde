// The REU's and the GeoRAM's registers, and the expansion's contents as a file.
#include "machines/c64/expansion.h"

#include <algorithm>

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/file.h"

namespace {

// Passes register writes to the GeoRAM if it is fitted and otherwise to the REU, where a command
// may start a transfer at once. Commands and GeoRAM writes end in mmu_update, since they can
// change what the map has to show or hook.
constexpr u16 REU_START = 0xDF00, GEORAM_PAGE_REGISTER = 0xDFFE, GEORAM_BLOCK_REGISTER = 0xDFFF;

// A command that is to wait for a write to $FF00 needs the map to hook that page.
void reu_kick() {
    constexpr u8 START_NOW = REU_COMMAND_EXECUTE | REU_COMMAND_AT_ONCE;
    if ((reu_table[REU_COMMAND] & START_NOW) == START_NOW) reu_decode();
    mmu_update();
}

// A write to the status register is dropped. The others are just stored, and take effect when a
// command arrives.
void reu_send(int index, u8 value) {
    if (index != REU_STATUS) reu_table[index] = value;
    if (index == REU_COMMAND) reu_kick();
}

void georam_send(u16 address, u8 value) {
    if (address == GEORAM_PAGE_REGISTER) georam_page = value % GEORAM_PAGES;
    if (address == GEORAM_BLOCK_REGISTER) georam_block = value;
    mmu_update();
}

} // namespace

u8 reu_recv(int index) {
    // Taken before the mismatch flag is cleared, so the read that clears the flag still reports
    // it.
    const u8 value = reu_table[index];
    if (index == REU_STATUS) reu_table[REU_STATUS] &= ~REU_STATUS_MISMATCH;
    return value;
}

// Without a GeoRAM, writes below $DF00 are ignored; from there on, the remainder makes the REU's
// registers repeat.
void expansion_send(u16 address, u8 value) {
    if (georam_yes)
        georam_send(address, value);
    else if (address >= REU_START)
        reu_send(address % int(reu_table.size()), value);
}

void reu_decode() {
    const int length = mgetii(reu_table, REU_LENGTH);
    reu_word = mgetii(reu_table, REU_C64_ADDRESS);
    reu_addr = int(mgetiiii(reu_table, REU_RAM_ADDRESS) & REU_ADDR_MASK);
    // A length of 0 means the full 65536 bytes.
    reu_size = length ? length : 64 * KB;
}

void expansion_clean() {
    reu_table[REU_STATUS] &= REU_STATUS_DONE | REU_STATUS_MISMATCH;
    ram_dirty = std::min(ram_dirty, ram_cap);
}

int expansion_load(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, expansion_ram().size());
    if (!file || file->bytes.empty()) return 1;
    std::ranges::copy(file->bytes, expansion_ram().begin());
    // ram_dirty is an index, not a count: a file of 1000 bytes raises it to at least 999, and a
    // higher mark stays.
    ram_dirty = std::max(ram_dirty, int(file->bytes.size()) - 1);
    return 0;
}

int expansion_save(const char* path) {
    FileWriter file = FileWriter::replacing(path);
    file.write(expansion_ram());
    return file.close() ? 0 : 1;
}
