// UTF-8 for the interface's texts: encoding, decoding, counting and stepping over characters.
// Malformed text is never an error to the caller, and nothing here leaves the text it is given.
#pragma once

#include <string>
#include <string_view>

#include "framework/helpers/types.h"

// The text without its byte-order mark, if it has one.
constexpr std::string_view UTF8_BOM(std::string_view text) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    return text.starts_with(MARK) ? text.substr(MARK.size()) : text;
}

// The bytes that a code point takes: 1 to 4, or 0 when it lies outside 0 to 0x1FFFFF.
int utf8chk(i32 code);

// Appends a code point, if it can be encoded.
void utf8put(std::string& text, i32 code);

// Takes the first character off `text`: its code point, -1 if it is malformed, 0 if the text is empty.
i32 utf8get(std::string_view& text);

// The text as a terminal may be given it: a control character, or a malformed one, shows each of its bytes
// as "\x" and two digits, so that nothing in the text can command the terminal.
std::string utf8_printable(std::string_view text);

// How many characters utf8get finds in the text.
int utf8len(std::string_view text);

// The byte offset `count` characters after or before the one at `offset`. Both stop at the text's ends.
std::size_t utf8inc(std::string_view text, std::size_t offset, int count = 1);
std::size_t utf8dec(std::string_view text, std::size_t offset, int count = 1);
