/*
 * Checks the tape catalogue for several image formats: which blocks get a line, at which offset,
 * and where the list stops. The number at the start of a line is the position that `tape_select`
 * takes, and `highlight` is the line that holds the tape's present position, or -1 without a tape.
 */
#include "tests/devices/tape/images.h"

namespace {

using testing::ElementsAre;

TEST_F(Deck, TzxCatalogueFoldsGroupsAndFollowsTheTape) {
    const Image group = "\x21\x04Game" + tzx_normal("\xFFin") + tzx_tone(9, 9) + "\x22";
    ASSERT_EQ(open(tzx("\x30\x04H\r\ni" + group + tzx_normal("\xFFout") + "\x20" + words({5}) +
                       "\x31\x09\x02ok" + tzx_sized(0x66, "xy") + '\0' + "rest")),
              0);
    // Position 30 lies inside the group from 16 to 35, so the group's line is the one highlighted,
    // and listing must not move the tape.
    tape_seek(30);
    EXPECT_THAT(catalog(), ElementsAre("0000000010 -- TEXT: Hi", "0000000016 -- GROUP: Game",
                                       "0000000036 -- NORMAL DATA, 4 bytes", "0000000045 -- HOLD",
                                       "0000000048 -- TEXT: ok", "0000000053 -- UNKNOWN!, 2 bytes",
                                       "0000000060 -- &c."));
    EXPECT_EQ(highlight, 1);
    EXPECT_EQ(tape_filetell, 30);

    // A length of -5 cancels the 5 bytes of block number and length, so the next block would be at
    // 10 again; the list has to end instead of repeating it for ever.
    ASSERT_EQ(open(tzx("\x66" + le32(-5) + "\x22")), 0);
    EXPECT_THAT(catalog(), ElementsAre("0000000010 -- UNKNOWN!"));
    tape_close();
    EXPECT_THAT(catalog(), testing::IsEmpty());
    EXPECT_EQ(highlight, -1);
}

TEST_F(Deck, ChoosingALinePlaysThatBlockOutsideAnyLoop) {
    cue(tzx("\x24" + words({5}) + tzx_normal("\xFFone") + tzx_normal("\xFFtwo") + "\x25"));
    tape_main(100000);
    // `stoi` reads the ten digits at the start of the line. The block at 22 lies inside a loop of
    // five turns, but chosen directly it is played just once.
    EXPECT_EQ(tape_select(std::stoi(catalog().at(2))), 22);
    const Pulses pulses = play();
    EXPECT_NEAR(pulses.at(1), 1999 * 3500, 32);
    EXPECT_THAT(decode_blocks(pulses), ElementsAre("\xFFtwo"));
}

TEST_F(Deck, PzxCatalogueFoldsUpToAStop) {
    const Image pulses = chunk("PULS", words({1}));
    const Image stop = chunk("STOP", words({0}));
    // The group at 10 takes in everything up to its stop: 12 + 10 + 10 bytes, so the next line is
    // at 42. Bytes of a name that cannot be shown become question marks, and the impossible length
    // of the last chunk ends the list.
    ASSERT_EQ(open(pzx(chunk("BRWS", "Side") + pulses + stop + pulses + stop + chunk(le32('A'), "") + "DATA" +
                       le32(-1))),
              0);
    EXPECT_THAT(catalog(), ElementsAre("0000000000 -- 'PZXT' BLOCK", "0000000010 -- 'BRWS' GROUP: Side",
                                       "0000000042 -- 'PULS' BLOCK, 2 bytes", "0000000052 -- 'STOP' BLOCK",
                                       "0000000062 -- 'A\?\?\?' BLOCK", "0000000070 -- &c."));
}

TEST_F(Deck, TapCatalogueStopsAtAFullBuffer) {
    const Image header = words({19}) + Image(19, '\0');
    ASSERT_EQ(open(header + header + header), 0);
    EXPECT_EQ(catalog().size(), 3u);
    // Each block takes 2 + 19 = 21 bytes. In the smaller buffer the third line gives way to the
    // mark that more follows.
    EXPECT_THAT(catalog(700), ElementsAre("0000000000 -- NORMAL DATA, 19 bytes",
                                          "0000000021 -- NORMAL DATA, 19 bytes", "0000000042 -- &c."));
}

TEST_F(Deck, SampleCataloguesStepInWholeFrames) {
    ASSERT_EQ(open(csw(22050, Image(1000, '\5'))), 0);
    // Lines are 40 bytes apart, a twenty-fifth of the 1000 samples, so each stands for 4%.
    EXPECT_EQ(catalog().at(1), "0000000072 -- SAMPLES 04%");
    EXPECT_EQ(catalog().back(), "0000000992 -- SAMPLES 96%");
    for (const int position : {72, 73}) {
        tape_select(position);
        tape_main(200);
        // The level depends on whether the position is odd or even, so a choice in the middle of
        // the tape keeps the polarity it would have had in playing.
        EXPECT_EQ(tape_status, position % 2);
    }
    for (const int channels : {1, 2}) {
        ASSERT_EQ(open(wav(44100, channels, 24, Image(1002, 's'))), 0);
        // A frame is 3 bytes for each channel. The 1002 bytes hold 334 or 167 of them, and a line
        // that began inside one would mix up bytes and channels.
        for (const std::string& line : catalog())
            EXPECT_EQ((std::stoi(line) - 56) % (3 * channels), 0) << line;
    }
}

} // namespace
