// Letter case, searching, splitting, path names and wildcard matching. Only the ASCII letters have a case
// here, whatever the host's locale says.
#pragma once

#include <algorithm>
#include <string_view>

constexpr int lcase(int character) {
    return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}
constexpr int ucase(int character) {
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

// Negative, zero or positive; letters compare as lower case and other bytes by their value.
int compare_ignoring_case(std::string_view left, std::string_view right);

inline bool equal_ignoring_case(std::string_view left, std::string_view right) {
    return left.size() == right.size() && compare_ignoring_case(left, right) == 0;
}

// Where `needle` last occurs, or npos.
constexpr std::size_t strrstr(std::string_view text, std::string_view needle) {
    return text.rfind(needle);
}

// A path up to and including its last "/", which may be nothing, and what follows that.
constexpr std::string_view path_folder(std::string_view path) {
    return path.substr(0, path.rfind('/') + 1);
}
constexpr std::string_view path_name(std::string_view path) {
    return path.substr(path_folder(path).size());
}

constexpr void skip_spaces(std::string_view& text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
}

// Takes `text` off up to the first `separator`, which is dropped, or else all of it. string_view::find would
// test a pointer against null, which GCC cannot do at compile time under the sanitizers.
constexpr std::string_view take_until(std::string_view& text, char separator) {
    const std::string_view taken = text.substr(0, std::ranges::find(text, separator) - text.begin());
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

// Whether the whole name matches: "*" stands for any run of characters and "?" for exactly one.
bool globbing(std::string_view pattern, std::string_view name, bool fold_case);

// The position, counted from 1, of the first of the ";"-separated patterns that matches; 0 for none.
int multiglobbing(std::string_view patterns, std::string_view name, bool fold_case);
