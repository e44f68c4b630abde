// The menu's switches and choices, their marks, the title, and the host's keys.
// The items that open a dialog are in program_test.cpp.
#include "machines/c64/menu.h"

#include "framework/audio/audio_output.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/session.h"
#include "machines/c64/autorun.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cia.h"
#include "machines/c64/sid.h"
#include "machines/c64/tape.h"
#include "machines/c64/vicii.h"
#include "tests/machines/c64/commodore.h"
#include "tests/machines/c64/media.h"
#include "tests/machines/menu_user.h"

namespace {

using testing::ElementsAre;

// Drives the menu by its labels and looks at the three places where a choice must show: the
// machine's global settings, the item's mark and the title text. Commodore supplies the machine
// and MenuUser supplies choose(), marked(), command() and the switch checks. Choices stay in force
// within a test, so later steps build on earlier ones. The last tests look at side effects
// instead: when the drive or the machine is reset, and when host keys reach the keyboard matrix.
class Menu : public Commodore, protected MenuUser {
protected:
    Menu() : MenuUser(session_menudata()) { session_clean(); }
};

TEST_F(Menu, EverySwitchTurnsItsSettingAndItsMarkOnAndOff) {
    // A tape without pulses is enough to give the tape switch something to play.
    ASSERT_EQ(tape_open(folder.write("empty.tap", tap_file(1, {})).c_str()), 0);
    try_common_switches();
    // Each condition is worded to be true when its label is on, so the Early items test for the
    // absence of the newer model.
    try_switches({
        {"Play tape", false, [] { return tape_enabled != 0; }},
        {"GeoRAM mode", false, [] { return georam_yes; }},
        {"Early glue logic", false, [] { return !vic_nouveau; }},
        {"Early CIA 6526", false, [] { return !cia_nouveau; }},
        {"Early SID 6581", false, [] { return !sid_nouveau; }},
        {"Play SID 4th voice", true, [] { return sid_samples; }},
        {"Disable SID filters", false, [] { return !sid_filters; }},
        {"Disable sprites", false, [] { return vicii_nosprites; }},
        {"Cancel sprite collisions", false, [] { return vicii_noimpacts; }},
        {"Flip joystick ports", false, [] { return key2joy_flag; }},
        {"Enable disc drive", true, [] { return !disc_disabled; }},
        {"Surround mode", false, [] { return audio_surround; }},
    });

    choose("Play tape");
    choose("Remove tape");
    // The mark has to go together with the tape, or the menu would show a tape playing with none
    // inserted.
    EXPECT_FALSE(tape || marked("Play tape"));
}

TEST_F(Menu, ChoicesMarkOnlyTheChosenAndShowInTheTitle) {
    const auto try_all = [&](const std::vector<std::pair<std::string, std::string>>& choices) {
        for (const auto& [chosen, title] : choices) {
            choose(chosen);
            EXPECT_THAT(session_info.c_str(), testing::HasSubstr(title));
            // Every label in the group is checked after each choice, so a mark left on the
            // previous item is caught.
            for (const auto& other : choices) EXPECT_EQ(marked(other.first), other.first == chosen);
        }
    };
    EXPECT_EQ(session_info.view(), "64:64K REU 8580x1 1.0MHz");
    // The colon ties the match to the start of the size, so a longer number ending in the same
    // digits cannot pass.
    try_all({{"64K", ":64K"},
             {"128K", ":128K"},
             {"192K", ":192K"},
             {"320K", ":320K"},
             {"576K", ":576K"},
             {"1088K", ":1088K"},
             {"2112K", ":2112K"}});
    try_all({{"SID x2 #:$D420", "x2"},
             {"SID x1", "x1"},
             {"SID x2 #:$DE00", "x2"},
             {"SID x3 $D420", "x3"},
             {"SID x3 $DE00", "x3"}});
    // Starting with 2x makes the return to 1x a real change. The last entry, 8x, stays in force
    // for the title and the timing below, as do the three SIDs.
    try_all({{"2x CPU", " 2.0"}, {"1x CPU", " 1.0"}, {"4x CPU", " 4.0"}, {"8x CPU", " 8.0"}});

    // Marks all of the 2112K as used. After the choice of 192K the first number in the title must
    // also have come down to 192.
    ram_dirty = ram_cap;
    for (const char* label : {"192K", "GeoRAM", "Early SID"}) choose(label);
    EXPECT_EQ(session_info.view(), "192:192K GEO 6581x3 8.0MHz");

    run_frames(2);
    const u32 before = main_t;
    run_frames(10);
    // A frame has 312 lines of 63 cycles, or 19656. Ten frames at 8x make 1572480, give or take
    // two lines' worth.
    EXPECT_NEAR(main_t - before, 10 * 8 * 19656, 8 * 63 * 2);
}

TEST_F(Menu, TheDriveIsResetOnlyWhenItComesOn) {
    constexpr int SHIFT_F6 = 0xC600;
    m6502_pc = 0x1234;
    // The drive is off for two reasons and the key removes only the user's. It therefore stays off
    // and must keep its program counter, 0x1234.
    disc_disabled = DISC_DISABLED_USER | DISC_DISABLED_AUTORUN;
    command(SHIFT_F6);
    EXPECT_EQ(m6502_pc, 0x1234);
    // Now the user's is the only reason, so the same key turns the drive on and the reset replaces
    // the marker.
    disc_disabled = DISC_DISABLED_USER;
    command(SHIFT_F6);
    EXPECT_EQ(m6502_pc, 0);
    EXPECT_FALSE(disc_disabled || session_fast);
}

TEST_F(Menu, LeavingTheDebuggerAtAJamResets) {
    // 0xA2 and 0xE2 are ordinary two-byte instructions, while 0x02 and 0x92 halt the CPU. Only
    // after those two may the program counter have left ORIGIN.
    for (const u8 opcode : {0xA2, 0xE2, 0x02, 0x92}) {
        start(Bytes{opcode});
        debug_clean();
        EXPECT_EQ(m6510_pc != ORIGIN, opcode == 0x02 || opcode == 0x92);
    }
}

TEST_F(Menu, TheHostsKeysAndJoystickWaitForTheAutorun) {
    kbd_bit[8] = 0x04;  // left
    kbd_bit[15] = 0x20; // Caps Lock
    joy_bit = JOY_LEFT | JOY_FIRE_3;
    session_kbjoy();
    // The C64 has no cursor-left key, so it becomes cursor right (0x04 in the first row) with the
    // left shift (0x80 in the second). The joystick's 0x14 is left, 0x04, plus fire, 0x10.
    EXPECT_THAT(kbd_bits, ElementsAre(0x04, 0x80, 0, 0, 0, 0, 0, 0x20, testing::_, 0x14));

    // The host's keys are still held, so the zeros show that they are withheld and not released.
    autorun_start(AUTORUN_PLACE_PROGRAM);
    session_kbjoy();
    EXPECT_THAT(kbd_bits, testing::Each(0));
}

} // namespace
