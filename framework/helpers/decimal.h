// Packed decimal numbers: two digits to a byte, the units in the low four bits and the tens in the high.
#pragma once

// Where the units and the tens lie, and one ten.
inline constexpr int DECIMAL_UNITS = 0x0F, DECIMAL_TENS = 0xF0, DECIMAL_TEN = 0x10;

// The largest digit, and the largest number that a byte holds.
inline constexpr int DECIMAL_LARGEST_DIGIT = 9, DECIMAL_LARGEST = 0x99;

// What brings a digit past 9 back into decimal: six more in the units, or in the tens.
inline constexpr int DECIMAL_UNITS_CORRECTION = 0x06, DECIMAL_TENS_CORRECTION = 0x60;
