/*
 * Checks the text helpers on ordinary and awkward input: file name patterns, a sorted list packed
 * into a fixed buffer, and UTF-8 stepping and decoding.
 */
#include <gtest/gtest.h>

#include "framework/helpers/sorted_list.h"
#include "framework/helpers/text.h"
#include "framework/helpers/utf8.h"

using namespace std::literals;

TEST(Globbing, NamesTheFirstPatternThatMatchesTheWholeName) {
    // Positions count from 1, with 0 for no match. An empty pattern takes up a position but
    // matches an empty name alone, so *.zip is third after a double semicolon. Case folding is for
    // letters: [ and { differ by the same bit as a and A but stay distinct.
    const struct {
        const char* patterns;
        const char* name;
        bool fold_case;
        int position;
    } cases[] = {
        {"*.DSK", "game.dsk", true, 1},
        {"*.DSK", "game.dsk", false, 0},
        {"a*b**c", "aXbYbZc", false, 1},
        {"*aab", "aaab", false, 1},
        {"*.gz", "a.gz.txt", true, 0},
        {"?;*", "", true, 2},
        {"a?c", "abc", true, 1},
        {"[", "{", true, 0},
        {"*.gz;;*.zip;*", "x.zip", true, 3},
        {"a;", "", true, 2},
        {"", "abc", true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(multiglobbing(c.patterns, c.name, c.fold_case), c.position) << c.patterns << " " << c.name;
}

TEST(SortedList, KeepsItsOrderAndItsBounds) {
    std::vector<char> buffer(18);
    std::size_t length = 0;
    // Entries are sorted without regard to case and end in a zero byte. "too long" would need 9
    // bytes with 13 of 18 in use, so it is left out, while ab and x then fill the buffer exactly.
    // The empty text is not stored.
    for (const char* text : {"c", "a", "\xC3\xA9", "B", "", "A", "_", "too long", "ab", "x"})
        length = sortedinsert(buffer, length, text);
    EXPECT_EQ(std::string_view(buffer.data(), length), "_\0a\0A\0ab\0B\0c\0x\0\xC3\xA9\0"sv);

    // Case is ignored and the first equal entry wins, so A finds the a at index 1.
    EXPECT_EQ(sortedsearch(buffer, "A"), 1);
    EXPECT_EQ(sortedsearch(buffer, "b"), 4);
    EXPECT_EQ(sortedsearch(buffer, "\xC3\xA9"), 7);
    for (const char* absent : {"", "d", "abc"}) EXPECT_EQ(sortedsearch(buffer, absent), -1);
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
    std::string text;
    // -1 and 0x200000 have no encoding of up to four bytes and add nothing.
    for (const i32 code : {0x41, 0xE9, -1, 0x20AC, 0x200000, 0x1F600}) utf8put(text, code);
    EXPECT_EQ(text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8len(text), 4);
    // From offset 1 this passes two and three bytes, to 6. Counts that are too large stop at
    // either end of the text.
    EXPECT_EQ(utf8inc(text, 1, 2), 6U);
    EXPECT_EQ(utf8inc(text, 1, 9), text.size());
    EXPECT_EQ(utf8dec(text, text.size(), 2), 3U);
    EXPECT_EQ(utf8dec(text, 3, 9), 0U);

    // These are the codes on either side of each change in length, up to the 21 bits that four
    // bytes can hold.
    for (const i32 code : {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x1FFFFF}) {
        text.clear();
        utf8put(text, code);
        std::string_view cursor = text;
        EXPECT_EQ(utf8get(cursor), code);
        EXPECT_TRUE(cursor.empty());
    }
}

TEST(Utf8, MalformedSequencesAreConsumedWhole) {
    const std::pair<std::string, i32> cases[] = {
        {"\x80", -1},
        {"\xC0\x80", -1},
        {"\xFF\x80\x80\x80", -1},
        {"\xE2\x82", 0x2002},
        {"\xC2\x80\x80\x80\x80", -1},
        {"\xF0" + std::string(40, '\xBF'), -1},
    };
    // Decoding takes the continuation bytes along even when there are too many, so the cursor
    // always stands on the A. A sequence cut short still gives a value: E2 82 yields 2 << 12 plus
    // 2.
    for (const auto& [bytes, code] : cases) {
        const std::string text = bytes + "A";
        std::string_view cursor = text;
        EXPECT_EQ(utf8get(cursor), code);
        EXPECT_EQ(cursor, "A");
    }
    EXPECT_EQ(utf8len("a\x80\x80z"), 4);
}
