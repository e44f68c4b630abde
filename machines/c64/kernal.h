// What the traps and the autorun know of the firmware: where the KERNAL and BASIC keep their variables,
// and how to tell that a routine is the expected one.
#pragma once

#include "machines/c64/memory.h"

inline constexpr u16 BASIC_VARIABLES = 0x2D, BASIC_ARRAYS = 0x2F, BASIC_ARRAYS_END = 0x31;
inline constexpr u16 BASIC_PROGRAM = 0x0801;

inline constexpr u16 KERNAL_STATUS = 0x90, KERNAL_VERIFY = 0x93;
inline constexpr u8 KERNAL_STATUS_SHORT_BLOCK = 0x04;
inline constexpr u16 KERNAL_INPUT_DEVICE = 0x99; // 0 for the keyboard
inline constexpr u16 KERNAL_LOAD_POINTER = 0xAC, KERNAL_LOAD_END = 0xAE;
inline constexpr u16 KERNAL_NAME_LENGTH = 0xB7, KERNAL_NAME = 0xBB;
inline constexpr u16 KERNAL_TESTED_PAGE = 0xC2; // during the memory test
inline constexpr u16 KERNAL_KEY_COUNT = 0xC6, KERNAL_KEY_BUFFER = 0x0277;

inline constexpr u16 KERNAL_CHRIN = 0xFFCF; // returns the next character of the input

// Whether the standard map shows this opcode at an address of the KERNAL.
inline bool kernal_shows(u16 address, u8 opcode) {
    return mmu_mcr == MMU_MCR_STANDARD && mem_rom[MEM_ROM_KERNAL + address - MEM_KERNAL_START] == opcode;
}
