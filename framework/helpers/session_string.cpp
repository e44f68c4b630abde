#include "framework/helpers/session_string.h"

#include <cstdarg>
#include <cstdio>

bool session_string::assign(std::string_view text) {
    if (text.size() > CAPACITY) return false;
    std::char_traits<char>::move(buffer.data(), text.data(), text.size());
    buffer[length = text.size()] = '\0';
    return true;
}

bool session_string::append(std::string_view text) {
    if (text.size() > CAPACITY - length) return false;
    std::char_traits<char>::move(buffer.data() + length, text.data(), text.size());
    buffer[length += text.size()] = '\0';
    return true;
}

bool session_string::format(const char* pattern, ...) {
    std::array<char, CAPACITY + 1> result;
    std::va_list arguments;
    va_start(arguments, pattern);
    const int size = std::vsnprintf(result.data(), result.size(), pattern, arguments);
    va_end(arguments);
    return size >= 0 && std::size_t(size) <= CAPACITY && assign({result.data(), std::size_t(size)});
}

void session_string::assign_truncated(std::string_view text) {
    if (assign(text)) return;
    std::size_t size = CAPACITY;
    while (size > 0 && (text[size] & 0xC0) == 0x80) --size;
    assign(text.substr(0, size));
}
