// The snapshot formats behind snap_load and snap_save, and what they have in common.
// A reader takes a file as far as it goes: whatever the file does not reach keeps its value.
#pragma once

#include <span>
#include <vector>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "machines/common/snap_registers.h"
#include "machines/zx/memory.h"

// No shorter file reaches a reader.
inline constexpr std::size_t SHORTEST_SNAPSHOT = 8;

// ---- The formats

void snap_load_sna(ByteReader& file);
void snap_load_sp(ByteReader& file);
void snap_load_z80(ByteReader& file);
void snap_load_szx(ByteReader& file);

void snap_save_sna(FileWriter& file);
void snap_save_z80(FileWriter& file);
void snap_save_szx(FileWriter& file);

inline constexpr std::string_view SZX_SIGNATURE = "ZXST";

// ---- Headers

// The bits that count.
inline constexpr u8 SNAP_7FFD_BITS = 0x3F, SNAP_1FFD_BITS = 0x0F;

void snap_set_interrupts(bool enabled);
void snap_set_border(u8 colour);

// ---- The model and its memory

// What a 48K has at 0x4000, 0x8000 and 0xC000.
inline constexpr int SNAP_RAM_PAGES = 3;
inline constexpr std::array<int, SNAP_RAM_PAGES> SNAP_48K_BANKS{BANK_SCREEN, 2, 0};

// Makes the machine a 48K, with the paging of one.
void snap_set_48k();

// Reads those three banks.
void snap_read_48k(ByteReader& file);

// The banks at the same addresses now.
std::array<int, SNAP_RAM_PAGES> snap_paged_banks();

// The contents of some banks in one piece.
Bytes snap_copy_banks(std::span<const int> banks);

// The paging is locked for good with no other bank on show, so the others do not matter.
bool snap_paged_banks_suffice();

// The banks that a format of separate pages must hold. A 48K's are in the order of their addresses.
std::vector<int> snap_banks_in_use();

// ---- The Dandanator

// The SNA and Z80 formats tell of a mapped slot by its number plus this, in a byte that is otherwise lower.
inline constexpr u8 SNAP_DANDANATOR = 0x20;

bool snap_dandanator_mapped();
u8 snap_dandanator_byte(); // 0 without a slot
void snap_set_dandanator_byte(u8 value);
