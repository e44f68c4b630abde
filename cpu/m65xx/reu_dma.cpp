// The REU's four kinds of transfer, a byte at a time.
#include "cpu/m65xx/reu_dma.h"

#include "cpu/m65xx/m6510_bus.h"
#include "framework/helpers/byte_order.h"

namespace {

// Bytes in each of the registers that a transfer leaves behind.
constexpr int C64_ADDRESS_SIZE = 2, RAM_ADDRESS_SIZE = 3, LENGTH_SIZE = 2;

enum class Transfer { STASH, FETCH, SWAP, VERIFY };

constexpr u8 NO_MEMORY = 0xFF; // what the expansion reads beyond its size

// Moves or compares one byte and adds the time to `elapsed`. False when a comparison fails.
bool transfer_byte(u16 address, int offset, int& elapsed) {
    const u8 flags = mmu_bit[address >> 8];
    const bool fitted = offset <= ram_cap;
    const u8 expansion_byte = fitted ? mem_ram[MEM_EXPANSION_START + offset] : NO_MEMORY;
    const auto stash = [&](u8 value) {
        if (!fitted) return;
        mem_ram[MEM_EXPANSION_START + offset] = value;
        ram_dirty |= offset;
    };

    switch (Transfer(reu_table[REU_COMMAND] & REU_COMMAND_TYPE)) {
    case Transfer::STASH:
        elapsed += m6510_tick(M6510_TICK_READ);
        stash(m6510_load(address, flags));
        break;
    case Transfer::SWAP:
        elapsed += m6510_tick(M6510_TICK_READ);
        if (fitted) stash(m6510_load(address, flags));
        [[fallthrough]];
    case Transfer::FETCH:
        elapsed += m6510_tick(M6510_TICK_WRITE);
        m6510_store(address, flags, expansion_byte);
        break;
    case Transfer::VERIFY:
        elapsed += m6510_tick(M6510_TICK_READ);
        return fitted && m6510_load(address, flags) == expansion_byte;
    }
    return true;
}

void set_register(int first, int size, int value) {
    put_little_endian(std::span(reu_table).subspan(first, size), value);
}

// With autoload the registers keep what the program wrote; otherwise they show where the transfer stopped.
void finish_transfer() {
    reu_table[REU_STATUS] |= REU_STATUS_DONE;
    if (reu_table[REU_COMMAND] & REU_COMMAND_AUTOLOAD) return;
    set_register(REU_C64_ADDRESS, C64_ADDRESS_SIZE, reu_word);
    set_register(REU_RAM_ADDRESS, RAM_ADDRESS_SIZE, reu_addr);
    set_register(REU_LENGTH, LENGTH_SIZE, 1);
}

} // namespace

void reu_dma_reset() {
    reu_table.fill(0);
    reu_table[REU_COMMAND] = REU_COMMAND_AT_ONCE;
    reu_size = 0;
    ram_dirty = 0;
    georam_page = 0;
    georam_block = 0;
}

void reu_dma_main(int budget) {
    int elapsed = 0;
    do {
        // The copies keep a write to $FF00 or to the command register from restarting the transfer.
        const u16 address = reu_word;
        const int offset = reu_addr & REU_ADDR_MASK;
        const int size = reu_size;
        const bool matched = transfer_byte(address, offset, elapsed);
        const u8 control = reu_table[REU_CONTROL];
        reu_word = control & REU_CONTROL_FIX_C64 ? address : address + 1;
        reu_addr = control & REU_CONTROL_FIX_RAM ? offset : (offset + 1) & REU_ADDR_MASK;
        reu_size = matched ? size - 1 : 0;
        if (!matched) reu_table[REU_STATUS] |= REU_STATUS_MISMATCH;
    } while (reu_size && elapsed < budget);
    if (!reu_size) finish_transfer();
}
