// Writing text and highlights into the debugger's screen.
#include "framework/debugger/hardware_panel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "framework/helpers/digits.h"

namespace {

// As many of `count` cells as the row has.
std::span<char> cells(int row, int column, int count) {
    if (row < 0 || row >= DEBUG_ROWS || column < 0 || column >= DEBUG_COLUMNS) return {};
    return std::span(debug_buffer)
        .subspan(row * DEBUG_COLUMNS + column, std::clamp(count, 0, DEBUG_COLUMNS - column));
}

} // namespace

void debug_printf(int row, int column, const char* pattern, ...) {
    std::array<char, DEBUG_COLUMNS + 1> text;
    std::va_list arguments;
    va_start(arguments, pattern);
    const int length = std::vsnprintf(text.data(), text.size(), pattern, arguments);
    va_end(arguments);
    const std::span<char> target = cells(row, column, length);
    std::copy_n(text.begin(), target.size(), target.begin());
}

void debug_hexrow(int row, int column, ByteView bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        debug_printf(row, column + BYTE_DIGITS * int(i), "%02X", bytes[i]);
}

void debug_hexrows(int row, int column, ByteView bytes, int selected) {
    constexpr int PER_ROW = 8;
    const int count = int(bytes.size());
    for (int first = 0; first < count; first += PER_ROW)
        debug_hexrow(row + first / PER_ROW, column, bytes.subspan(first, std::min(count - first, PER_ROW)));
    if (selected >= 0 && selected < count)
        debug_hilight2(row + selected / PER_ROW, column + selected % PER_ROW * BYTE_DIGITS);
}

void debug_hilight(int row, int column, int count) {
    for (char& cell : cells(row, column, count)) cell = char(cell | DEBUG_INVERSE);
}

void debug_hilight2(int row, int column) {
    debug_hilight(row, column, BYTE_DIGITS);
}
