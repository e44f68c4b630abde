// The patterns by which the tape traps recognise a loader's code, and a notation to write them in.
#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

#include "framework/helpers/digits.h"
#include "framework/helpers/text.h"
#include "framework/helpers/types.h"

// A string of records, each of which goes on from the address at which the one before ended:
//   offset, count, bytes...   move by the signed offset, then compare `count` bytes
//   0x80, distance            a word that points the signed distance from its own end
//   offset, 0                 the end
inline constexpr int FASTTAPE_PATTERN_SIZE = 32;
using fasttape_pattern = std::array<u8, FASTTAPE_PATTERN_SIZE>;
inline constexpr u8 FASTTAPE_JUMP = 0x80;

// Makes the pattern of code that begins `start` bytes from the examined address. Its items are two
// hexadecimal digits for a byte, ".." for any byte, and "@-6" for a jump's operand that points 6 bytes
// before the examined address:  fasttape_code(-4, "1C C8 DB FE E6 .. BA CA @-4")
consteval fasttape_pattern fasttape_code(int start, std::string_view items) {
    constexpr int OPERAND_SIZE = 2; // a jump's operand is a word
    const auto number = [](std::string_view digits, int base) {
        const bool negative = digits.starts_with('-');
        if (negative || digits.starts_with('+')) digits.remove_prefix(1);
        int value = 0;
        for (const char digit : digits) {
            const int worth = eval_hex(digit);
            if (worth < 0 || worth >= base) throw std::invalid_argument("no digit");
            value = value * base + worth;
        }
        return negative ? -value : value;
    };

    fasttape_pattern pattern{};
    std::size_t size = 0;
    std::size_t open_count = 0; // where the count of the record being filled is, or 0
    int address = start;
    int covered = 0; // the address at which the last record ended
    while (!items.empty()) {
        const std::string_view item = take_until(items, ' ');
        if (item == "..") {
            open_count = 0;
            ++address;
        } else if (item.starts_with('@')) {
            if (address != covered) throw std::invalid_argument("a jump's opcode must be compared");
            open_count = 0;
            covered = address += OPERAND_SIZE;
            pattern.at(size++) = FASTTAPE_JUMP;
            pattern.at(size++) = u8(number(item.substr(1), 10) - address);
        } else {
            if (item.size() != BYTE_DIGITS) throw std::invalid_argument("a byte has two digits");
            if (!open_count) {
                pattern.at(size++) = u8(address - covered);
                open_count = size++;
            }
            ++pattern.at(open_count);
            pattern.at(size++) = u8(number(item, 16));
            covered = ++address;
        }
    }
    return pattern;
}
