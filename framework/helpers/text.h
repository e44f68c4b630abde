// Letter case, searching, the halves of a path and wildcard matching. Only the ASCII letters have a case
// here, whatever the host's locale says.
#pragma once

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

// Whether the whole name matches: "*" stands for any run of characters and "?" for exactly one.
bool globbing(std::string_view pattern, std::string_view name, bool fold_case);

// The position, counted from 1, of the first of the ";"-separated patterns that matches; 0 for none.
int multiglobbing(std::string_view patterns, std::string_view name, bool fold_case);
