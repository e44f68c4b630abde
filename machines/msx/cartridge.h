// The cartridge in slot 1: its image, the mapper that switches its banks, its battery-backed SRAM,
// patches to the image, and the list that names the mappers of known images.
#pragma once

#include <array>
#include <string_view>

#include "framework/helpers/types.h"
#include "machines/common/cartridge.h"

// ---- The image

// Filled up and mirrored to a power of two of at least 64 KB; empty without a cartridge.
inline Bytes cart;
inline u32 cart_mask = 0; // its size less one

// Where the image sits: behind a mapper, or plainly from address 0x0000 or 0x4000 on.
inline constexpr u8 CART_MAPPED = 0, CART_AT_0000 = 1, CART_AT_4000 = 2;
inline u8 cart_head = CART_MAPPED;

inline bool cart_inserted() {
    return !cart.empty();
}
inline bool cart_has_mapper() {
    return cart_inserted() && cart_head == CART_MAPPED;
}

// The image has this text at this offset. Some cartridges can be told only by such a scrap of themselves.
bool cart_holds(std::size_t offset, std::string_view text);

// Reads the list of known images from the program's folder.
void cart_setup();

// Applies an IPS patch to the image in memory. The records before a bad one stay applied.
int cart_hotfix(const char* path);

// ---- The mapper

inline constexpr u8 CART_GENERIC_8K = 0, CART_GENERIC_16K = 1, CART_KONAMI_SCC = 2, CART_KONAMI = 3;
inline constexpr u8 CART_ASCII_8K = 4, CART_ASCII_16K = 5;
inline constexpr u8 CART_KONAMI_SRAM = 6, CART_ASCII_8K_SRAM = 7, CART_ASCII_16K_SRAM = 8;
inline constexpr u8 CART_MISCELLANEOUS = 9, CART_TYPES = 10;
inline u8 cart_id = CART_GENERIC_8K; // stays for the next image, unless that one is recognised

// Which of the miscellaneous mappers the image asks for.
inline constexpr u8 CART_UNMARKED = 0, CART_NEO_8K = 1, CART_NEO_16K = 2, CART_ASCII_16X = 4, CART_ME1P = 5;
inline u8 cart_misc = CART_UNMARKED;

inline constexpr int CART_BANK_REGISTERS = 8; // the mappers' bank registers, as many as a snapshot keeps
inline std::array<u32, CART_BANK_REGISTERS> cart_bank{};

// Puts the bank registers in their state at power-on. The map follows at the next mmu_update.
void cart_reset();

// ---- The memory on the cartridge

inline constexpr int SRAM_BLOCK_SIZE = 8 * KB, SRAM_BLOCKS = 4;
inline std::array<u8, SRAM_BLOCKS * SRAM_BLOCK_SIZE> sram;
inline u8 sram_cart = 0;       // the bits of a bank number that select SRAM; 0 without any
inline u8 sram_mask = 0;       // of a block's number
inline bool sram_dirt = false; // it has been mapped writable, and so is due to be written back
inline u32 sram_owner = 0; // a checksum of the unpatched image, which tells one game's SRAM from another's

inline bool sccplus_ready = false; // the cartridge is the SCC+ with RAM in place of ROM
inline std::array<u8, 64 * KB> sccplus_ram;

// ---- For the memory map

// Shows and hooks the cartridge in each page that selects its slot. Due last in mmu_update, when ps_slot
// is complete and those pages show nothing.
void cart_map();

// A hooked access that no other device has taken, in whatever slot. What is no register of the
// cartridge's goes through the map.
void cart_send(u16 address, u8 value);
u8 cart_recv(u16 address);
