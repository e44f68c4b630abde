// The CIAs' timers, clocks, serial registers and ports.
#include "framework/framework.h"
#include "machines/c64/cia.h"
#include "machines/c64/cycles.h"
#include "machines/c64/menu.h"
#include "machines/c64/sid.h"
#include "tests/machines/c64/commodore.h"

namespace {

using testing::ElementsAre;

class Cia : public Commodore {
protected:
    Cia() { tick(); }

    static void tick() { m6510_tick(M6510_TICK_READ); }

    static void set_latch(u16 address, u16 value) {
        poke(address, u8(value));
        poke(address + 1, value >> 8);
    }

    // The first timer's counter in each of the next cycles.
    static std::vector<int> counts(int cycles) {
        std::vector<int> seen;
        while (cycles-- > 0) {
            tick();
            seen.push_back(peek(0xDC05) << 8 | peek(0xDC04));
        }
        return seen;
    }

    // The peek also clears the flags it reads, so the next call waits for a new event. Gives -1 if
    // 99999 cycles pass without the flag.
    static int cycles_until_flag(u16 flags, u8 source) {
        for (int cycles = 1; cycles < 100000; ++cycles) {
            tick();
            if (peek(flags) & source) return cycles;
        }
        return -1;
    }

    // Times are written as 0xHHMMSS0T.
    static void set_time(u32 time) {
        // The hours go first and the tenths last, because a write to the hours stops the clock and
        // one to the tenths starts it.
        for (int i = 3; i >= 0; --i) poke(0xDC08 + i, u8(time >> 8 * i));
    }

    static u32 time() {
        u32 time = 0;
        for (int i = 3; i >= 0; --i) time = time << 8 | peek(0xDC08 + i);
        return time;
    }
};

TEST_F(Cia, TimerStartsReloadsAndStopsWithItsDelays) {
    set_latch(0xDC04, 3);
    poke(0xDC0E, 0x01);
    // The start takes two cycles to show. The counter is never seen at 0, as the underflow reloads
    // it, and the latch value is seen twice, which makes a period of 4.
    EXPECT_THAT(counts(10), ElementsAre(3, 3, 2, 1, 3, 3, 2, 1, 3, 3));
    poke(0xDC0E, 0x00);
    EXPECT_THAT(counts(4), ElementsAre(2, 1, 1, 1));
    poke(0xDC0E, 0x10);
    EXPECT_THAT(counts(3), ElementsAre(1, 3, 3));
    poke(0xDC0E, 0x09); // one shot
    EXPECT_THAT(counts(8), ElementsAre(3, 3, 2, 1, 3, 3, 3, 3));
    EXPECT_EQ(peek(0xDC0E), 0x08);
}

TEST_F(Cia, PeriodIsTheLatchPlusOne) {
    set_latch(0xDD06, 1000);
    poke(0xDD0F, 0x11);
    // The forced load and the start add two cycles to the first period of 1001.
    EXPECT_EQ(cycles_until_flag(0xDD0D, CIA_IRQ_TIMER_B), 1003);
    EXPECT_EQ(cycles_until_flag(0xDD0D, CIA_IRQ_TIMER_B), 1001);
    EXPECT_EQ(peek(0xDD0F), 0x01);
    poke(0xDD0F, 0x21); // pulses on a pin that has none
    EXPECT_EQ(cycles_until_flag(0xDD0D, CIA_IRQ_TIMER_B), -1);
}

TEST_F(Cia, EarlyChipLosesACountToEachPromptRead) {
    set_latch(0xDC04, 3);
    poke(0xDC0E, 0x01);
    cia_nouveau = false;
    EXPECT_THAT(counts(7), ElementsAre(3, 3, 2, 1, 3, 3, 2));
    peek(0xDC0D);
    // Without the read the counts would go on as 1, 3, 3. The read follows a cycle at once and
    // costs one count, so 2 is seen again.
    EXPECT_THAT(counts(3), ElementsAre(2, 1, 3));
}

TEST_F(Cia, ChainedTimersInterruptAndAOneShotGivesOneNmi) {
    start("timer_interrupts");
    run_frames(50);
    // 50 frames of 312 lines with 63 cycles each are 982800 cycles, which hold 98 whole periods of
    // 10000.
    EXPECT_EQ(mem_ram[2], 50 * 19656 / 10000);
    EXPECT_EQ(mem_ram[3], CIA_IRQ_RAISED | CIA_IRQ_TIMER_B | CIA_IRQ_TIMER_A);
    EXPECT_EQ(mem_ram[4], 1);
    EXPECT_EQ(mem_ram[5], CIA_IRQ_RAISED | CIA_IRQ_TIMER_A);
}

TEST_F(Cia, RestoreKeyGivesOneNmi) {
    start("timer_interrupts");
    run_frames(1);
    session_user(MENU_RESTORE);
    run_frames(2);
    EXPECT_EQ(mem_ram[4], 2); // the timer's, and the key's
    // The key sets no flag in the chip, so the second NMI leaves 0 where the timer's had left its
    // flags.
    EXPECT_EQ(mem_ram[5], 0);
}

TEST_F(Cia, UnmaskingAFlagInterruptsAndOnlyAReadEndsThat) {
    cia_interrupt(0, CIA_IRQ_FLAG);
    EXPECT_EQ(m6510_irq, 0);
    poke(0xDC0D, 0x90);
    // Clearing the mask does not release a line that is already pulled.
    poke(0xDC0D, 0x7F);
    EXPECT_EQ(m6510_irq, M6510_IRQ_CIA);
    EXPECT_EQ(peek(0xDC0D), 0x90);
    EXPECT_EQ(m6510_irq, 0);
    EXPECT_EQ(peek(0xDC0D), 0);
}

TEST_F(Cia, SerialBytesTakeSixteenUnderflowsEach) {
    set_latch(0xDD04, 9);
    poke(0xDD0E, 0x41);
    // Waiting for an underflow puts the count in step with the timer, so the results are whole
    // multiples of its ten cycles.
    cycles_until_flag(0xDD0D, CIA_IRQ_TIMER_A);
    poke(0xDD0C, 1);
    poke(0xDD0C, 2);
    EXPECT_EQ(cycles_until_flag(0xDD0D, CIA_IRQ_SERIAL), 15 * 10);
    EXPECT_EQ(cycles_until_flag(0xDD0D, CIA_IRQ_SERIAL), 16 * 10);
    EXPECT_EQ(cycles_until_flag(0xDD0D, CIA_IRQ_SERIAL), -1);
}

TEST_F(Cia, FirstChipShiftsItsSerialByteWithSingleShotsAndRaisesNoInterrupt) {
    set_latch(0xDC04, 5);
    poke(0xDC0D, 0x80 | CIA_IRQ_SERIAL);
    poke(0xDC0C, 1);
    for (int shot = 1; shot <= 8; ++shot) { // its start and its underflow are half a bit each
        poke(0xDC0E, 0x09);
        // At the eighth start, 8 starts and 7 underflows make 15 half bits, as many as the first
        // byte took on the other chip. The flag comes without CIA_IRQ_RAISED although its mask bit
        // is set.
        EXPECT_EQ(peek(0xDC0D), shot == 8 ? CIA_IRQ_SERIAL : 0) << shot;
        cycles_until_flag(0xDC0D, CIA_IRQ_TIMER_A);
    }
}

TEST_F(Cia, ClockGainsATenthInFiveFramesAndCarries) {
    // The fields are BCD, so a carry out of the seconds takes minute 49 to 50 and not to 4A. Five
    // frames of a fiftieth of a second make the tenth.
    const std::pair<u32, u32> STEPS[] = {{0x01000000, 0x01000001}, {0x01000909, 0x01001000},
                                         {0x01495909, 0x01500000}, {0x09595909, 0x10000000},
                                         {0x11595909, 0x12000000}, {0x12595909, 0x81000000},
                                         {0x92595909, 0x01000000}};
    for (const auto& [before, after] : STEPS) {
        set_time(before);
        EXPECT_EQ(time(), before);
        run_frames(5);
        EXPECT_EQ(time(), after);
    }
}

TEST_F(Cia, ClockWaitsAfterTheHoursAndRingsItsAlarm) {
    poke(0xDC0F, 0x80);
    tick();
    set_time(0x01000003);
    poke(0xDC0F, 0x00);
    tick();
    poke(0xDC0D, 0x84);
    peek(0xDC0B);
    run_frames(20);
    EXPECT_EQ(peek(0xDC08), 0);
    run_frames(10);
    // 30 frames would be six tenths, past the alarm at three, but the clock has counted only since
    // the tenths were read. These 10 frames are two tenths, and 5 more reach the third.
    EXPECT_EQ(m6510_irq, 0);
    run_frames(5);
    EXPECT_EQ(peek(0xDC0D), CIA_IRQ_RAISED | CIA_IRQ_ALARM);
}

TEST_F(Cia, KeyboardIsReadFromEitherSide) {
    kbd_bits[1] = 0x80;
    kbd_bits[6] = 0x11;
    start("keyboard_scan");
    run_frames(1);
    EXPECT_THAT(std::span(mem_ram).subspan(0x10, 8),
                ElementsAre(0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xFF));

    poke(0xDC02, 0x00);
    poke(0xDC03, 0xFF);
    // With the directions swapped, a low bit 7 finds the key in row 1, which pulls bit 1 of the
    // other port.
    poke(0xDC01, 0x7F);
    EXPECT_EQ(peek(0xDC00), 0xFD);
}

TEST_F(Cia, JoystickPullsTheLinesOfItsPort) {
    kbd_bits[0] = 0x80;
    kbd_bits[KBD_JOYSTICK_ROW] = 0x11;
    EXPECT_EQ(peek(0xDC00), 0xEE);
    EXPECT_EQ(peek(0xDC01), 0x7F); // and with them the first row
    key2joy_flag = true;
    EXPECT_EQ(peek(0xDC00), 0xFF);
    EXPECT_EQ(peek(0xDC01), 0xEE);
}

TEST_F(Cia, NoiseRegisterShiftsOnceACycle) {
    cycles_sync();
    u32 expected = sid_randomize;
    for (const int cycles : {1, 17, 18, 19, 1000, 30000}) {
        for (int i = 0; i < cycles; ++i) {
            tick();
            // The reference steps one bit at a time, feeding back bits 22 and 17, while
            // cycles_sync has to bring sid_randomize to the same state after any number of cycles.
            expected = expected << 1 | ((expected >> 22 ^ expected >> 17) & 1);
        }
        cycles_sync();
        EXPECT_EQ(sid_randomize, expected);
    }
}

} // namespace
