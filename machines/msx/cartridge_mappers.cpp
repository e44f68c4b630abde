// The cartridges' mappers: what each shows in the slot, and where it has its registers.
#include <optional>

#include "machines/msx/cartridge.h"
#include "machines/msx/memory.h"
#include "machines/msx/scc.h"
#include "machines/msx/sound.h"

namespace {

constexpr unsigned SMALL = 8 * KB, LARGE = 16 * KB; // the sizes of banks
constexpr unsigned UNIT = MMU_UNIT_SIZE;

// Most mappers work between these two, and may write to their SRAM in the upper half.
constexpr unsigned WINDOWS_START = 0x4000, WINDOWS_MIDDLE = 0x8000, WINDOWS_END = 0xC000;
constexpr unsigned ADDRESS_SPACE = 64 * KB;
constexpr int SMALL_WINDOWS = 4, LAST_SMALL_WINDOW = SMALL_WINDOWS - 1;

constexpr unsigned window(int entry, unsigned size) {
    return WINDOWS_START + entry * size;
}

// The circuits themselves. The types with SRAM have those of the types without.
enum class Mapper {
    NONE,
    DAC,
    GENERIC_8K,
    GENERIC_16K,
    KONAMI_SCC,
    KONAMI,
    ASCII_8K,
    ASCII_16K,
    NEO_8K,
    NEO_16K,
    ASCII_16X,
    REGISTER_AT_0000,
    REGISTER_AT_4045,
    BANKS_OF_32K,
};

Mapper miscellaneous_mapper() {
    switch (cart_misc) {
    case CART_NEO_8K: return Mapper::NEO_8K;
    case CART_NEO_16K: return Mapper::NEO_16K;
    case CART_ASCII_16X: return Mapper::ASCII_16X;
    case CART_ME1P: return Mapper::REGISTER_AT_0000;
    }
    if (cart_holds(0x5350, "dBeS")) return Mapper::REGISTER_AT_4045;
    return cart_holds(0x4E4, "8L|x") ? Mapper::BANKS_OF_32K : Mapper::NONE;
}

Mapper fitted_mapper() {
    if (!cart_has_mapper()) return cart_holds(0x7F64, "741 ") ? Mapper::DAC : Mapper::NONE;
    switch (cart_id) {
    case CART_GENERIC_8K: return Mapper::GENERIC_8K;
    case CART_GENERIC_16K: return Mapper::GENERIC_16K;
    case CART_KONAMI_SCC: return Mapper::KONAMI_SCC;
    case CART_KONAMI:
    case CART_KONAMI_SRAM: return Mapper::KONAMI;
    case CART_ASCII_8K:
    case CART_ASCII_8K_SRAM: return Mapper::ASCII_8K;
    case CART_ASCII_16K:
    case CART_ASCII_16K_SRAM: return Mapper::ASCII_16K;
    case CART_MISCELLANEOUS: return miscellaneous_mapper();
    default: return Mapper::NONE;
    }
}

Mapper mapper = Mapper::NONE; // the one whose hooks are in the map

// ---- Windows. Each lies within one page, and is left out unless that page selects the cartridge.

bool is_selected(unsigned address) {
    return mmu_slot(address) == slots_1st;
}

void show(unsigned address, ByteView memory) {
    if (is_selected(address)) mmu_show(address, memory);
}

void show_bank(unsigned address, unsigned size, u32 bank) {
    show(address, ByteView(cart).subspan(bank * size & cart_mask, size));
}

void show_banks(unsigned start, unsigned size) {
    for (unsigned address = start; address < WINDOWS_END; address += size)
        show_bank(address, size, cart_bank[(address - start) / size]);
}

void show_sram(unsigned address, ByteSpan memory, bool writable) {
    if (!writable || !is_selected(address)) return show(address, memory);
    mmu_show_writable(address, memory);
    sram_dirt = true;
}

void hook(unsigned start, unsigned end, u8 hooks = MMU_SLOW_WRITE) {
    for (unsigned unit = start; unit < end; unit += UNIT)
        if (is_selected(unit)) mmu_hook(unit, UNIT, hooks);
}

void map_plain_image() {
    const unsigned start = cart_head == CART_AT_0000 ? 0 : WINDOWS_START;
    for (unsigned address = start; address < ADDRESS_SPACE; address += LARGE)
        show_bank(address, LARGE, (address - start) / LARGE);
}

// ---- Konami's

// The SCC+'s mode register. Bits 0 to 2 each make one window writable.
constexpr u16 MODE_ADDRESS = 0xBFFE;
constexpr u8 MODE_ALL_WRITABLE = 0x10, MODE_SCC_PLUS = 0x20;

// What the third and the fourth bank register need for the sound registers to show in their windows.
constexpr u32 BANK_SCC = 0x3F, BANK_SCC_PLUS = 0x80;

constexpr unsigned HALF_UNIT = UNIT / 2, SCC_WINDOW = 0x9800, SCC_PLUS_WINDOW = 0xB800;

bool is_scc(u16 address) {
    return address / HALF_UNIT == SCC_WINDOW / HALF_UNIT && (cart_bank[2] & BANK_SCC) == BANK_SCC &&
           !(sccplus_table[SCC_MODE] & MODE_SCC_PLUS);
}

bool is_scc_plus(u16 address) {
    return address / HALF_UNIT == SCC_PLUS_WINDOW / HALF_UNIT && cart_bank[3] & BANK_SCC_PLUS &&
           sccplus_table[SCC_MODE] & MODE_SCC_PLUS;
}

// A writable window has no registers. The last one never is, or there would be no way back.
void map_konami_scc() {
    for (int entry = 0; entry < SMALL_WINDOWS; ++entry) {
        const unsigned address = window(entry, SMALL);
        const ByteSpan ram =
            ByteSpan(sccplus_ram).subspan(cart_bank[entry] * SMALL % sccplus_ram.size(), SMALL);
        if (!sccplus_ready) {
            show_bank(address, SMALL, cart_bank[entry]);
        } else if (entry < LAST_SMALL_WINDOW && sccplus_table[SCC_MODE] & (MODE_ALL_WRITABLE | 1 << entry)) {
            if (is_selected(address)) mmu_show_writable(address, ram);
            continue;
        } else {
            show(address, ram);
        }
        hook(address + UNIT, address + SMALL,
             address < WINDOWS_MIDDLE ? MMU_SLOW_WRITE : MMU_SLOW_READ | MMU_SLOW_WRITE);
    }
}

// The first window is fixed. With SRAM only the lower half of each of the others is its register.
void map_konami() {
    constexpr u32 BANK_UPPER_SRAM = 0x20;
    show_bank(WINDOWS_START, SMALL, 0);
    for (int entry = 1; entry < SMALL_WINDOWS; ++entry) {
        const unsigned address = window(entry, SMALL);
        const u32 bank = cart_bank[entry];
        if (bank & sram_cart) {
            const ByteSpan half = ByteSpan(sram).subspan(bank & BANK_UPPER_SRAM ? UNIT : 0, UNIT);
            show(address, half);
            show_sram(address + UNIT, half, entry == LAST_SMALL_WINDOW);
        } else {
            show_bank(address, SMALL, bank);
        }
        hook(address, address + (sram_cart ? UNIT : SMALL));
    }
}

// ---- ASCII's

constexpr unsigned ASCII_REGISTERS = 0x6000;

void map_ascii(unsigned size) {
    show_banks(WINDOWS_START, size);
    for (unsigned address = WINDOWS_START; address < WINDOWS_END; address += SRAM_BLOCK_SIZE) {
        const u32 bank = cart_bank[(address - WINDOWS_START) / size];
        if (!(bank & sram_cart)) continue;
        const u32 block = size == SMALL ? bank & sram_mask : 0;
        show_sram(address, ByteSpan(sram).subspan(block * SRAM_BLOCK_SIZE, SRAM_BLOCK_SIZE),
                  address >= WINDOWS_MIDDLE);
    }
    hook(ASCII_REGISTERS, WINDOWS_MIDDLE);
}

// ---- The others

void map_neo(unsigned size) {
    show_banks(0, size);
    show(WINDOWS_END, mmu_empty_page());
    hook(0, ADDRESS_SPACE);
}

void map_windows() {
    switch (mapper) {
    case Mapper::NONE: break;
    case Mapper::DAC: return hook(WINDOWS_START, WINDOWS_START + UNIT);
    case Mapper::KONAMI_SCC: return map_konami_scc();
    case Mapper::KONAMI: return map_konami();
    case Mapper::ASCII_8K: return map_ascii(SMALL);
    case Mapper::ASCII_16K: return map_ascii(LARGE);
    case Mapper::NEO_8K: return map_neo(SMALL);
    case Mapper::NEO_16K: return map_neo(LARGE);
    case Mapper::GENERIC_8K:
    case Mapper::GENERIC_16K:
        show_banks(WINDOWS_START, mapper == Mapper::GENERIC_8K ? SMALL : LARGE);
        return hook(WINDOWS_START, WINDOWS_END);
    case Mapper::ASCII_16X:
        show_banks(WINDOWS_START, LARGE);
        hook(ASCII_REGISTERS, WINDOWS_MIDDLE);
        return hook(ASCII_REGISTERS + LARGE, WINDOWS_END);
    case Mapper::REGISTER_AT_0000:
        show(WINDOWS_START, mmu_empty_page());
        show_bank(WINDOWS_MIDDLE, LARGE, cart_bank[1]);
        // The register listens whatever slot the first page selects.
        if (is_selected(WINDOWS_MIDDLE)) mmu_hook(0, UNIT, MMU_SLOW_WRITE);
        break;
    case Mapper::REGISTER_AT_4045:
        show_bank(WINDOWS_MIDDLE, LARGE, cart_bank[1]);
        return hook(WINDOWS_START, WINDOWS_START + UNIT);
    case Mapper::BANKS_OF_32K:
        // Each window shows its own half of its bank.
        for (const int entry : {0, 1}) show_bank(window(entry, LARGE), LARGE, 2 * cart_bank[entry] + entry);
        return hook(ASCII_REGISTERS, WINDOWS_MIDDLE);
    }
}

// ---- Registers. Only the addresses that map_windows has hooked come here.

// The entry of cart_bank that a write reaches.
std::optional<unsigned> bank_register(u16 address) {
    const auto only_if = [](bool decoded, unsigned entry) {
        return decoded ? std::optional(entry) : std::nullopt;
    };
    const unsigned offset = address - WINDOWS_START;
    const unsigned eighth = address % LARGE / HALF_UNIT; // of its page: ASCII's registers are the last four
    switch (mapper) {
    case Mapper::GENERIC_8K:
    case Mapper::KONAMI: return offset / SMALL;
    case Mapper::GENERIC_16K: return offset / LARGE;
    case Mapper::KONAMI_SCC: return only_if(eighth % 2 == 0, offset / SMALL);
    case Mapper::ASCII_8K: return eighth - 4;
    case Mapper::ASCII_16K: return only_if(eighth % 2 == 0, eighth / 2 - 2);
    case Mapper::ASCII_16X: return eighth / 2 - 2;
    case Mapper::NEO_8K: return only_if(eighth >= 2, eighth - 2);
    case Mapper::NEO_16K: return only_if(eighth >= 2 && eighth % 2 == 0, eighth / 2 - 1);
    case Mapper::REGISTER_AT_0000: return only_if(address == 0x0000, 1);
    case Mapper::REGISTER_AT_4045: return only_if(address == 0x4045, 1);
    case Mapper::BANKS_OF_32K: return only_if(address % UNIT == 0, eighth / 2 - 2);
    default: return {};
    }
}

// The newest mappers have more than 256 banks.
u32 bank_number(u32 previous, u16 address, u8 value) {
    constexpr u32 ASCII_16X_HIGH_BANK = 0x0F00; // the address's bits 8 to 11 give the bank's
    if (mapper == Mapper::ASCII_16X) return (address & ASCII_16X_HIGH_BANK) | value;
    if (mapper != Mapper::NEO_8K && mapper != Mapper::NEO_16K) return value;
    return address & 1 ? value << 8 | (previous & 0x00FF) : (previous & 0xFF00) | value;
}

void konami_scc_send(u16 address, u8 value) {
    if (sccplus_ready && (address & ~1) == MODE_ADDRESS) {
        sccplus_table[SCC_MODE] = value;
        mmu_update();
    } else if (is_scc(address)) {
        sccplus_minus_send(u8(address), value);
    } else if (is_scc_plus(address)) {
        sccplus_table_send(u8(address), value);
    }
}

} // namespace

void cart_reset() {
    cart_bank = {};
    if (!cart_has_mapper() || cart_misc != CART_UNMARKED) return;
    if (cart_id == CART_ASCII_16K) {
        // One cartridge of this kind starts from a bank that is otherwise fixed.
        if (cart.size() == 512 * KB && cart_holds(0x2804C, "BYDO")) cart_bank[0] = 15;
    } else if (cart_id < CART_ASCII_16K_SRAM) {
        cart_bank = {0, 1, 2, 3};
    }
}

void cart_map() {
    mapper = fitted_mapper();
    if (!cart_inserted()) return;
    map_plain_image();
    map_windows();
}

void cart_send(u16 address, u8 value) {
    z80_poke(address, value); // only one register lies outside the slot, where there may be RAM
    if (const std::optional<unsigned> entry = bank_register(address); entry && *entry < cart_bank.size()) {
        cart_bank[*entry] = bank_number(cart_bank[*entry], address, value);
        mmu_update();
    } else if (mapper == Mapper::KONAMI_SCC) {
        konami_scc_send(address, value);
    } else if (mapper == Mapper::DAC && address == WINDOWS_START) {
        dac_send(value);
    }
}

u8 cart_recv(u16 address) {
    if (mapper != Mapper::KONAMI_SCC) return z80_peek(address);
    if (is_scc(address)) return sccplus_minus_recv(u8(address));
    return is_scc_plus(address) ? sccplus_table_recv(u8(address)) : z80_peek(address);
}
