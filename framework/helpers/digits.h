// Decimal and hexadecimal digits, and conversions between bytes, nibbles (one to a byte) and text.
// Digits are written in upper case and read in either.
#pragma once

#include <string>
#include <string_view>

#include "framework/helpers/types.h"

// A byte is two hexadecimal digits, a nibble each.
inline constexpr int BYTE_DIGITS = 2;

inline constexpr std::string_view hexa1 = "0123456789ABCDEF";

// A digit's value, or -1 for any other character.
constexpr int eval_dec(int character) {
    return character >= '0' && character <= '9' ? character - '0' : -1;
}
constexpr int eval_hex(int character) {
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return eval_dec(character);
}

std::string byte2hexa(ByteView bytes);
std::string nibble2hexa(ByteView nibbles);

// Both fill their target until the digits run out, and return how many of its entries they left unfilled.
int hexa2byte(ByteSpan bytes, std::string_view text);
int hexa2nibble(ByteSpan nibbles, std::string_view text);

// Two nibbles make a byte, the high one first. Both convert as much as both sides hold.
void nibble2byte(ByteSpan bytes, ByteView nibbles);
void byte2nibble(ByteSpan nibbles, ByteView bytes);
