/*
 * Checks the number helpers: stream input and output in both byte orders, hexadecimal conversion,
 * and the rounding of integer functions.
 */
#include <gmock/gmock.h>

#include "framework/helpers/digits.h"
#include "framework/helpers/file.h"
#include "framework/helpers/integers.h"
#include "framework/helpers/stream.h"
#include "tests/support/files.h"

using testing::ElementsAre;

TEST(Stream, NumbersKeepTheirByteOrderAndACutOneFails) {
    const TempFolder folder;
    const File file = file_open(folder.path("numbers").c_str(), "w+b");
    // The top byte 7F is not written, though the result includes it. The file gets 01 02 03 and
    // then 04 05 06 F7; reads of two and four bytes leave F7 alone, too little for fgetii, which
    // still uses it up.
    EXPECT_EQ(fputiii(0x7F030201, file.get()), 0x7F030201);
    EXPECT_EQ(fputmmmm(0x040506F7, file.get()), 0xF7);
    std::rewind(file.get());
    EXPECT_EQ(fgetmm(file.get()), 0x0102);
    EXPECT_EQ(fgetiiii(file.get()), 0x06050403);
    EXPECT_EQ(fgetii(file.get()), -1);
    EXPECT_EQ(std::fgetc(file.get()), EOF);
    EXPECT_EQ(fputii(1, file_open(folder.path("numbers").c_str(), "rb").get()), -1);
}

TEST(Digits, ConversionStopsAtTheFirstBadOrMissingDigit) {
    for (const char* text : {"12zz", "12z3", "123z", "123", "12"}) {
        Bytes bytes{0xEE, 0xEE};
        // One of the two bytes stays unconverted, and a lone digit such as the 3 of 123 does not
        // touch it.
        EXPECT_EQ(hexa2byte(bytes, text), 1) << text;
        EXPECT_THAT(bytes, ElementsAre(0x12, 0xEE)) << text;
    }
}

TEST(Digits, BytesNibblesAndTextConvertIntoEachOther) {
    Bytes nibbles(4), bytes(2);
    EXPECT_EQ(hexa2nibble(nibbles, "aF09"), 0);
    nibble2byte(bytes, nibbles);
    EXPECT_EQ(byte2hexa(bytes), "AF09");
    byte2nibble(nibbles, Bytes{0x1B, 0xC2});
    EXPECT_EQ(nibble2hexa(nibbles), "1BC2");
}

TEST(Integers, RoundTheStatedWay) {
    // The square root is rounded down; root * root + 2 * root is the last number before the next
    // square, and for 65535 it is the largest u32.
    for (const u32 root : {1U, 2U, 4U, 1000U, 65535U}) {
        EXPECT_EQ(sqrtu(root * root - 1), root - 1);
        EXPECT_EQ(sqrtu(root * root), root);
        EXPECT_EQ(sqrtu(root * root + 2 * root), root);
    }
    // A half goes towards the second argument: 1.5 becomes 2 or 1.
    EXPECT_THAT((std::array{xtoy(1, 2), xtoy(2, 1), xtoy(-1, 0), xtoy(0, -1)}), ElementsAre(2, 1, 0, -1));
    EXPECT_EQ(log2u(0x1FF), 8);
    EXPECT_EQ(rbit16(0x1234), 0x2C48);
}
