// Encoding, decoding and stepping through UTF-8.
#include "framework/helpers/utf8.h"

#include <algorithm>
#include <array>

#include "framework/helpers/digits.h"

namespace {

constexpr int CONTINUATION = 0x80;
constexpr int CONTINUATION_BITS = 6;
constexpr int CONTINUATION_VALUE = (1 << CONTINUATION_BITS) - 1;
constexpr int MAX_CONTINUATIONS = 3;

// By the number of continuation bytes: the lowest lead byte and the highest code point.
constexpr std::array LEAD{0x00, 0xC0, 0xE0, 0xF0};
constexpr std::array LAST_CODE{0x7F, 0x7FF, 0xFFFF, 0x1FFFFF};

bool is_continuation(char byte) {
    return (u8(byte) & ~CONTINUATION_VALUE) == CONTINUATION;
}

// The C0 controls below the space, DELETE and the C1 controls after it.
bool is_control(i32 code) {
    constexpr i32 DELETE = 0x7F, LAST_C1 = 0x9F;
    return code < ' ' || (code >= DELETE && code <= LAST_C1);
}

} // namespace

int utf8chk(i32 code) {
    if (code < 0 || code > LAST_CODE.back()) return 0;
    return int(std::ranges::lower_bound(LAST_CODE, code) - LAST_CODE.begin()) + 1;
}

void utf8put(std::string& text, i32 code) {
    int continuations = utf8chk(code) - 1;
    if (continuations < 0) return;
    text += char(LEAD[continuations] + (code >> CONTINUATION_BITS * continuations));
    while (continuations-- > 0)
        text += char(CONTINUATION + (code >> CONTINUATION_BITS * continuations & CONTINUATION_VALUE));
}

i32 utf8get(std::string_view& text) {
    if (text.empty()) return 0;
    const int lead = u8(text.front());
    text.remove_prefix(1);
    if (lead < LEAD[1]) return lead < CONTINUATION ? lead : -1;

    // All the continuation bytes belong to this character, however many the lead byte announces.
    const std::string_view tail(text.begin(), std::ranges::find_if_not(text, is_continuation));
    text.remove_prefix(tail.size());
    if (tail.size() > MAX_CONTINUATIONS) return -1;

    i32 code = 0;
    for (const char byte : tail) code = code << CONTINUATION_BITS | (byte & CONTINUATION_VALUE);
    const int announced = int(std::ranges::upper_bound(LEAD, lead) - LEAD.begin()) - 1;
    code += (lead - LEAD[announced]) << CONTINUATION_BITS * announced;
    return utf8chk(code) == announced + 1 ? code : -1;
}

std::string utf8_printable(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const std::string_view rest = text;
        const i32 code = utf8get(text);
        const std::string_view character = rest.substr(0, rest.size() - text.size());
        if (code >= 0 && std::ssize(character) == utf8chk(code) && !is_control(code)) {
            shown += character;
            continue;
        }
        for (const u8 byte : character) shown += "\\x" + byte2hexa({&byte, 1});
    }
    return shown;
}

int utf8len(std::string_view text) {
    int count = 0;
    for (; !text.empty(); ++count) utf8get(text);
    return count;
}

std::size_t utf8inc(std::string_view text, std::size_t offset, int count) {
    while (count > 0 && offset < text.size())
        if (++offset == text.size() || !is_continuation(text[offset])) --count;
    return std::min(offset, text.size());
}

std::size_t utf8dec(std::string_view text, std::size_t offset, int count) {
    offset = std::min(offset, text.size());
    while (count > 0 && offset > 0)
        if (!is_continuation(text[--offset])) --count;
    return offset;
}
