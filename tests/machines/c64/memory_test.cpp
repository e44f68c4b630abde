// Banking, the processor port and the decoding of the I/O area.
#include "devices/tape/deck.h"
#include "framework/audio/audio_frame.h"
#include "machines/c64/cia.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii.h"
#include "tests/machines/c64/commodore.h"

namespace {

// Checks what the processor sees at an address as the port, the cartridge lines and the extra
// chips change. Banking gives the memories distinct letters, and areas() reads one byte from each
// of four regions, so a whole memory map becomes a four-letter string. The tests on plain
// Commodore use poke() and peek() on the I/O area, where a write may land on another chip or be
// read back with some bits forced.
class Banking : public Commodore {
protected:
    // Every memory is full of its own letter; in the I/O area, colour RAM is what is read.
    Banking() {
        std::fill(&mem_ram[0x8000], &mem_ram[0x10000], '.');
        std::fill_n(&mem_rom[MEM_ROM_KERNAL], 8 * KB, 'K');
        std::fill_n(&mem_rom[MEM_ROM_BASIC], 8 * KB, 'B');
        std::fill_n(&mem_rom[MEM_ROM_CHARACTERS], 4 * KB, 'C');
        // Stored directly because a poke to colour RAM keeps only the low four bits, which would
        // turn 'I' (0x49) into 9.
        mem_i_o[MEM_I_O_COLOURS] = 'I';
    }

    static std::string areas() {
        return {char(peek(0x9FFF)), char(peek(0xA000)), char(peek(0xD800)), char(peek(0xFFFF))};
    }
};

TEST_F(Banking, PortAndCartridgeLinesChooseTheMap) {
    // The other banks hold '?', so a wrong bank offset would show up in the string.
    cart.assign(CART_BANKS * CART_BANK_SIZE, '?');
    cart_bank = 5;
    std::fill_n(&cart[5 * CART_BANK_SIZE], 8 * KB, 'L');
    std::fill_n(&cart[5 * CART_BANK_SIZE + CART_ROMH], 8 * KB, 'H');
    // Each string has eight groups, for port values 0 to 7 in that order. In the first, value 3
    // gives .BCK and value 7 gives .BIK. In the ultimax row the port makes no difference.
    const std::pair<u8, const char*> MAPS[] = {
        {CART_MODE_HIDDEN, ".... ..C. ..CK .BCK .... ..I. ..IK .BIK "},
        {CART_MODE_8K, ".... ..C. ..CK LBCK .... ..I. ..IK LBIK "},
        {CART_MODE_16K, ".... ..C. .HCK LHCK .... ..I. .HIK LHIK "},
        {CART_MODE_ULTIMAX, "L.IH L.IH L.IH L.IH L.IH L.IH L.IH L.IH "},
    };
    for (const auto& [mode, expected] : MAPS) {
        cart_mode = mode;
        std::string seen;
        for (u8 lines = 0; lines < 8; ++lines) {
            poke(1, lines);
            seen += areas() + " ";
        }
        EXPECT_EQ(seen, expected) << "mode " << +mode;
    }
}

TEST_F(Banking, InputsFloatHighAndWritesReachTheRamBelow) {
    poke(1, 0x33);
    for (const u16 address : {0xA000, 0xD800, 0xFFFF}) poke(address, 'w');
    EXPECT_EQ(areas(), ".BCK");
    poke(1, 0x30);
    EXPECT_EQ(areas(), ".www");
    // With every line an input the three banking bits read as 1, which selects the same map as
    // port value 7.
    poke(0, 0x00);
    EXPECT_EQ(areas(), ".BIK");
}

TEST_F(Commodore, FloatingPortLinesFadeAfterEightFrames) {
    poke(0, 0xAF);
    poke(1, 0xB5);
    // Bit 7 was driven high as an output; turning it into an input leaves only its stored charge.
    // The read falls from 0xB5 to 0x35 when that charge is gone.
    poke(0, 0x2F);
    run_frames(1 + 7);
    EXPECT_EQ(peek(1), 0xB5);
    run_frames(1);
    EXPECT_EQ(peek(1), 0x35);
}

TEST_F(Commodore, RegistersRepeatAndUnconnectedBitsReadHigh) {
    const struct {
        u16 written;
        u8 value;
        u16 read;
        u8 expected;
    } CASES[] = {
        {0xD016, 0xFF, 0xD3D6, 0xDF}, {0xD058, 0x14, 0xD018, 0x15}, {0xD01A, 0x00, 0xD01A, 0xF0},
        {0xD020, 0x52, 0xD020, 0xF2}, {0xD02F, 0x12, 0xD02F, 0xF2}, {0xD030, 0x00, 0xD030, 0xFF},
        {0xD013, 0x55, 0xD013, 0x00}, {0xD01E, 0x55, 0xD01E, 0x00}, {0xDBFF, 0xA7, 0xDBFF, 0x07},
        {0xDCF3, 0x5A, 0xDC03, 0x5A}, {0xDD0C, 0x33, 0xDDFC, 0x33}, {0xD7E0, 0x44, 0xD420, 0x44},
    };
    for (const auto& [written, value, read, expected] : CASES) {
        // The VIC-II repeats every 0x40 bytes, so 0xD3D6 is 0xD016 again. The CIAs repeat every
        // 16, and 0xD7E0 and 0xD420 both reach register 0 of the first SID.
        poke(written, value);
        EXPECT_EQ(peek(read), expected) << std::hex << written;
    }
}

TEST_F(Commodore, ExtraSidsAnswerOnlyWhereTheyAreFitted) {
    constexpr int NOBODY = -1;
    const struct {
        u8 layout;
        u16 address;
        int chip;
        bool readable;
    } CASES[] = {
        {SID_EXTRAS_NONE, 0xD420, 0, true},       {SID_EXTRAS_D420, 0xD420, 1, true},
        {SID_EXTRAS_D420, 0xD440, 0, false},      {SID_EXTRAS_D420, 0xDE00, NOBODY, false},
        {SID_EXTRAS_D420_D440, 0xD440, 2, true},  {SID_EXTRAS_DE00, 0xDE00, 1, true},
        {SID_EXTRAS_DE00, 0xDF00, NOBODY, false}, {SID_EXTRAS_DE00_DF00, 0xDF00, 2, true},
        {SID_EXTRAS_DE00, 0xD420, 0, false},      {SID_EXTRAS_DE00_DF00, 0xDE20, NOBODY, false},
    };
    u8 value = 0x10;
    for (const auto& [layout, address, chip, readable] : CASES) {
        sid_extras = layout;
        // A new value for each case keeps a byte left by an earlier one from matching. NOBODY is
        // -1, equal to no chip number, so then every chip must differ.
        poke(address, ++value);
        for (int n = 0; n < SID_CHIPS_MAX; ++n)
            EXPECT_EQ(sid_table(n)[0] == value, n == chip) << std::hex << address;
        EXPECT_EQ(peek(address) == value, readable) << std::hex << address;
    }
}

TEST_F(Commodore, MusicWhileTheTapeRunsIsNoticed) {
    tape_enabled = 1;
    poke(0xD404, 0x21);
    EXPECT_EQ(tape_song, 0);
    // The motor line is active low, so clearing the bit starts the motor.
    poke(1, peek(1) & ~MMU_PORT_MOTOR);
    poke(0xD418, 0x0F);
    // The gate is closed first so that the next 0x21 opens it anew; closing it must not count as
    // music.
    poke(0xD404, 0x00);
    EXPECT_EQ(tape_song, 0);
    audio_disabled = AUDIO_DISABLED_MACHINE; // by the very speed-up that the music is to stop
    poke(0xD404, 0x21);
    EXPECT_EQ(tape_song, 240);
    // When the user has turned the sound off, the same write brings the count of 240 back to 0.
    audio_disabled = AUDIO_DISABLED_USER;
    poke(0xD404, 0x21);
    EXPECT_EQ(tape_song, 0);
    audio_disabled = 0;
}

TEST_F(Commodore, IndexedReadAcrossAPageAlsoReadsTheOtherCia) {
    cia_port_13 = {CIA_IRQ_TIMER_A, CIA_IRQ_TIMER_B};
    start(Bytes{0xBD, 0xFF, 0xDC}); // LDA $DCFF,X
    // 0xDCFF + 0x0E is 0xDD0D, but the CPU first reads 0xDC0D, before the carry reaches the high
    // byte. Reading either register clears it, so both end at 0 while A holds the second one's
    // value.
    m6510_x = 0x0E;
    m6510_main(0);
    EXPECT_EQ(m6510_a, CIA_IRQ_TIMER_B);
    EXPECT_THAT(cia_port_13, testing::Each(0));
}

TEST_F(Commodore, EmptyExpansionPortShowsAByteOfTheScreen) {
    poke(0xD018, 0x10);
    // The whole kilobyte is filled, so the result does not depend on which screen byte the video
    // chip fetched last.
    std::fill_n(&mem_ram[0x0400], KB, 0x5A);
    EXPECT_EQ(peek(0xDE00), 0x5A);
    EXPECT_EQ(peek(0xDF80), 0x5A);
}

} // namespace
