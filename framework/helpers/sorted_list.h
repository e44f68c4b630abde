// Lists of NUL-terminated strings that follow one another in a flat buffer, in ascending order
// without regard to case. A list's length counts its strings' bytes and their NULs.
#pragma once

#include <span>
#include <string_view>

// Adds `text` to the list in the first `length` bytes of `buffer`, after any entries equal to it, and
// returns the new length. A text that is empty or does not fit is left out.
std::size_t sortedinsert(std::span<char> buffer, std::size_t length, std::string_view text);

// The position, counted from 0, of the first entry equal to `text` apart from case; -1 for none.
int sortedsearch(std::span<const char> list, std::string_view text);
