/*
 * Plays and lists tapes in the Kansas City format. Expected pulses are worked out here from the
 * bytes and compared one by one with what the deck plays, while the catalogue is checked by offset
 * and length.
 */
#include "devices/tape/player.h"
#include "tests/devices/tape/images.h"

namespace {

const Image HEADER = "\x1F\xA6\xDE\xBA\xCC\x13\x7D\x74";

// 1200 baud: a start bit, the data from the lowest bit up, two stop bits.
Pulses kansas_city(const Image& data) {
    Pulses pulses;
    for (const u8 byte : data)
        for (int frame = 0x600 | byte << 1; frame; frame >>= 1)
            pulses = pulses + (frame & 1 ? Pulses(4, 729) : Pulses(2, 1458));
    return pulses;
}

TEST_F(Deck, CasPlaysLeadersAndKansasCityBytes) {
    const Image data = "ten bytes\xC1";
    cue(HEADER + data);
    Pulses expected = Pulses(5, 700000) + Pulses(9999, 729) + kansas_city(data);
    expected.pop_back(); // no edge follows the last pulse
    EXPECT_THAT(play(), testing::Pointwise(NearPulse(), expected));
    EXPECT_EQ(open(words({19}) + Image(19, '\0')), 1);
}

// The firmware's trap cuts a byte short during its first bit.
TEST_F(Deck, KansasCityByteCanBeCutShortToItsStopBits) {
    cue(tzx(tzx_sized(0x4B, words({1, 0, 0, 1458, 729}) + "\x24\x54\x80\x33")));
    // Runs through the start bit and 100 ticks into the lowest data bit.
    tape_main(2 * 1458 + 100);
    ASSERT_EQ(tape_time, TAPE_KANSAS_FIRST_BIT);
    EXPECT_EQ(tape_byte, 0x80);
    tape_time = TAPE_KANSAS_LAST_BIT;
    // What remains is the second pulse of the clear bit and the two stop bits, 8 pulses of 729;
    // the other seven data bits are dropped and the next byte follows whole.
    EXPECT_THAT(play(), testing::Pointwise(NearPulse(), Pulses{1458} + Pulses(8, 729) + kansas_city("\x33")));
}

TEST_F(Deck, CasCatalogueListsTheBlocksBetweenHeaders) {
    // The second header lies at 12, which is no multiple of 8, so it counts as data: 4 + 8 + 4 =
    // 16 bytes. Those at 24 and 32 are aligned and start blocks, the first of them empty.
    ASSERT_EQ(open(HEADER + "1234" + HEADER + "5678" + HEADER + HEADER + "end"), 0);
    tape_seek(31);
    EXPECT_THAT(catalog(), testing::ElementsAre("0000000000 -- KANSAS CITY DATA, 16 bytes",
                                                "0000000024 -- KANSAS CITY DATA, 0 bytes",
                                                "0000000032 -- KANSAS CITY DATA, 3 bytes"));
    EXPECT_EQ(highlight, 1);
    EXPECT_THAT(catalog(660),
                testing::ElementsAre("0000000000 -- KANSAS CITY DATA, 16 bytes", "0000000024 -- &c."));
}

} // namespace
