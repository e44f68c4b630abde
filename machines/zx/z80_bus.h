// The Spectrum's bus: every cycle may be held up by the ULA, according to its address and its moment.
// TR-DOS, the Dandanator and the printer capture watch the instructions go by.
#pragma once

#include "cpu/z80/machine_zx.h"
#include "cpu/z80/slice.h"
#include "devices/dandanator/protocol.h"
#include "devices/printer/printer.h"

inline constexpr bool BUS_HAS_NMI = false;
inline constexpr bool BUS_IDLES_IN_HALT = true; // it fetches the byte after the HALT and ignores it

inline constexpr u16 ZX_ROM_END = 0x4000;
inline constexpr u16 ZX_ATTRIBUTES = 0x5800, ZX_ATTRIBUTES_END = 0x5B00;
inline constexpr u8 TRDOS_ENTRY_PAGE = 0x3D;

// The slice's clock is ula_clash_z itself, so its marks move along when the raster resets that.
inline void bus_publish(const Slice& slice) {
    ula_clash_z = slice.clock;
}

inline void bus_resume(Slice& slice) {
    const u32 shift = ula_clash_z - slice.clock;
    slice.clock += shift;
    slice.synced += shift;
    slice.deadline += shift;
}

// ---- Cycles

// The lengths of the machine cycles, in T-states: an opcode fetch, a memory read or write, the part
// of a port's cycle after its first T-state, the extra T-states of a repeated OUT, and an interrupt's
// acknowledge.
inline constexpr int ZX_FETCH_T_STATES = 4, ZX_MEMORY_T_STATES = 3, ZX_PORT_REST_T_STATES = 3;
inline constexpr int ZX_REPEAT_OUTPUT_T_STATES = 5, ZX_ACKNOWLEDGE_T_STATES = 7;

// COUNT cycles of T_STATES each. Most are uncontended, and then the clock need not wait for a look-up.
template <int T_STATES, int COUNT = 1>
void contend(Slice& slice, const u8* waits) {
    if (waits == ULA_CLASH_NONE) [[likely]] {
        slice.clock += T_STATES * COUNT;
        return;
    }
    for (int i = 0; i < COUNT; ++i) slice.clock += waits[slice.clock % ULA_CLASH_SIZE] + T_STATES;
}

inline const u8* memory_waits(u16 address) {
    return ula_clash_mreq[address >> Z80_PAGE_BITS];
}

inline void bus_fetch_cycle(Slice& slice, u16 address) {
    contend<ZX_FETCH_T_STATES>(slice, memory_waits(address));
}

inline void bus_read_cycle(Slice& slice, u16 address) {
    contend<ZX_MEMORY_T_STATES>(slice, memory_waits(address));
}

// The gate array of the +2A/+3 holds up real memory requests only.
template <int T_STATES>
void bus_idle(Slice& slice, u16 address) {
    const u8* waits = memory_waits(address);
    if (waits != ULA_CLASH_NONE && type_id < TYPE_PLUS3) [[unlikely]]
        contend<1, T_STATES>(slice, waits);
    else
        slice.clock += T_STATES;
}

inline void bus_lengthen_read(Slice& slice, u16 address) {
    contend<1>(slice, memory_waits(address));
}

inline u8 bus_read(Slice& slice, u16 address) {
    bus_read_cycle(slice, address);
    return z80_peek(address);
}

template <Store KIND>
void bus_write(Slice& slice, u16 address, u8 value) {
    contend<ZX_MEMORY_T_STATES>(slice, memory_waits(address));
    // Multicolour effects race the beam with these stores: draw the old attribute up to here.
    if constexpr (KIND == Store::WORD || KIND == Store::PUSH_HIGH) {
        if (address >= ZX_ATTRIBUTES && address < ZX_ATTRIBUTES_END) [[unlikely]]
            synchronise(slice);
    }
    z80_poke(address, value);
}

template <Port KIND>
void bus_begin_port(Slice& slice, u16 port) {
    contend<1>(slice, ula_clash_iorq[port >> Z80_PAGE_BITS]);
    synchronise(slice, -ula_fix_out);
}

inline void bus_end_port(Slice& slice, u16 port) {
    if (port & 1)
        contend<1, ZX_PORT_REST_T_STATES>(slice, ula_clash_iorq[port >> Z80_PAGE_BITS]);
    else
        contend<ZX_PORT_REST_T_STATES>(slice, ula_clash_iorq[ULA_CLASH_OWN_PORT]);
}

inline bool bus_is_sound_port(u16 port) {
    constexpr u16 A1 = 0x02, A0 = 0x01; // either high: the beeper, the AY and the DACs, among others
    return port & (A1 | A0);
}

inline void bus_repeat_output(Slice& slice) {
    bus_idle<ZX_REPEAT_OUTPUT_T_STATES>(slice, z80_bc);
}

// The ULA does not hold it up.
inline void bus_acknowledge_cycle(Slice& slice) {
    slice.clock += ZX_ACKNOWLEDGE_T_STATES;
}

inline u8 bus_interrupt_vector(const Slice&) {
    return BUS_UNDRIVEN;
}

inline u8 bus_zero_output() {
    return Z80_0XED71;
}

inline bool bus_ignores_q() {
    return z80_xcf_bit;
}

// ---- The Dandanator
//
// A command is up to four groups of stores to 0x0000-0x0003, each closed by a delay loop. The number
// of stores in a group is a byte of the command; dandanator_temp is odd while one is being counted.

inline constexpr u16 CARD_LAST_PULSE_ADDRESS = 3;
inline constexpr u16 CARD_LAST_GROUP = 7; // dandanator_temp in the fourth group
inline constexpr u8 CARD_FIRST_LONG = 40; // commands from here on wait for their data
inline constexpr u8 CARD_FLASH_UNLOCK = 0xAA, CARD_FLASH_PROGRAM = 0xA0;
inline constexpr u16 CARD_FLASH_COMMAND_ADDRESS = 0x1555;

// The byte last written to the flash chip's command address.
inline u8& card_flash_command() {
    return mmu_rom_stores[CARD_FLASH_COMMAND_ADDRESS];
}

// False when all four groups are closed.
inline bool card_count_pulse() {
    if (dandanator_temp > CARD_LAST_GROUP) return false;
    dandanator_temp |= 1;
    ++dandanator_cfg[dandanator_temp >> 1];
    return true;
}

// The first store after the flash chip is unlocked tells which block is being written.
inline bool card_latches_block(u16 address) {
    if (card_flash_command() != CARD_FLASH_UNLOCK) [[likely]]
        return false;
    card_flash_command() = 0;
    dandanator_base = address;
    return true;
}

inline void card_close_group(Slice& slice) {
    dandanator_temp += dandanator_temp & 1;
    const u8 command = dandanator_cfg[DANDANATOR_COMMAND];
    if (slice.pc < ZX_ROM_END)
        dandanator_trap = 1; // the card would page out the code that is running
    else if (dandanator_temp >= CARD_LAST_GROUP || (command > 0 && command < CARD_FIRST_LONG))
        call_hook<dandanator_update>(slice);
}

// A flash write, or a change of slot that was put off, takes effect at a RET.
inline void card_notice_return(Slice& slice) {
    if (card_flash_command() == CARD_FLASH_PROGRAM) [[unlikely]] {
        call_hook<dandanator_eeprom>(slice, std::span(mmu_rom_stores));
        card_flash_command() = 0;
    } else if (dandanator_cfg[DANDANATOR_CONFIG]) [[unlikely]] {
        dandanator_cfg[DANDANATOR_SLOT] = dandanator_cfg[DANDANATOR_CONFIG] - 1;
        dandanator_cfg[DANDANATOR_CONFIG] = 0;
        call_hook<mmu_update>(slice);
    }
}

inline void bus_reset() {
    dandanator_reset();
}

// ---- Events

template <Event EVENT>
void bus_notice(Slice& slice, [[maybe_unused]] u16 address) {
    if constexpr (EVENT == Event::JUMPED) {
        if (trdos_mapped) [[unlikely]] {
            if (slice.pc >= ZX_ROM_END) call_hook<z80_trdos_leave>(slice);
        } else if (slice.pc >> 8 == TRDOS_ENTRY_PAGE) [[unlikely]] {
            call_hook<z80_trdos_enter>(slice);
        }
    } else if constexpr (EVENT == Event::ACKNOWLEDGED) {
        if (trdos_mapped && address >= ZX_ROM_END) call_hook<z80_trdos_leave>(slice);
    } else if constexpr (EVENT == Event::LOADED_A_DIRECT) {
        if (address >> Z80_PAGE_BITS == 1) ula_bus3 = z80_a();
    } else if constexpr (EVENT == Event::STORED_A_AT_HL) {
        if (card_latches_block(address) || address > CARD_LAST_PULSE_ADDRESS) [[likely]]
            return;
        if (card_count_pulse()) dandanator_trap = 1;
    } else if constexpr (EVENT == Event::STORED_A_AT_DE) {
        card_latches_block(address);
    } else if constexpr (EVENT == Event::STORED_A_DIRECT) {
        if (address > CARD_LAST_PULSE_ADDRESS) [[likely]]
            return;
        card_count_pulse();
        if (dandanator_temp >= CARD_LAST_GROUP)
            call_hook<dandanator_update>(slice);
        else
            dandanator_trap = 1;
    } else if constexpr (EVENT == Event::LOOP_ENDED) {
        if (--dandanator_trap == 0) [[unlikely]]
            card_close_group(slice);
    } else if constexpr (EVENT == Event::ENABLED_INTERRUPTS) {
        dandanator_drop_command();
    } else if constexpr (EVENT == Event::PLAIN_RETURN) {
        card_notice_return(slice);
    }
}

// The 48K ROM prints every character through RST 0x10; a bit of FLAGS says that it is for the printer.
inline bool bus_captures_print(Slice& slice) {
    constexpr u16 SYSTEM_IY = 0x5C3A, FLAGS = 0x5C3B;
    constexpr u8 PRINTER_IN_USE = 0x02;
    if (!printer.is_open() || type_id != TYPE_48K || z80_iy != SYSTEM_IY ||
        !(z80_peek(FLAGS) & PRINTER_IN_USE))
        return false;
    call_hook<printer_put>(slice, z80_a());
    return true;
}
