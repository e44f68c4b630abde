// The page maps for each state of the processor port, the cartridge and the expansion.
#include "machines/c64/memory.h"

#include <algorithm>

#include "cpu/m65xx/m6510.h"
#include "framework/helpers/byte_order.h"

namespace {

constexpr u16 ROML_START = 0x8000, BASIC_START = 0xA000;
constexpr int ROM_SIZE = 8 * KB, I_O_SIZE = 4 * KB;
constexpr int RESET_VECTOR = 0x1FFC; // in the ROM at $E000

constexpr int PAGE_PORT = 0x00, PAGE_I_O = 0xD0, PAGE_SID = 0xD4, PAGE_IO1 = 0xDE, PAGE_IO2 = 0xDF;
constexpr int PAGE_REU_TRIGGER = 0xFF;

constexpr u8 BANKING_LINES = MMU_PORT_LORAM | MMU_PORT_HIRAM | MMU_PORT_CHAREN;
constexpr int CART_MODE_SHIFT = 6; // a configuration holds the cartridge's mode in its top bits
constexpr u8 FADING_LINES = 0xC8;  // nothing pulls these up or down
constexpr u8 FADE_FRAMES = 8;

// The hooks of the pages $D0-$DF while the chips show there.
constexpr u8 HOOKED = MMU_BIT_RECV | MMU_BIT_SEND;
constexpr u8 VICII = HOOKED | MMU_BIT_DUMMY_RECV | MMU_BIT_DUMMY_SEND;
// The colours hook writes only, for m6510_send to mask the value. Reads come straight from the
// image in mem_i_o.
constexpr u8 SID = HOOKED, COLOURS = MMU_BIT_SEND, CIA = HOOKED | MMU_BIT_DUMMY_RECV;
constexpr std::array I_O_HOOKS{VICII,   VICII,   VICII,   VICII,   SID, SID, SID,    SID,
                               COLOURS, COLOURS, COLOURS, COLOURS, CIA, CIA, HOOKED, HOOKED};

u8 fade_timer = 0;
u8 faded_out = 0; // mmu_out at the last frame start

// A page is indexed with the whole address, not with an offset into it. So one ReadPage, based at
// `start`, serves the entire range.
void map_reads(u16 start, int size, const u8* source) {
    std::fill_n(&mmu_rom[start >> 8], size >> 8, ReadPage(source, start));
}

// Without a ROM, the RAM at the same address shows through.
void map_rom(u16 start, const u8* rom) {
    map_reads(start, ROM_SIZE, rom ? rom : &mem_ram[start]);
}

// Shows 256 bytes of RAM in place of a page's hooks.
void map_window(int page, u8* storage) {
    mmu_rom[page] = ReadPage(storage, page << 8);
    mmu_ram[page] = WritePage(storage, page << 8);
    mmu_bit[page] = 0;
}

// Writes always reach the RAM below a ROM.
void map_roms(u8 lines) {
    // `lines` is the whole configuration, with the cartridge's mode in the top bits. HIRAM alone
    // shows the KERNAL, but BASIC needs LORAM as well.
    const bool hiram = lines & MMU_PORT_HIRAM;
    const bool both = hiram && (lines & MMU_PORT_LORAM);
    const u8* roml = nullptr;
    const u8* basic = both ? &mem_rom[MEM_ROM_BASIC] : nullptr;
    const u8* kernal = hiram ? &mem_rom[MEM_ROM_KERNAL] : nullptr;
    if (cart_mode != CART_MODE_HIDDEN && !cart.empty()) {
        const u8* const bank = &cart[cart_bank % CART_BANKS * CART_BANK_SIZE];
        // In Ultimax mode the cartridge takes its two places whatever the port says. In the other
        // modes the port can still hide it.
        if (both || cart_mode == CART_MODE_ULTIMAX) roml = bank;
        if (hiram && cart_mode == CART_MODE_16K) basic = bank + CART_ROMH;
        if (cart_mode == CART_MODE_ULTIMAX) kernal = bank + CART_ROMH;
    }
    map_rom(ROML_START, roml);
    map_rom(BASIC_START, basic);
    map_rom(MEM_KERNAL_START, kernal);
}

// With LORAM and HIRAM both low there is RAM here. Otherwise CHAREN chooses between the chips and
// the character ROM, and writes under that ROM go to the RAM.
void map_i_o(u8 lines) {
    const bool covered = lines & (MMU_PORT_LORAM | MMU_PORT_HIRAM);
    const bool chips = covered && (lines & MMU_PORT_CHAREN);
    u8* const written = chips ? mem_i_o.data() : &mem_ram[MEM_I_O_START];
    map_reads(MEM_I_O_START, I_O_SIZE, covered && !chips ? &mem_rom[MEM_ROM_CHARACTERS] : written);
    std::fill_n(&mmu_ram[PAGE_I_O], I_O_HOOKS.size(), WritePage(written, MEM_I_O_START));
    if (chips)
        std::ranges::copy(I_O_HOOKS, &mmu_bit[PAGE_I_O]);
    else
        std::fill_n(&mmu_bit[PAGE_I_O], I_O_HOOKS.size(), 0);
}

// The offset wraps at the expansion's size: with 64 KB, block 5 and page 0 give $14000, which the
// mask turns into $4000, the start of block 1.
void map_georam() {
    constexpr int PAGES_PER_BLOCK = 64;
    const int offset = ((georam_block * PAGES_PER_BLOCK + georam_page % PAGES_PER_BLOCK) << 8) & ram_cap;
    map_window(PAGE_IO1, &mem_ram[MEM_EXPANSION_START + offset]);
    // Writes to the window are not hooked, so the page counts as used as soon as it is mapped.
    ram_dirty |= offset + 0xFF;
}

// The expansion port's two pages are like the rest of the area, unless a window of RAM takes one.
void map_expansion() {
    for (const int page : {PAGE_IO1, PAGE_IO2}) {
        mmu_rom[page] = mmu_rom[PAGE_SID];
        mmu_ram[page] = mmu_ram[PAGE_SID];
        mmu_bit[page] = mmu_bit[PAGE_SID];
    }
    // The hooks of the SID's page tell whether the chips are showing. If they are not, no window
    // may cover the RAM or ROM there.
    if (mmu_bit[PAGE_SID]) {
        if (cart_type == CART_TYPE_EASYFLASH) map_window(PAGE_IO2, cart_easy.data());
        if (cart_type == CART_TYPE_NONE && ram_cap && georam_yes) map_georam();
    }
    // Page $FF is hooked only while a command waits, so that other writes there need no detour
    // through m6510_send.
    mmu_bit[PAGE_REU_TRIGGER] = reu_armed() ? MMU_BIT_SEND : 0;
}

} // namespace

// The cap is a mask, one less than a power of two: depth 3 means 256 KB and gives $3FFFF. It is 0
// without an expansion.
void ram_setcfg(int depth) {
    ram_depth = u8(std::clamp(depth, 0, RAM_DEPTH_MAX));
    ram_cap = ram_depth ? ram_kbytes(ram_depth) * KB - 1 : 0;
}

void mmu_setup() {
    mmu_rom.fill(ReadPage(mem_ram.data(), 0));
    mmu_ram.fill(WritePage(mem_ram.data(), 0));
    mmu_bit.fill(0);
    // The port's registers lie at addresses 0 and 1, so this page must go through m6510_recv and
    // m6510_send.
    mmu_bit[PAGE_PORT] = HOOKED;
}

void mmu_reset() {
    cart_bank = 0;
    cart_mode = cart_boot;
    // An Ultimax cartridge covers the KERNAL, so the processor starts from the vector in bank 0's
    // ROMH, at $3FFC of the image.
    m6510_start = cart_boot == CART_MODE_ULTIMAX ? mgetii(cart, CART_ROMH + RESET_VECTOR)
                                                 : mgetii(mem_rom, MEM_ROM_KERNAL + RESET_VECTOR);
    constexpr u8 LATCH_RESET = 0xFF;
    mmu_cfg = {MMU_PORT_MOTOR | MMU_PORT_TAPE_WRITE | BANKING_LINES, LATCH_RESET};
    mmu_out = 0;
    mmu_inp = MMU_PORT_TAPE_SENSE | BANKING_LINES;
    mmu_rebuild();
}

void mmu_update() {
    const auto [outputs, latch] = mmu_cfg;
    u8 driven = MMU_PORT_CHAREN | MMU_PORT_LORAM; // an Ultimax cartridge overrides the port
    if (cart_mode != CART_MODE_ULTIMAX) {
        // Lines set as outputs take the latch. Those set as inputs keep their last level, until
        // mmu_port_fade clears the floating ones.
        mmu_out = (mmu_out & ~outputs) | (latch & outputs);
        driven = latch & outputs & BANKING_LINES;
    }
    const u8 pulled_up = ~outputs & BANKING_LINES;
    // After a reset without a cartridge this is 7, MMU_MCR_STANDARD. An 8K cartridge makes it $87.
    const u8 configuration = u8(driven + pulled_up + (cart_mode << CART_MODE_SHIFT));
    if (configuration != mmu_mcr) {
        mmu_mcr = configuration;
        map_roms(configuration);
        map_i_o(configuration);
    }
    // This cannot depend on the comparison above, because the GeoRAM's page and a waiting REU
    // command do not show in the configuration.
    map_expansion();
}

void mmu_rebuild() {
    mmu_mcr = MMU_MCR_STALE;
    mmu_update();
}

// A line that has risen since the last call starts the count at 8, and the eighth call after that
// clears the lines, unless another one rises meanwhile.
void mmu_port_fade() {
    if (mmu_out & ~faded_out & FADING_LINES)
        fade_timer = FADE_FRAMES;
    else if (--fade_timer == 0)
        mmu_out &= ~FADING_LINES;
    faded_out = mmu_out;
}
