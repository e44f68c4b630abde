// The RP5C01 clock: four blocks of thirteen four-bit registers, for the time, the alarm and the firmware's
// settings, and three common ones. It counts emulated time, and no reset touches it.
#pragma once

#include <array>

#include "framework/helpers/types.h"

inline constexpr int CMOS_BLOCKS = 4, CMOS_BLOCK_SIZE = 13;

// The registers of the first block. Each but the weekday has its tens in the one after it.
inline constexpr int CMOS_SECOND = 0, CMOS_MINUTE = 2, CMOS_HOUR = 4, CMOS_WEEKDAY = 6;
inline constexpr int CMOS_DAY = 7, CMOS_MONTH = 9, CMOS_YEAR = 11;

// The common registers follow the blocks. Behind them is the number that was last selected.
inline constexpr int CMOS_MODE = 52, CMOS_TEST = 53, CMOS_REGISTERS = 55;
inline constexpr u8 CMOS_MODE_BLOCK = 0x03, CMOS_MODE_RUNNING = 0x08;

// At first the third block tells the firmware that it is valid, with 40 columns of white on blue.
inline std::array<u8, CMOS_REGISTERS + 1> cmos_table{
    0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, //
    0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, //
    10, 0, 0, 0, 8, 2, 15, 4, 4,
};
inline u8 cmos_index = 0; // into the table; from CMOS_REGISTERS on it selects nothing
inline u8 cmos_count = 0; // frames towards the next second

// Port 0xB4, and port 0xB5.
void cmos_table_select(u8 value);
void cmos_table_send(u8 value);
u8 cmos_table_recv();

// One second on.
void cmos_tick();

// One step of each counter that the test register names.
void cmos_test();

// Due at the end of every frame, and at the start of every line.
void cmos_frame();
inline void cmos_line() {
    if (cmos_table[CMOS_TEST] && !(cmos_table[CMOS_MODE] & CMOS_MODE_RUNNING)) cmos_test();
}
