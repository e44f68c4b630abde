// The bounded string's operations.
#include "framework/helpers/session_string.h"

#include <cstdarg>
#include <cstdio>

#include "framework/helpers/utf8.h"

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
    if (!assign(text)) assign(text.substr(0, utf8dec(text, CAPACITY + 1)));
}
