// The memory map and its contended pages, for each state of the paging ports.
#include "machines/zx/memory.h"

#include "devices/dandanator/protocol.h"
#include "machines/common/machine.h"
#include "machines/zx/raster.h"
#include "machines/zx/trdos.h"

namespace {

// The RAM bank in each page. Where there is none, the writes go to mmu_rom_stores.
using Layout = std::array<int, Z80_PAGES>;
constexpr int NO_RAM = -1;

// The bank that every model shows at 0x8000 in its ordinary layout.
constexpr int BANK_AT_8000 = 2;

// From the +3 on, the banks 4 to 7 share their chips with the screen; before it, the odd banks do.
constexpr int FIRST_CONTENDED_BANK_PLUS3 = 4;

// The two bits of 1FFD above PLUS3_SPECIAL choose one of the special layouts.
constexpr int SPECIAL_LAYOUT_SHIFT = 1, SPECIAL_LAYOUT_MASK = 3;

// The ROM slot's number: its high bit from 1FFD, its low bit from 7FFD.
constexpr int ROM_SLOT_HIGH = 2, ROM_SLOT_LOW = 1;

// What a 16K reads above its RAM: the data bus floats high.
constexpr auto EMPTY_BANK = [] {
    std::array<u8, BANK_SIZE> bytes{};
    bytes.fill(NOBODY_ANSWERS);
    return bytes;
}();

constexpr Layout SPECIAL_LAYOUTS[] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {4, 5, 6, 3}, {4, 7, 6, 3}};

Layout present_layout() {
    if (ula_v3 & PLUS3_SPECIAL) return SPECIAL_LAYOUTS[ula_v3 >> SPECIAL_LAYOUT_SHIFT & SPECIAL_LAYOUT_MASK];
    if (ula_is_16k()) return {NO_RAM, BANK_SCREEN, NO_RAM, NO_RAM};
    return {NO_RAM, BANK_SCREEN, BANK_AT_8000, ula_v2 & PAGING_BANK};
}

// What the processor reads at 0x0000, where the layout has `bank`.
const u8* first_page(int bank) {
    if (mem_dandanator && dandanator_cfg[DANDANATOR_SLOT] < DANDANATOR_SLOT_NONE)
        return dandanator_slot(dandanator_cfg[DANDANATOR_SLOT]);
    if (bank != NO_RAM) return ram_bank(bank).data();
    if (trdos_mapped && trdos_rom[0]) return trdos_rom.data();
    return rom_slot((ula_v3 & PLUS3_ROM_HIGH ? ROM_SLOT_HIGH : 0) +
                    (ula_v2 & PAGING_ROM_LOW ? ROM_SLOT_LOW : 0))
        .data();
}

void map_pages(const Layout& layout) {
    for (int page = 0; page < Z80_PAGES; ++page) {
        const bool has_ram = layout[page] != NO_RAM;
        u8* const target = has_ram ? ram_bank(layout[page]).data() : mmu_rom_stores.data();
        mmu_ram[page] = WritePage(target, page * BANK_SIZE);
        mmu_rom[page] = ReadPage(has_ram ? target : EMPTY_BANK.data(), page * BANK_SIZE);
    }
    mmu_rom[0] = ReadPage(first_page(layout[0]), 0);
}

// The banks that lie in the same chips as the screen.
bool is_contended(int page, int bank) {
    if (type_id == TYPE_48K) return page == 1;
    if (bank == NO_RAM) return false;
    return type_id == TYPE_PLUS3 ? bank >= FIRST_CONTENDED_BANK_PLUS3 : bank & 1;
}

// The ULA takes a port's number for an address. The +2A/+3's gate array knows better.
void map_contention(const Layout& layout) {
    ula_clash_mreq = ula_clash_iorq = ULA_UNCONTENDED;
    if (ula_pentagon || multi_t > 0) return;
    for (int page = 0; page < Z80_PAGES; ++page)
        if (is_contended(page, layout[page])) ula_clash_mreq[page] = ULA_CLASH_WAITS;
    ula_clash_mreq[ULA_CLASH_OWN_PORT] = ULA_CLASH_WAITS;
    if (type_id != TYPE_PLUS3) ula_clash_iorq = ula_clash_mreq;
}

} // namespace

void mmu_update() {
    const Layout layout = present_layout();
    map_pages(layout);
    map_contention(layout);
    ula_screen_select(ula_v2 & PAGING_SHADOW_SCREEN ? BANK_SHADOW_SCREEN : BANK_SCREEN);
}
