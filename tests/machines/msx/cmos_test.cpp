/*
 * Sets the clock chip and reads it back through ports 0xB4 and 0xB5, and moves its time by single
 * ticks, by frames or by running the emulator itself. Thirteen registers are turned into a
 * readable time and back. This happens in whichever block register 13 selects, so a test that
 * wants another block must send its number first.
 */
#include "machines/msx/cmos.h"

#include "framework/helpers/digits.h"
#include "tests/machines/msx/msx.h"
#include "tests/support/program.h"

namespace {

class Clock : public Msx {
protected:
    static void send(int index, int value) {
        z80_send(0xB4, u8(index));
        z80_send(0xB5, u8(value));
    }

    // A time is written from the last register to the first: "YY-MM-DD W hh:mm:ss".
    static void set(std::string_view time) {
        // The first digit goes to register 12 and the last to register 0. Separators are no hex
        // digits and use up no register, and register 13 is not reached, so the block stays
        // selected.
        for (int index = CMOS_BLOCK_SIZE; const char character : time)
            if (eval_hex(character) >= 0) send(--index, eval_hex(character));
    }

    static std::string now() {
        std::string time = "00-00-00 0 00:00:00";
        for (int index = CMOS_BLOCK_SIZE; char& character : time) {
            if (character != '0') continue;
            z80_send(0xB4, u8(--index));
            character = hexa1.at(z80_recv(0xB5));
        }
        return time;
    }
};

TEST_F(Clock, ASecondCarriesThroughTheCalendar) {
    // Weekday 6 is followed by 0. Of the Februaries, 12 is a leap year and 23 is not. Months that
    // do not exist, such as 00 and 17, end after whatever day they are at.
    const std::pair<const char*, const char*> steps[] = {
        {"24-06-15 3 09:59:59", "24-06-15 3 10:00:00"}, {"24-06-15 3 13:59:59", "24-06-15 3 14:00:00"},
        {"24-06-19 6 23:59:59", "24-06-20 0 00:00:00"}, {"24-09-30 1 23:59:59", "24-10-01 2 00:00:00"},
        {"24-10-30 1 23:59:59", "24-10-31 2 00:00:00"}, {"19-12-31 1 23:59:59", "20-01-01 2 00:00:00"},
        {"99-12-31 1 23:59:59", "00-01-01 2 00:00:00"}, {"23-02-28 1 23:59:59", "23-03-01 2 00:00:00"},
        {"12-02-28 1 23:59:59", "12-02-29 2 00:00:00"}, {"12-02-29 1 23:59:59", "12-03-01 2 00:00:00"},
        {"00-00-00 0 23:59:59", "00-01-01 1 00:00:00"}, {"00-17-05 0 23:59:59", "00-18-01 1 00:00:00"},
    };
    for (const auto& [before, after] : steps) {
        set(before);
        cmos_tick();
        EXPECT_EQ(now(), after);
    }
}

TEST_F(Clock, ItCountsEmulatedSecondsWhileItRunsAndLinesInItsTestMode) {
    run_frames(60);
    EXPECT_EQ(now(), "00-00-00 0 00:00:00");

    send(13, CMOS_MODE_RUNNING);
    run_frames(50);
    EXPECT_EQ(now(), "00-00-00 0 00:00:01");
    // The power-on keeps the time and the running mode, but now a second takes 60 frames instead
    // of 50.
    power_on(TYPE_MSX2, 60);
    run_frames(59);
    EXPECT_EQ(now(), "00-00-00 0 00:00:01");
    run_frames(1);
    EXPECT_EQ(now(), "00-00-00 0 00:00:02");

    // 262 steps of the seconds, which wrap at 80, and of the days, which wrap at 40.
    send(13, 0);
    send(14, 0x09);
    run_frames(1);
    // The seconds start at 2, and 264 less three times 80 is 24. The days start at 0, and 262 less
    // six times 40 is 22. Neither carries.
    EXPECT_EQ(now(), "00-00-22 0 00:00:24");
}

TEST_F(Clock, RegistersKeepOnlyTheirBitsInTheBlockOfTheirSelection) {
    for (int block = 0; block < CMOS_BLOCKS; ++block) {
        send(13, block);
        set("FF-FF-FF F FF:FF:FF");
        EXPECT_EQ(now(), block == 0   ? "FF-1F-3F 7 3F:7F:7F"
                         : block == 1 ? "03-30-3F 7 3F:7F:00"
                                      : "FF-FF-FF F FF:FF:FF");
    }
    send(3, 5);
    // Changes the mode behind the port's back. Block 2 has F in this register from the loop, so a
    // 5 shows that the block was settled when the register was selected.
    cmos_table[CMOS_MODE] = 2;
    EXPECT_EQ(z80_recv(0xB5), 5);

    cmos_index = 200; // as a snapshot may leave it
    z80_send(0xB5, 1);
    EXPECT_EQ(z80_recv(0xB5), 0);
}

TEST(ClockProgram, TheClockPassesTheEndOfAMonthAndGoesOnInTheNextRun) {
    Program dravik("dravik");
    dravik.folder.write("msx2p.rom", msx_own_firmware(TYPE_MSX2_PLUS));
    const std::string rest = "0000000000000"
                             "A00082F440000"
                             "123456789ABCD"
                             "800";
    // Register 0 comes first, so this is 24-11-30 2 23:59:58. Each run lasts long enough for one
    // second, and the second run starts from what the first one saved.
    dravik.configure("cmos 8595322031142" + rest + "\n");
    dravik.run({}, Script().wait(75));
    EXPECT_EQ(dravik.setting("cmos"), "9595322031142" + rest);
    dravik.run({}, Script().wait(75));
    EXPECT_EQ(dravik.setting("cmos"), "0000003102142" + rest);
}

} // namespace
