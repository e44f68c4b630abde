/*
 * Checks the shortcuts that stand in for a loader's waiting loops. Tests place loader code in a 64
 * KB memory or cue an image, then compare pass counts, registers and fed bytes with the signal
 * itself. Cueing comes first, as it opens the tape and stops one step before the signal begins;
 * the first wait then enters the first pulse.
 */
#include "cpu/z80/z80_machine.h"
#include "devices/tape/player.h"
#include "devices/tape/traps.h"
#include "framework/helpers/byte_reader.h"
#include "tests/devices/tape/images.h"

namespace {

constexpr int PASS = 59; // T-states of a loader's waiting loop

Image pure_data(const Image& data) {
    return "\x14" + words({855, 1710}) + '\0' + words({5}) + le24(data.size()) + data;
}

int wait_edge() {
    return fasttape_skip(tape_status, PASS) * PASS;
}

// Every page gets the same base pointer, so an address finds its byte in memory whichever page it
// lies in. The reset is needed because matches are remembered between calls.
class Traps : public Deck {
protected:
    Traps() {
        for (int page = 0; page < Z80_PAGES; ++page) {
            mmu_rom[page] = ReadPage(memory.data(), 0);
            mmu_ram[page] = WritePage(memory.data(), 0);
        }
        z80_tape_reset();
    }

    void place(u16 address, const Image& code) {
        for (const u8 byte : code) memory[address++] = byte;
    }

    Bytes memory = Bytes(64 * KB);
};

constexpr fasttape_pattern PATTERNS[] = {
    fasttape_code(-6, "04 C8 3E .. DB FE A9 28 F7"),
    fasttape_code(-4, "1C C8 DB FE E6 .. BA CA @-4"),
};

TEST_F(Traps, PatternsMatchCodeAcrossTheEndOfMemoryAndAreRemembered) {
    // 0xFC is the start, 4 before the program counter. Then come 5 literal bytes, 1 free one and 2
    // literal ones. 0x80 marks an address and 0xF6 is -10: the target -4, counted from the byte
    // behind the address, which is at +6.
    EXPECT_EQ(PATTERNS[1],
              (fasttape_pattern{0xFC, 5, 0x1C, 0xC8, 0xDB, 0xFE, 0xE6, 1, 2, 0xBA, 0xCA, 0x80, 0xF6}));
    z80_pc = 0xFFFB;
    place(0xFFF7, "\x1C\xC8\xDB\xFE\xE6\x40\xBA\xCA" + words({0xFFF8}));
    EXPECT_EQ(z80_tape_testload(PATTERNS), 2);
    // The jump now leads to 0xFFFB - 4, as the pattern asks, yet the remembered answer stays 2,
    // which means no match.
    memory[0xFFFF] = 0xF7;
    EXPECT_EQ(z80_tape_testload(PATTERNS), 2);
    EXPECT_EQ(tape_skipping, 0);
    z80_tape_reset();
    EXPECT_EQ(z80_tape_testload(PATTERNS), 1);
    EXPECT_EQ(tape_skipping, -1);
}

TEST_F(Traps, ByteLoopIsFedOnlyWithinPlainData) {
    place(0x8000, "\x04\xC8\x3E\x7F\xDB\xFE\xA9\x28\xF7");
    z80_sp = 0xFFFD;
    z80_tape_hitstack(2, 0x8006);
    cue(tzx(tzx_tone(2168, 2) + pure_data("\xA5\x5A")));
    wait_edge();
    EXPECT_EQ(z80_tape_feedkind(PATTERNS, 2), 2);
    for (int i = 0; i < 3; ++i) wait_edge();
    ASSERT_EQ(z80_tape_feedkind(PATTERNS, 2), 0);
    z80_tape_feed(tape_status, PASS, z80_l(), z80_b());
    // 0xD2 is a 1 followed by the first seven bits of 0xA5, 1010010.
    EXPECT_EQ(z80_l(), 0xD2);
    EXPECT_EQ(z80_b(), 0xFF);
    EXPECT_EQ(tape_skipping, 0xD2);
    EXPECT_EQ(z80_tape_feedkind(PATTERNS, 2), 2) << "the last byte is always played";
}

// A loader asks during the second pulse of a byte's first bit, or just after it.
TEST_F(Deck, FedBytesAreThoseOfTheSignalAtAnyBitOffset) {
    const Bytes data = random_bytes(12);
    for (int lead_bits = 0; lead_bits < 8; ++lead_bits)
        for (const bool late : {false, true}) {
            if (late && lead_bits == 7) continue; // the first bit has left tape_byte by then
            cue(tzx(pure_data(Image(as_text(data)))));
            for (int i = 0; i < 1 + 2 * lead_bits; ++i) wait_edge();
            for (std::size_t i = 0; i + 1 < data.size(); ++i) {
                // With lead_bits 3 and the bytes 0xA5 0x5A, 0xA55A >> 5 is cut to 0x2A.
                const u8 expected = u8((data[i] << 8 | data[i + 1]) >> (8 - lead_bits));
                u8 byte = 0;
                if (i % 3 == 2) {
                    for (int bit = 0; bit < 8; ++bit)
                        byte = u8(byte << 1 | (wait_edge() + wait_edge() > 2500));
                    if (late) continue; // its first bit had begun before the feed
                } else {
                    wait_edge();
                    const int level = tape_status;
                    if (late) wait_edge();
                    if (!fasttape_feedable()) break;
                    byte = fasttape_feed(level, PASS);
                }
                EXPECT_EQ(byte, expected) << "byte " << i << " after " << lead_bits << " bits, late " << late;
            }
        }
}

TEST_F(Deck, CountersRunToTheEdgeOrToTheirLimit) {
    cue(tzx(tzx_tone(6400, 9)));
    tape_main(32);
    u8 counter = 10;
    EXPECT_EQ(fasttape_add8(0, 64, counter, 1), 0);
    // A pulse of 6400 lasts 100 passes of 64. In the next one, 22 steps of 2 reach 254, the last
    // value before an overflow, and 78 passes are left.
    EXPECT_EQ(fasttape_add8(1, 64, counter, 2), 100);
    EXPECT_EQ(counter, 210);
    EXPECT_EQ(fasttape_add8(0xFE, 64, counter, 2), 22);
    EXPECT_EQ(counter, 254);
    EXPECT_EQ(fasttape_sub8(0, 64, counter, 3), 78);
    EXPECT_EQ(counter, 20);
    EXPECT_EQ(fasttape_sub8(1, 64, counter, 1), 19);
    tape_signal = TAPE_SIGNAL_STOP;
    EXPECT_EQ(fasttape_skip(1, 64), 0);
}

TEST_F(Deck, WaitingEndsOnATapeThatGoesRoundWithoutAnEdge) {
    // The zero byte keeps the signal low and the jump by -1 returns to it, so the wait has to give
    // up by itself.
    cue(tzx("\x15" + words({60000, 0}) + '\0' + le24(1) + '\0' + "\x23" + words({-1})));
    EXPECT_GT(wait_edge(), TICKS_PER_SECOND);
    EXPECT_EQ(tape_status, 0);
    EXPECT_EQ(tape_signal, 0);
}

TEST_F(Deck, GoingToTheNextBlockLeavesOnlyTheLastByte) {
    const Image data(500, '\x55');
    for (const Image& block : {pure_data(data), "\x15" + words({900, 5}) + '\0' + le24(data.size()) + data,
                               tzx_sized(0x4B, words({5, 0, 0, 900, 900}) + "\x11\x4C" + data)}) {
        cue(tzx("\x24" + words({3}) + block + "\x25" + tzx_normal("\xFFnext")));
        tape_main(20000);
        fasttape_gotonext();
        tape_main(70000);
        // Only the 5 bytes of "\xFFnext" are unread, so the loop's other rounds were dropped too.
        EXPECT_EQ(tape_filetell, tape_filesize - 5) << "in the next pilot";
        fasttape_gotonext();
        EXPECT_THAT(decode_blocks(play()), testing::ElementsAre("\xFFnext"));
    }
}

} // namespace
