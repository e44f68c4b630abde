// The status register of the 6502 family, and the arithmetic behind ADC and SBC, decimal mode included.
// The 6510 and the drive's 6502 share it.
#pragma once

#include <array>

#include "framework/helpers/decimal.h"
#include "framework/helpers/types.h"

inline constexpr u8 M65XX_N = 0x80, M65XX_V = 0x40, M65XX_B = 0x10, M65XX_D = 0x08, M65XX_I = 0x04,
                    M65XX_Z = 0x02, M65XX_C = 0x01;
inline constexpr u8 M65XX_ONE = 0x20; // no flag: always reads 1

// V and C after an addition and after a subtraction. The index is the XOR of both operands and the 9-bit
// result, whose bits 7 and 8 are the carries into and out of the sign.
inline constexpr int M65XX_CARRIES_MASK = 0x1FF;

constexpr std::array<u8, M65XX_CARRIES_MASK + 1> m65xx_carry_table(bool subtraction) {
    std::array<u8, M65XX_CARRIES_MASK + 1> table{};
    for (unsigned index = 0; index < table.size(); ++index) {
        const bool into_sign = index & 0x80;
        const bool out_of_sign = index & 0x100;
        table[index] = (into_sign != out_of_sign ? M65XX_V : 0) | (out_of_sign != subtraction ? M65XX_C : 0);
    }
    return table;
}
inline constexpr std::array<u8, M65XX_CARRIES_MASK + 1> m65xx_p_adc = m65xx_carry_table(false);
inline constexpr std::array<u8, M65XX_CARRIES_MASK + 1> m65xx_p_sbc = m65xx_carry_table(true);

// The decimal sum. The NMOS chip takes Z from the binary sum, and N and V before it adjusts the high digit.
// N is bit 7 of `n_byte`; Z is set when `z_byte` is zero.
constexpr u8 m65xx_d_adc(u8 operand, u8& n_byte, u8& z_byte, u8& status, u8 a) {
    constexpr int HIGH_DIGIT_PAST_9 = 0xA0;
    const int carry = status & M65XX_C;
    int low = (a & DECIMAL_UNITS) + (operand & DECIMAL_UNITS) + carry;
    if (low > DECIMAL_LARGEST_DIGIT) low = DECIMAL_TEN | ((low + DECIMAL_UNITS_CORRECTION) & DECIMAL_UNITS);
    const int sum = (a & DECIMAL_TENS) + (operand & DECIMAL_TENS) + low;
    const bool carries = sum >= HIGH_DIGIT_PAST_9;
    z_byte = a + operand + carry;
    n_byte = sum;
    status &= ~(M65XX_V | M65XX_C);
    status |= (m65xx_p_adc[a ^ operand ^ sum] & M65XX_V) | (carries ? M65XX_C : 0);
    return carries ? sum + DECIMAL_TENS_CORRECTION : sum;
}

// The decimal difference. All the flags are those of the binary one.
constexpr u8 m65xx_d_sbc(u8 operand, int borrow, u8 a) {
    int low = (a & DECIMAL_UNITS) - (operand & DECIMAL_UNITS) - borrow;
    int high = (a & DECIMAL_TENS) - (operand & DECIMAL_TENS);
    if (low < 0) {
        low -= DECIMAL_UNITS_CORRECTION;
        high -= DECIMAL_TEN;
    }
    if (high < 0) high -= DECIMAL_TENS_CORRECTION;
    return high + (low & DECIMAL_UNITS);
}
