// The 1541: its VIAs, the serial bus and the head, first register by register and then under the firmware
// of tests/programs/c64/drive_rom.asm.
#include "machines/c64/c1541.h"

#include <algorithm>
#include <random>

#include "devices/tape/deck.h"
#include "framework/helpers/scratch.h"
#include "machines/c64/d64.h"
#include "machines/c64/vicii.h"
#include "tests/machines/c64/commodore.h"
#include "tests/support/program.h"

namespace {

constexpr u16 BUS = 0x1800, DISC = 0x1C00, HEAD = 0x1C01;
constexpr u16 PORT_A = 1, DIRECTION = 2, TIMER = 4, CONTROL = 12, FLAGS = 13, ENABLED = 14;
constexpr u8 MOTOR = 0x04, LIGHT = 0x10, NO_SYNC = 0x80, READING = 0xEE, WRITING = 0xCE;
constexpr u16 C64_BUS = 0xDD00, C64_DIRECTION = 0xDD02;

constexpr int IMAGE_SIZE = 174848;

int offset_of(int track, int sector) {
    while (--track > 0) sector += disc_track_sectors(track);
    return sector * DISC_SECTOR_SIZE;
}

class Drive : public Commodore {
protected:
    Drive() {
        folder.write("c1541.rom", read_file(program_path("c64/drive_rom.bin")));
        EXPECT_EQ(bdos_load("c1541.rom"), 0);
        poke(C64_BUS, 0x07);
        poke(C64_DIRECTION, 0x3F);
        disc_track[0] = 1; // a reset leaves the head where it was, and the drive's lead
        m6502_t = 0;
        c1541_reset();
    }

    void insert(bool canwrite) {
        ASSERT_EQ(disc_open(folder.write("disc.d64", image).c_str(), 0, canwrite), 0);
        c1541_reset();
    }

    Bytes ejected_image() const {
        disc_close(0);
        return read_file(folder.path("disc.d64"));
    }

    // Starts the bus VIA's first timer from its top, and gives how far it has counted down since.
    static void start_timer() {
        m6502_send(BUS + TIMER, 0xFF);
        m6502_send(BUS + TIMER + 1, 0xFF);
    }
    static int timer_counted() {
        return 0xFFFF - (m6502_recv(BUS + TIMER) | m6502_recv(BUS + TIMER + 1) << 8);
    }

    // What a frame of the C64's is in the drive's cycles: a million a second to the C64's 985,248.
    static constexpr double FRAME_IN_DRIVE_CYCLES = VICII_LINES * VICII_LINE_CYCLES * 1'000'000.0 / 985'248;

    Bytes image = random_bytes(IMAGE_SIZE);
};

// ---- The VIAs and the serial bus

TEST_F(Drive, TimerCountsWhetherOrNotItMayInterrupt) {
    for (const u16 via : {BUS, DISC}) {
        c1541_reset();
        m6502_send(via + TIMER, 5);
        m6502_send(via + TIMER + 1, 0);
        m6502_send(via + TIMER + 2, 0); // a latch of 256 for the periods that follow
        m6502_send(via + TIMER + 3, 1);
        m6502_sync(5);
        EXPECT_EQ(m6502_recv(via + FLAGS), 0);
        m6502_sync(11);
        EXPECT_EQ(m6502_recv(via + FLAGS), 0x40);
        EXPECT_FALSE(m6502_irq);

        m6502_send(via + ENABLED, 0xC0);
        EXPECT_EQ(m6502_recv(via + 0x3F0 + FLAGS), 0xC0);
        m6502_send((via ^ BUS ^ DISC) + FLAGS, 0x7F);
        EXPECT_TRUE(m6502_irq) << "the other chip cannot lower the line";
        EXPECT_EQ(m6502_recv(via + TIMER), 246);
        EXPECT_FALSE(m6502_irq);

        m6502_sync(247);
        EXPECT_TRUE(m6502_irq);
        m6502_send(via + ENABLED, 0x7F);
        EXPECT_FALSE(m6502_irq);
        EXPECT_EQ(m6502_recv(via + ENABLED), 0x80);
    }
}

TEST_F(Drive, BusLinesAreLowWhileEitherEndPullsThem) {
    struct Case {
        u8 c64, drive, c64_reads, drive_reads;
    };
    m6502_send(BUS + DIRECTION, 0x1A);
    for (const Case& bus : {
             Case{0x00, 0x00, 0xC0, 0x00},
             Case{0x10, 0x00, 0x80, 0x04}, // CLK
             Case{0x00, 0x08, 0x80, 0x04},
             Case{0x20, 0x00, 0x40, 0x01}, // DATA
             Case{0x00, 0x02, 0x40, 0x01},
             Case{0x08, 0x00, 0x40, 0x81}, // ATN, until the firmware answers
             Case{0x08, 0x10, 0xC0, 0x80},
             Case{0x00, 0x10, 0x40, 0x01},
         }) {
        SCOPED_TRACE(testing::Message() << +bus.c64 << " against " << +bus.drive);
        poke(C64_BUS, bus.c64);
        m6502_send(BUS, bus.drive);
        EXPECT_EQ(peek(C64_BUS) & 0xC0, bus.c64_reads);
        EXPECT_EQ(m6502_recv(BUS), bus.drive_reads | bus.drive);
    }
    EXPECT_EQ(peek(0xDD0D), 0) << "the drive is not wired to FLAG";
}

TEST_F(Drive, AtnInterruptsAsItFalls) {
    m6502_send(BUS + ENABLED, 0x82);
    poke(C64_BUS, 0x08);
    m6502_recv(BUS + 15);
    EXPECT_TRUE(m6502_irq);
    m6502_recv(BUS + PORT_A);
    poke(C64_BUS, 0x18);
    poke(C64_BUS, 0x00);
    EXPECT_FALSE(m6502_irq);
    poke(C64_DIRECTION, 0x37); // an input floats high, which pulls the line as well
    EXPECT_TRUE(m6502_irq);
}

TEST_F(Drive, AnswersACallMadeDuringItsSelfTest) {
    run_frames(5);
    poke(C64_BUS, 0x08);
    run_frames(20);
    EXPECT_EQ(peek(C64_BUS) & 0xC0, 0x40);
    run_frames(40);
    EXPECT_EQ(peek(C64_BUS) & 0xC0, 0xC0) << "ready for the command";
}

TEST_F(Drive, StaysOffTheBusWithoutAWholeFirmware) {
    for (const int size : {16383, 16385}) {
        folder.write("c1541.rom", Bytes(size, 0xEA));
        EXPECT_NE(bdos_load("c1541.rom"), 0);
    }
    EXPECT_NE(bdos_load("missing.rom"), 0);
    const u16 pc = m6502_pc;
    poke(C64_BUS, 0x08);
    run_frames(1);
    EXPECT_EQ(peek(C64_BUS) & 0xC0, 0xC0);
    EXPECT_EQ(m6502_pc, pc);
}

// A million cycles a second, to the C64's 985,248, however fast the C64's processor runs.
TEST_F(Drive, RunsAtItsOwnClock) {
    for (const int shift : {0, 3}) {
        SCOPED_TRACE(shift);
        multi_set(shift);
        vicii_settiming();
        run_frames(1);
        start_timer();
        run_frames(3);
        EXPECT_NEAR(timer_counted(), 3 * FRAME_IN_DRIVE_CYCLES, 7);
    }
}

// While the tape has the slots, or while the drive is off, the drive's time stands still, and afterwards it
// goes on from there.
TEST_F(Drive, StandsStillWhileTheTapeRunsOrItIsOff) {
    using Switch = void (*)(bool still);
    const Switch ways[]{
        [](bool still) {
            tape_enabled = still;
            poke(1, still ? peek(1) & ~MMU_PORT_MOTOR : peek(1) | MMU_PORT_MOTOR);
        },
        [](bool still) { disc_disabled = still; },
    };
    for (const auto& stand_still : ways) {
        run_frames(1);
        start_timer();
        stand_still(true);
        run_frames(2);
        EXPECT_LT(timer_counted(), 8);
        stand_still(false);
        run_frames(1);
        EXPECT_NEAR(timer_counted(), FRAME_IN_DRIVE_CYCLES, 8);
    }
}

// The firmware acknowledges the end of a message with a pulse of 73 cycles. The KERNAL's loop and a bad line
// take 70 together, and both machines hang if that pulse is missed.
TEST_F(Drive, AnswersAndPulsesKeepTheirTimeAnywhereOnTheLine) {
    constexpr u8 ATN = 0x08, CLOCK_HIGH = 0x40;
    constexpr u8 PULSE_ON_ATN[]{
        0x2C, 0x00, 0x18, 0x10, 0xFB, // BIT $1800, BPL to it
        0xA9, 0x08, 0x8D, 0x00, 0x18, // LDA #8, STA $1800
        0xA2, 0x0D, 0xCA, 0xD0, 0xFD, // LDX #13, DEX, BNE to it
        0x24, 0x00, 0x8E, 0x00, 0x18, // BIT $00, STX $1800
        0x4C, 0x00, 0x03,             // JMP $0300
    };
    std::ranges::copy(PULSE_ON_ATN, &c1541_mem[m6502_pc = 0x300]);
    m6502_send(BUS + DIRECTION, 0x1A);
    const auto cycles_while_clock = [](u8 level) {
        int cycles = 0;
        do cycles += m6510_tick(M6510_TICK_WRITE);
        while ((peek(C64_BUS) & CLOCK_HIGH) == level && cycles < 100);
        return cycles;
    };

    for (int pause = 20; pause < 150; ++pause) {
        SCOPED_TRACE(pause);
        for (int cycle = 0; cycle < pause; ++cycle) m6510_tick(M6510_TICK_WRITE);
        poke(C64_BUS, ATN);
        ASSERT_NEAR(cycles_while_clock(CLOCK_HIGH), 12.5, 3.5);
        poke(C64_BUS, 0);
        ASSERT_NEAR(cycles_while_clock(0), 72, 1);
    }
}

// Each end sees the other's access to the lines from its own next cycle on, where a drive's cycle falls in
// the C64 cycle in which it begins. The drive's cycles last 1 us and the C64's 1 / 0.985248 us, so counting
// both from a cycle in which they begin together, the drive's cycle k falls in the C64's k x 0.985248.
class Cycles : public Drive {
protected:
    static constexpr u16 CODE = 0x0300, RESULT = 0x30, POINTER = 0x20;
    static constexpr u8 CLOCK_HIGH = 0x40, PULL_CLOCK = 0x17, RELEASED = 0x07; // the C64's port
    static constexpr u8 CLOCK_LOW = 0x04;                                      // the drive's

    struct Access {
        const char* name;
        Bytes code;
        int cycle; // in which it takes effect, from the instruction's first
    };

    // The C64's cycle in which the drive's `cycle` falls.
    static int meeting(int cycle) { return cycle * 985'248 / 1'000'000; }

    // Waits for `position` on the line, and then sets the drive, with its cycles counted afresh from the
    // C64's next one, on `lead` cycles of other instructions before the access. The C64's accesses fall in
    // cycle 0, until it ticks. The drive's slots then come anywhere in what follows.
    static void set_up(int position, int lead, const Bytes& access) {
        m6502_pc = CODE;
        std::ranges::copy(Bytes{0x4C, CODE & 0xFF, CODE >> 8}, &c1541_mem[CODE]); // JMP to itself
        poke(C64_BUS, RELEASED);
        do m6510_tick(M6510_TICK_WRITE);
        while (vicii_pos_x != position + 1);

        Bytes code;
        if (lead % 2) code.insert(code.end(), {0x24, 0x00}), lead -= 3; // BIT $00
        code.insert(code.end(), lead / 2, 0xEA);                        // NOPs
        code.insert(code.end(), access.begin(), access.end());
        code.insert(code.end(), {0x85, RESULT, 0x86, RESULT + 1, 0x4C}); // STA, STX and JMP to itself
        const u16 end = u16(CODE + code.size() - 1);
        code.insert(code.end(), {u8(end), u8(end >> 8)});
        std::ranges::copy(code, &c1541_mem[CODE]);
        mputii(c1541_mem, POINTER, BUS);
        m6502_pc = CODE;
        m6502_x = m6502_y = 0;
        m6502_send(BUS + DIRECTION, 0x1A);
        m6502_send(BUS, 0);
        c1541_restore(); // as after a snapshot, which does not hold how the two clocks stand
    }

    static void tick(int cycles) {
        while (cycles-- > 0) m6510_tick(M6510_TICK_WRITE);
    }

    // Every few cycles of the line, so that the drive's slots fall at every point of what the tests watch.
    static constexpr int POSITIONS[]{-9, -5, -1, 3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51};
    static constexpr int LONGEST_LEAD = 24;
};

TEST_F(Cycles, TheC64SeesAWriteOfTheDrivesFromItsNextCycle) {
    const Access writes[]{
        {"STA $1800", {0x8D, 0x00, 0x18}, 3},
        {"STA $1800,X", {0x9D, 0x00, 0x18}, 4},
        {"DEC $1800", {0xCE, 0x00, 0x18}, 5}, // its last write pulls CLK
    };
    m6502_p |= M65XX_I;
    for (const int position : POSITIONS) {
        for (const Access& write : writes) {
            for (int lead = 0; lead <= LONGEST_LEAD; lead += lead ? 1 : 2) {
                SCOPED_TRACE(testing::Message() << write.name << " after " << lead << " at " << position);
                set_up(position, lead, write.code);
                m6502_a = 0x08;
                int cycle = 0;
                while (peek(C64_BUS) & CLOCK_HIGH && cycle < 40) tick(1), ++cycle;
                EXPECT_EQ(cycle, meeting(lead + write.cycle) + 1);
            }
        }
    }
}

TEST_F(Cycles, TheDriveSeesAWriteOfTheC64sFromItsNextCycle) {
    const Access reads[]{
        {"LDX $1800", {0xAE, 0x00, 0x18}, 3},
        {"LDA ($20),Y", {0xB1, POINTER}, 4},
    };
    m6502_p |= M65XX_I;
    for (const int position : POSITIONS) {
        for (const Access& read : reads) {
            for (int lead = 0; lead <= LONGEST_LEAD; lead += lead ? 1 : 2) {
                SCOPED_TRACE(testing::Message() << read.name << " after " << lead << " at " << position);
                const int own = meeting(lead + read.cycle); // the C64's cycle in which the read falls
                for (const int written : {own - 1, own}) {
                    set_up(position, lead, read.code);
                    m6502_a = 0;
                    tick(written);
                    poke(C64_BUS, PULL_CLOCK);
                    tick(40);
                    const u8 seen = c1541_mem[RESULT] | c1541_mem[RESULT + 1];
                    EXPECT_EQ(seen & CLOCK_LOW, written < own ? CLOCK_LOW : 0) << written;
                }
            }
        }
    }
}

// ---- Two bits at a time over CLK and DATA, as fast loaders move them: tests/programs/c64/pairs.asm

class Pairs : public Drive {
protected:
    static constexpr u16 TO_C64 = 0, TO_DRIVE = 3; // where both halves start, from their first byte
    static constexpr u16 DRIVE_CODE = 0x0300, DRIVE_COUNT = 0x10, DRIVE_ERRORS = 0x12, DRIVE_DONE = 0x14,
                         DRIVE_PAGES = 0x15;
    static constexpr u16 COUNT = 0x02, ERRORS = 0x04, DONE = 0x06, PAGES = 0x07;
    static constexpr int C64_READS_AT = 14, DRIVE_READS_AT = 15; // the cycles after the call that suit

    // Runs both halves, the receiving one reading `read_at` cycles after its call, until it has taken its
    // pages of 256 bytes (0 for 256).
    static void transfer(u16 way, int read_at, int pages) {
        const bool to_c64 = way == TO_C64;
        start("pairs_" + std::to_string(to_c64 ? read_at : C64_READS_AT));
        m6510_pc = ORIGIN + way;
        mem_ram[PAGES] = c1541_mem[DRIVE_PAGES] = u8(pages);
        mem_ram[DONE] = c1541_mem[DRIVE_DONE] = 0;
        const std::string drive = "c64/pairs_drive_" + std::to_string(to_c64 ? DRIVE_READS_AT : read_at);
        std::ranges::copy(read_file(program_path(drive + ".bin")), &c1541_mem[DRIVE_CODE]);
        m6502_pc = DRIVE_CODE + way;
        const u8& done = to_c64 ? mem_ram[DONE] : c1541_mem[DRIVE_DONE];
        run_until([&] { return done; }, 2000);
    }

    // Of the receiving end.
    static int count(u16 way) { return word_at(way == TO_C64 ? &mem_ram[COUNT] : &c1541_mem[DRIVE_COUNT]); }
    static int errors(u16 way) {
        return word_at(way == TO_C64 ? &mem_ram[ERRORS] : &c1541_mem[DRIVE_ERRORS]);
    }

    static int word_at(const u8* bytes) { return bytes[0] | bytes[1] << 8; }
};

TEST_F(Pairs, EveryByteReachesTheC64AtTheLoadersTiming) {
    transfer(TO_C64, C64_READS_AT, 0);
    EXPECT_EQ(count(TO_C64), 0) << "all 64 KB";
    EXPECT_EQ(errors(TO_C64), 0);
}

TEST_F(Pairs, EveryByteReachesTheDrive) {
    transfer(TO_DRIVE, DRIVE_READS_AT, 0);
    EXPECT_EQ(count(TO_DRIVE), 0) << "all 64 KB";
    EXPECT_EQ(errors(TO_DRIVE), 0);
}

// Either way the window is narrower than a cycle, so a read a cycle off it finds some bytes wrong.
TEST_F(Pairs, ReadsACycleOffTheWindowGetBytesWrong) {
    struct Case {
        u16 way;
        int read_at;
    };
    const Case cases[]{{TO_C64, C64_READS_AT - 1},
                       {TO_C64, C64_READS_AT + 1},
                       {TO_DRIVE, DRIVE_READS_AT - 1},
                       {TO_DRIVE, DRIVE_READS_AT + 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << (test.way == TO_C64 ? "to the C64" : "to the drive") << ", read at " << test.read_at);
        transfer(test.way, test.read_at, 8);
        EXPECT_EQ(count(test.way), 8 * 256);
        EXPECT_GT(errors(test.way), 0);
        EXPECT_LT(errors(test.way), 8 * 256 / 2) << "only where the phases meet badly";
    }
}

// ---- The head

class Head : public Drive {
protected:
    // What has passed under the head, with sync marks as runs of $FF, and how long it took.
    struct Stretch {
        Bytes bytes;
        int cycles = 0, pulses = 0, syncs = 0;
    };

    void spin(bool canwrite) {
        insert(canwrite);
        m6502_send(DISC + DIRECTION, 0x6F);
        m6502_send(DISC, MOTOR);
        m6502_send(DISC + CONTROL, READING);
    }

    static void step(int halves) {
        for (int i = 0; i < std::abs(halves); ++i)
            m6502_send(DISC, MOTOR | ((m6502_recv(DISC) + (halves > 0 ? 1 : 3)) & 3));
    }

    static Stretch pass(int count) {
        Stretch stretch;
        while (count-- > 0) {
            const bool sync = !(m6502_recv(DISC) & NO_SYNC);
            m6502_byte_t = 0;
            stretch.pulses += m6502_byte_ready();
            stretch.syncs += sync;
            stretch.cycles += m6502_byte_t;
            stretch.bytes.push_back(sync ? 0xFF : m6502_recv(HEAD));
        }
        return stretch;
    }

    static void write(u8 byte, int count) {
        m6502_send(DISC + CONTROL, WRITING);
        m6502_send(HEAD, byte);
        const Stretch stretch = pass(count);
        EXPECT_EQ(stretch.pulses, count);
        EXPECT_EQ(stretch.syncs, 0);
        m6502_send(DISC + CONTROL, READING);
    }
};

TEST_F(Head, EveryZoneTurnsInAFifthOfASecond) {
    spin(false);
    for (const auto& [track, byte_cycles] :
         {std::pair{1, 26}, {17, 26}, {18, 28}, {24, 28}, {25, 30}, {30, 30}, {31, 32}, {35, 32}}) {
        SCOPED_TRACE(track);
        step(2 * (track - disc_track[0]));
        pass(10);
        const int length = 200'000 / byte_cycles;
        const Stretch turn = pass(length);
        EXPECT_EQ(turn.cycles, length * byte_cycles);
        EXPECT_EQ(turn.syncs, 10 * disc_track_sectors(track)) << "a lone $FF is data";
        EXPECT_EQ(turn.pulses, length - turn.syncs);
        EXPECT_EQ(pass(length).bytes, turn.bytes);
    }
}

TEST_F(Head, FindsNothingOffTheTracksAndStopsAtTheFirst) {
    spin(false);
    const auto finds_sync = [] { return pass(1000).syncs > 0; };
    step(-7);
    EXPECT_TRUE(finds_sync());
    step(1);
    EXPECT_FALSE(finds_sync());
    step(1);
    EXPECT_TRUE(finds_sync());
    EXPECT_EQ(disc_track[0], 2);
    step(68);
    EXPECT_FALSE(finds_sync());
    step(-2);

    m6502_send(DISC + CONTROL, READING & ~2);
    EXPECT_EQ(pass(100).pulses, 0);
    m6502_send(DISC + CONTROL, READING);
    m6502_send(DISC, m6502_recv(DISC) & ~MOTOR);
    EXPECT_FALSE(finds_sync());
    m6502_send(DISC, m6502_recv(DISC) | MOTOR);
    EXPECT_TRUE(finds_sync());
    disc_close(0);
    EXPECT_FALSE(finds_sync());
}

// Before formatting a track, the firmware writes half of it as one sync mark and times the halves.
TEST_F(Head, KeepsWhateverIsWrittenUnlessTheDiscIsProtected) {
    for (const bool canwrite : {false, true}) {
        spin(canwrite);
        write(0xFF, 14240);
        write(0x55, 4000);
        step(2);
        step(-2);
        EXPECT_NEAR(pass(7692).syncs, canwrite ? 3692 : 210, 1);
        EXPECT_EQ(ejected_image(), image) << "none of that is a sector";
    }
}

// A sound data block reaches the image only behind a whole header and a sync of its own.
TEST_F(Head, StoresADataBlockOnlyWhereItFollowsAHeader) {
    constexpr u8 HEADER_START = 0x52; // the first GCR byte of a header's mark
    for (const int header_bytes : {10, 3}) {
        SCOPED_TRACE(header_bytes);
        image = random_bytes(IMAGE_SIZE, header_bytes);
        const auto elsewhere = image.begin() + offset_of(20, 5);
        const Bytes contents(elsewhere, elsewhere + DISC_SECTOR_SIZE);
        spin(true);
        disc_track[0] = 20;
        disc_sector[0] = 5;
        ASSERT_EQ(disc_load_sector(0), 0);
        const auto block = disc_gcr_buffer;
        disc_track[0] = 1;
        c1541_restore();

        bool was_sync = false, found = false;
        for (int i = 0; i < 1000 && !found; ++i) {
            const Stretch one = pass(1);
            found = was_sync && !one.syncs && one.bytes[0] == HEADER_START;
            was_sync = one.syncs;
        }
        ASSERT_TRUE(found);
        pass(header_bytes - 1);
        write(0xFF, 5);
        for (const u8 byte : block) write(byte, 1);
        const int sector = disc_sector[0];
        if (header_bytes == 10) std::ranges::copy(contents, &image[offset_of(1, sector)]);
        EXPECT_EQ(ejected_image(), image);
    }
}

TEST_F(Head, SurvivesRandomAccesses) {
    spin(true);
    std::mt19937 random(1);
    for (int i = 0; i < 100'000; ++i) {
        m6502_send(u16(0x1000 + random() % 0x1000), u8(random()));
        m6502_recv(u16(0x1000 + random() % 0xB000));
        m6502_sync(int(random() % 32));
        pass(int(random() % 8));
        if (i % 1000 == 0) {
            disc_track[0] = u8(random());
            c1541_restore();
        }
    }
    EXPECT_EQ(ejected_image(), image);
}

// ---- Under the firmware

class Firmware : public Drive {
protected:
    static constexpr u8 READ = 0x80, WRITE = 0x90, BUMP = 0xC0, FORMAT = 0xF0;
    static constexpr u8 DONE = 1, NO_HEADER = 2, NO_SYNC_FOUND = 3, PROTECTED = 8;
    static constexpr u16 JOB = 0, TRACK = 1, SECTOR = 2, ID = 3, LIGHT_CHANGES = 5, BUFFER = 0x300;

    // The C64's clock alone, which gives the drive its slots.
    static void run_milliseconds(int count) {
        for (int cycles = 0; cycles < count * 985'248 / 1000;) cycles += m6510_tick(M6510_TICK_WRITE);
    }

    void start_up(bool canwrite) {
        insert(canwrite);
        run_milliseconds(1000);
    }

    static int run_job(u8 job, int track, int sector) {
        c1541_mem[JOB] = job;
        c1541_mem[TRACK] = u8(track);
        c1541_mem[SECTOR] = u8(sector);
        for (int waited = 0; waited < 3000 && c1541_mem[JOB] == job; ++waited) run_milliseconds(1);
        return c1541_mem[JOB];
    }

    static Bytes buffer() { return Bytes(&c1541_mem[BUFFER], &c1541_mem[BUFFER + DISC_SECTOR_SIZE]); }

    Bytes sector_in_image(int track, int sector) const {
        const auto first = image.begin() + offset_of(track, sector);
        return Bytes(first, first + DISC_SECTOR_SIZE);
    }

    // Puts new bytes into the drive's buffer, and into some sectors of the image that we expect.
    void prepare_write(int track, int sector, int count = 1) {
        const Bytes bytes = random_bytes(DISC_SECTOR_SIZE, u32(offset_of(track, sector) + 2));
        std::ranges::copy(bytes, &c1541_mem[BUFFER]);
        while (count-- > 0) std::ranges::copy(bytes, &image[offset_of(track, sector++)]);
    }

    static constexpr std::pair<int, int> PLACES[]{{18, 0}, {35, 16}, {1, 20}, {25, 17},
                                                  {17, 0}, {24, 18}, {31, 3}};
};

TEST_F(Firmware, StepsAndReadsInEveryZone) {
    start_up(false);
    for (const auto& [track, sector] : PLACES) {
        ASSERT_EQ(run_job(READ, track, sector), DONE) << track;
        EXPECT_EQ(buffer(), sector_in_image(track, sector)) << track;
    }
    EXPECT_EQ(run_job(READ, 18, 19), NO_HEADER);
    EXPECT_EQ(run_job(BUMP, 0, 0), DONE);
    EXPECT_EQ(disc_track[0], 1);
    EXPECT_EQ(run_job(WRITE, 1, 0), PROTECTED);
    disc_close(0);
    EXPECT_EQ(run_job(READ, 1, 0), NO_SYNC_FOUND);
}

TEST_F(Firmware, WritesAndVerifiesWithoutHarmToTheNeighbours) {
    start_up(true);
    for (const auto& [track, sector] : PLACES) {
        for (int again = 0; again < 2; ++again) {
            prepare_write(track, sector);
            ASSERT_EQ(run_job(WRITE, track, sector), DONE) << track;
        }
        const int next = (sector + 1) % disc_track_sectors(track);
        ASSERT_EQ(run_job(READ, track, next), DONE) << track;
        EXPECT_EQ(buffer(), sector_in_image(track, next)) << track;
    }
    EXPECT_EQ(ejected_image(), image);
}

TEST_F(Firmware, FormatsTracksWithANewId) {
    start_up(true);
    run_job(BUMP, 0, 0);
    for (const int track : {1, 18, 35}) {
        const int sectors = disc_track_sectors(track);
        prepare_write(track, 0, sectors);
        c1541_mem[ID] = 'N';
        ASSERT_EQ(run_job(FORMAT, track, sectors), DONE);
    }
    c1541_mem[ID] = 0;
    prepare_write(18, 0);
    EXPECT_EQ(run_job(WRITE, 18, 0), DONE);
    EXPECT_EQ(c1541_mem[ID], 'N');
    EXPECT_EQ(run_job(READ, 1, 0), DONE) << "the last sector has not run over the first";
    EXPECT_EQ(ejected_image(), image);
}

TEST_F(Firmware, NoticesEveryChangeOfDisc) {
    start_up(false);
    const std::string other = folder.write("other.d64", random_bytes(IMAGE_SIZE, 7));
    image = read_file(other);
    for (const bool canwrite : {false, true, true, false}) {
        c1541_mem[LIGHT_CHANGES] = 0;
        disc_open(other.c_str(), 0, canwrite);
        run_milliseconds(200);
        EXPECT_GE(c1541_mem[LIGHT_CHANGES], 2);
        EXPECT_EQ(bool(m6502_recv(DISC) & LIGHT), canwrite);
    }
    EXPECT_EQ(run_job(READ, 5, 5), DONE);
    EXPECT_EQ(buffer(), sector_in_image(5, 5));
}

// ---- From end to end: the free C64 firmware runs a program of three tracks, which then writes a sector

class DiscAutorun : public Drive {
protected:
    static constexpr int BASIC_START = 0x0801, PAGE_SAVED = 0x3800, FRAMES = 2500;

    DiscAutorun() {
        const Bytes filling = random_bytes(13000);
        file.insert(file.end(), filling.begin(), filling.end());
        program.folder.write("game", file);
        program.folder.run("cc1541 -q -r 16 -w game disc.d64");
        program.install_free_firmware();
        program.install(program_path("c64/drive_rom.bin"), "c1541.rom");
        image = read_file(path);
    }

    ByteView contents() const { return ByteView(file).subspan(2); } // after the load address

    Program program{"tolvin"};
    const std::string path = program.folder.path("disc.d64");
    Bytes file = read_file(program_path("c64/disc_program.prg"));
};

TEST_F(DiscAutorun, LoadsByteForByte) {
    constexpr int GREEN = 5;
    ASSERT_EQ(bios_load(program.folder.path("c64en.rom").c_str()), 0);
    ASSERT_EQ(any_load(path.c_str(), true), 0);
    int frames = 0;
    for (; frames < FRAMES && peek(0xD020) % 16 != GREEN; ++frames) run_frames(1);
    EXPECT_LT(frames, FRAMES);
    EXPECT_EQ(Bytes(&mem_ram[BASIC_START], &mem_ram[BASIC_START + contents().size()]),
              Bytes(contents().begin(), contents().end()));
}

TEST_F(DiscAutorun, ChangesOneSectorOfTheFileAndOnlyIfItMay) {
    const Script script = Script().wait(FRAMES);
    EXPECT_EQ(program.run({path}, script).exit_code, 0);
    EXPECT_EQ(read_file(path), image) << "discs are read-only by default";

    program.configure("unit 0\n");
    EXPECT_EQ(program.run({path}, script).exit_code, 0);
    std::ranges::copy(contents().subspan(PAGE_SAVED - BASIC_START, DISC_SECTOR_SIZE),
                      &image[offset_of(33, 16)]);
    EXPECT_EQ(read_file(path), image);
}

} // namespace
