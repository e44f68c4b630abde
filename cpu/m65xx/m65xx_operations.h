// What each operation of the NMOS 6502 does to the registers and flags, apart from any bus cycle.
// `Chip` names one core's registers, as m65xx_sequences.h describes.
#pragma once

#include "cpu/m65xx/m65xx_alu.h"
#include "cpu/m65xx/m65xx_opcodes.h"

template <typename Chip>
class M65xxOperations {
    using enum M65xxOperation;

public:
    // ---- The status register

    // During a run N and Z live apart from P, so that most instructions need only store their result.
    static void unpack_status() {
        n_byte = p;
        z_byte = ~p & M65XX_Z;
    }

    // Makes P whole again, as PHP would push it.
    static u8 pack_status() {
        p &= M65XX_V | M65XX_D | M65XX_I | M65XX_C;
        p |= (n_byte & M65XX_N) | (z_byte ? 0 : M65XX_Z) | M65XX_ONE | M65XX_B;
        return p;
    }

    // Sets N and Z from a value and passes it on.
    static u8 tested(u8 value) {
        n_byte = value;
        z_byte = value;
        return value;
    }

    // ---- The operations, by kind

    template <M65xxOperation OPERATION>
    static void consume(u8 operand) {
        switch (OPERATION) {
        case LDA: a = tested(operand); break;
        case LDX: x = tested(operand); break;
        case LDY: y = tested(operand); break;
        case LAX: a = x = tested(operand); break;
        case LAS: a = x = s = tested(operand & s); break;
        case ORA: a = tested(a | operand); break;
        case AND: a = tested(a & operand); break;
        case EOR: a = tested(a ^ operand); break;
        case ADC: add(operand); break;
        case SBC: subtract(operand); break;
        case CMP: compare(a, operand); break;
        case CPX: compare(x, operand); break;
        case CPY: compare(y, operand); break;
        case SBX: x = compare(a & x, operand); break;
        case ASR: a = shift_right(a & operand, false); break;
        case ARR: and_rotate(operand); break;
        case ANE: a = tested((a | Chip::ane_constant()) & x & operand); break;
        case LXA: a = x = tested((a | LXA_CONSTANT) & operand); break;
        case ANC:
            a = tested(a & operand);
            set_flag(M65XX_C, a & TOP_BIT);
            break;
        case BIT:
            n_byte = operand;
            z_byte = a & operand;
            set_flag(M65XX_V, operand & M65XX_V);
            break;
        }
    }

    // The undocumented ones are two documented ones in a row.
    template <M65xxOperation OPERATION>
    static u8 modified(u8 value) {
        switch (OPERATION) {
        case ASL: return shift_left(value, false);
        case ROL: return shift_left(value, carry());
        case LSR: return shift_right(value, false);
        case ROR: return shift_right(value, carry());
        case INC: return tested(value + 1);
        case DEC: return tested(value - 1);
        case SLO: return combined<ASL, ORA>(value);
        case RLA: return combined<ROL, AND>(value);
        case SRE: return combined<LSR, EOR>(value);
        case RRA: return combined<ROR, ADC>(value);
        case DCP: return combined<DEC, CMP>(value);
        case ISB: return combined<INC, SBC>(value);
        }
    }

    template <M65xxOperation OPERATION>
    static u8 stored() {
        switch (OPERATION) {
        case STA: return a;
        case STX:
        case SHX: return x;
        case STY:
        case SHY: return y;
        case SAX:
        case SHA: return a & x;
        case SHS: return s = a & x;
        }
    }

    template <M65xxOperation OPERATION>
    static bool taken() {
        switch (OPERATION) {
        case BPL: return !(n_byte & M65XX_N);
        case BMI: return n_byte & M65XX_N;
        case BVC: return !(p & M65XX_V);
        case BVS: return p & M65XX_V;
        case BCC: return !carry();
        case BCS: return carry();
        case BNE: return z_byte != 0;
        case BEQ: return z_byte == 0;
        }
    }

    template <M65xxOperation OPERATION>
    static void implied() {
        switch (OPERATION) {
        case CLC: set_flag(M65XX_C, false); break;
        case SEC: set_flag(M65XX_C, true); break;
        case CLD: set_flag(M65XX_D, false); break;
        case SED: set_flag(M65XX_D, true); break;
        case CLV: set_flag(M65XX_V, false); break;
        case SEI: set_flag(M65XX_I, true); break;
        case DEX: x = tested(x - 1); break;
        case DEY: y = tested(y - 1); break;
        case INX: x = tested(x + 1); break;
        case INY: y = tested(y + 1); break;
        case TAX: x = tested(a); break;
        case TAY: y = tested(a); break;
        case TSX: x = tested(s); break;
        case TXA: a = tested(x); break;
        case TYA: a = tested(y); break;
        case TXS: s = x; break;
        }
    }

private:
    static constexpr u8 &a = Chip::a, &x = Chip::x, &y = Chip::y, &s = Chip::s, &p = Chip::p;
    static inline u8 n_byte = 0; // N is its bit 7
    static inline u8 z_byte = 0; // Z is set while it is zero

    // The bits of A that the chip's internal bus loses in LXA.
    static constexpr u8 LXA_CONSTANT = 0xEE;

    // Bit 7, which a shift to the left, ANC and ARR copy into C, and where a shift to the right lets C in.

    // In decimal mode ARR adjusts a digit that, plus its lowest bit, passes these.
    static constexpr int ARR_LOW_LIMIT = 0x05, ARR_HIGH_LIMIT = 0x50;

    static bool carry() { return p & M65XX_C; }

    static void set_flag(u8 flag, bool set) { p = (p & ~flag) | (set ? flag : 0); }

    template <M65xxOperation FIRST, M65xxOperation SECOND>
    static u8 combined(u8 value) {
        const u8 result = modified<FIRST>(value);
        consume<SECOND>(result);
        return result;
    }

    static u8 shift_left(u8 value, bool incoming) {
        set_flag(M65XX_C, value & TOP_BIT);
        return tested(value << 1 | incoming);
    }

    static u8 shift_right(u8 value, bool incoming) {
        set_flag(M65XX_C, value & 0x01);
        return tested(value >> 1 | incoming << TOP_BIT_SHIFT);
    }

    static u8 compare(u8 value, u8 operand) {
        set_flag(M65XX_C, value >= operand);
        return tested(value - operand);
    }

    static void add(u8 operand) {
        if (p & M65XX_D) [[unlikely]] {
            a = m65xx_d_adc(operand, n_byte, z_byte, p, a);
            return;
        }
        const int sum = a + operand + carry();
        p = (p & ~(M65XX_V | M65XX_C)) | m65xx_p_adc[a ^ operand ^ sum];
        a = tested(sum);
    }

    static void subtract(u8 operand) {
        const int borrow = !carry();
        const int difference = a - operand - borrow;
        p = (p & ~(M65XX_V | M65XX_C)) | m65xx_p_sbc[(a ^ operand ^ difference) & M65XX_CARRIES_MASK];
        const u8 binary = tested(difference);
        a = p & M65XX_D ? m65xx_d_sbc(operand, borrow, a) : binary;
    }

    // ARR passes through the adder, which leaves its marks on V and C and adjusts the digits in decimal mode.
    static void and_rotate(u8 operand) {
        const u8 masked = a & operand;
        a = shift_right(masked, carry());
        set_flag(M65XX_V, (a ^ masked) & M65XX_V);
        if (!(p & M65XX_D)) {
            set_flag(M65XX_C, masked & TOP_BIT);
            return;
        }
        if ((masked & DECIMAL_UNITS) + (masked & 0x01) > ARR_LOW_LIMIT)
            a = (a & DECIMAL_TENS) | ((a + DECIMAL_UNITS_CORRECTION) & DECIMAL_UNITS);
        set_flag(M65XX_C, (masked & DECIMAL_TENS) + (masked & DECIMAL_TEN) > ARR_HIGH_LIMIT);
        if (carry()) a += DECIMAL_TENS_CORRECTION;
    }
};
