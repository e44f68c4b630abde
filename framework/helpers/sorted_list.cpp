// Inserting into and searching a sorted list of strings.
#include "framework/helpers/sorted_list.h"

#include <algorithm>

#include "framework/helpers/text.h"

std::size_t sortedinsert(std::span<char> buffer, std::size_t length, std::string_view text) {
    const std::size_t new_length = length + text.size() + 1;
    if (text.empty() || new_length > buffer.size()) return length;

    // From the end, where names that already come in order belong.
    std::size_t place = length;
    while (place > 0) {
        std::string_view entry(buffer.data(), place - 1);
        entry.remove_prefix(entry.rfind('\0') + 1);
        if (compare_ignoring_case(text, entry) >= 0) break;
        place -= entry.size() + 1;
    }
    std::copy_backward(buffer.begin() + place, buffer.begin() + length, buffer.begin() + new_length);
    std::ranges::copy(text, buffer.begin() + place);
    buffer[place + text.size()] = '\0';
    return new_length;
}

int sortedsearch(std::span<const char> list, std::string_view text) {
    if (text.empty()) return -1;
    std::string_view rest(list.data(), list.size());
    for (int position = 0; !rest.empty(); ++position) {
        const std::string_view entry = take_until(rest, '\0');
        if (entry.size() == text.size()) {
            const int order = compare_ignoring_case(text, entry);
            if (order <= 0) return order == 0 ? position : -1;
        }
    }
    return -1;
}
