// Which chip answers the processor's accesses to the pages that the memory map has hooked.
#include "devices/tape/deck.h"
#include "framework/audio/audio_frame.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/cycles.h"
#include "machines/c64/expansion.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii.h"

namespace {

constexpr u16 SID_START = 0xD400, COLOURS_START = 0xD800, CIA_START = 0xDC00;
constexpr u16 I_O_END = 0xE000;
constexpr u16 REU_TRIGGER = 0xFF00;
constexpr u8 SILENT_MIRROR = 0xFF;

// The number of the extra SID at an address, or 0 if none is there.
int extra_sid_at(u16 address) {
    for (int chip = 1; chip < sid_chips(); ++chip)
        if (sid_address(chip) == address - address % SID_REGISTERS) return chip;
    return 0;
}

u8 read_sid(int chip, u16 address) {
    return sid_recv(chip, address % SID_REGISTERS);
}

// A loader that plays music is worth hearing, so the tape's speed-up waits.
void write_sid(int chip, u16 address, u8 value) {
    const int offset = address % SID_REGISTERS;
    sid_send(chip, offset, value);
    if (chip == 0 && offset < SID_VOICES * SID_VOICE_REGISTERS && value)
        tape_song = cycles_tape_runs() && !(audio_disabled & AUDIO_DISABLED_USER) ? TAPE_SONG_FRAMES : 0;
}

// With nothing to drive it, the data bus keeps what the VIC-II last read.
u8 floating_bus() {
    return vicii_attrib[(vicii_pos_x + 8 * vicii_pos_y) & (VICII_MATRIX_SIZE - 1)];
}

// A cartridge shuts out a memory expansion, and that in turn the extra SIDs.
u8 read_expansion_port(u16 address) {
    if (cart_type != CART_TYPE_NONE) {
        cart_recv(address);
        return floating_bus();
    }
    if (address >= MEM_IO2_START && reu_fitted()) return reu_recv(address % int(reu_table.size()));
    const int chip = extra_sid_at(address);
    return chip ? read_sid(chip, address) : floating_bus();
}

void write_expansion_port(u16 address, u8 value) {
    if (cart_type != CART_TYPE_NONE)
        cart_send(address, value);
    else if (ram_cap)
        expansion_send(address, value);
    else if (const int chip = extra_sid_at(address))
        write_sid(chip, address, value);
}

} // namespace

u8 m6510_recv(u16 address) {
    if (address < mmu_cfg.size()) return mmu_cfg_get(address);
    if (address < MEM_I_O_START || address >= I_O_END) return mmu_rom[address >> 8][address];
    if (address < SID_START) return vicii_recv(address % VICII_REGISTERS);
    if (address < COLOURS_START) {
        // The first SID's mirrors can be read only while it is alone.
        const int chip = extra_sid_at(address);
        return chip || !sid_extras || address < SID_START + SID_REGISTERS ? read_sid(chip, address)
                                                                          : SILENT_MIRROR;
    }
    if (address < CIA_START) return mem_i_o[address - MEM_I_O_START];
    if (address < MEM_IO1_START) return cia_recv(address >> 8 & 1, address % CIA_REGISTERS);
    return read_expansion_port(address);
}

void m6510_send(u16 address, u8 value) {
    if (address < mmu_cfg.size()) {
        mmu_cfg[address] = value;
        mmu_update();
    } else if (address < MEM_I_O_START || address >= I_O_END) {
        mmu_ram[address >> 8][address] = value;
        if (address == REU_TRIGGER && reu_armed()) reu_decode();
    } else if (address < SID_START) {
        vicii_send(address % VICII_REGISTERS, value);
    } else if (address < COLOURS_START) {
        write_sid(extra_sid_at(address), address, value);
    } else if (address < CIA_START) {
        mem_i_o[address - MEM_I_O_START] = value & VICII_COLOUR_MASK;
    } else if (address < MEM_IO1_START) {
        cia_send(address >> 8 & 1, address % CIA_REGISTERS, value);
    } else {
        write_expansion_port(address, value);
    }
}
