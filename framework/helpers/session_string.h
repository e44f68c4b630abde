// A path or a line of text in a fixed 640-byte buffer. What does not fit is refused, never cut short,
// so that an over-long path cannot come to name some other file.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class session_string {
public:
    static constexpr std::size_t CAPACITY = 639; // bytes, the closing NUL not counted

    constexpr session_string() = default;

    // These three return false and change nothing when the result would not fit.
    // Their arguments may point into the string itself.
    bool assign(std::string_view text);
    bool append(std::string_view text);
    [[gnu::format(printf, 2, 3)]] bool format(const char* pattern, ...);

    // For texts that are only shown: keeps what fits, in whole UTF-8 characters.
    void assign_truncated(std::string_view text);

    void clear() { buffer[length = 0] = '\0'; }

    bool empty() const { return length == 0; }
    std::size_t size() const { return length; }
    const char* c_str() const { return buffer.data(); }
    std::string_view view() const { return {buffer.data(), length}; }

private:
    std::array<char, CAPACITY + 1> buffer{};
    std::size_t length = 0;
};
