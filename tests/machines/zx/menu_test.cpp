// The menu's switches and choices, their marks, and the title that describes the machine.
// The items that open a dialog are in program_test.cpp.
#include "machines/zx/menu.h"

#include "devices/dandanator/card.h"
#include "devices/fdc765/dsk_image.h"
#include "devices/playcity/playcity.h"
#include "devices/tape/deck.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/write_back.h"
#include "framework/session/session.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/palette.h"
#include "machines/zx/raster.h"
#include "machines/zx/sound.h"
#include "tests/machines/menu_user.h"
#include "tests/machines/zx/spectrum.h"

namespace {

class Menu : public Spectrum, protected MenuUser {
protected:
    // Spectrum is the first base, so its constructor has run before the menu's data is taken. The
    // 48K gives every test the same starting point, whatever model the fixture began with.
    Menu() : MenuUser(session_menudata()) {
        power_on(TYPE_48K);
        session_clean();
    }
};

TEST_F(Menu, EverySwitchTurnsItsSettingAndItsMarkOnAndOff) {
    try_common_switches();
    // Each row has the item's label, whether it is on at the start, and a probe. Where possible
    // the probe looks at what the running program would notice, such as a port that answers 0xFF
    // without its device or RAM that is gone at 0x8000, so a flag that changes without any effect
    // is caught.
    try_switches({
        {"Flip disc sides in A:", false, [] { return disc_flip[0]; }},
        {"Flip disc sides in B:", false, [] { return disc_flip[1]; }},
        {"Play tape", false, [] { return tape_enabled < 0; }},
        {"Writeable Dandanator", false, [] { return dandanator_canwrite; }},
        {"Pentagon timings", false, [] { return TICKS_PER_FRAME == 71680; }},
        {"ULAplus hi-colour", true, [] { return z80_recv(0xFF3B) != 0xFF; }},
        {"ULA Issue-2 type", false, [] { return ula_v1_issue == 24; }},
        {"Reduce 48K to 16K", false, [] { return z80_peek(0x8000) == 0xFF; }},
        {"DRAM screen snow", false, [] { return !ula_snow_disabled; }},
        {"NMOS-like OUT (C)", true, [] { return Z80_0XED71 != 0xFF; }},
        {"NEC-like SCF/CCF", false, [] { return z80_xcf_bit; }},
        {"Chromatron effects", false, [] { return chromatrons; }},
        {"Gunstick (MHT)", false, [] { return litegun; }},
        {"AY-Melodik audio", true, [] { return z80_recv(0xFFFD) != 0xFF; }},
        {"Turbosound audio", false, [] { return !playcity_disabled; }},
        {"Covox $FB audio", false, [] { return !dac_disabled; }},
        {"Enable disc drives", true, [] { return !disc_disabled; }},
        {"Surround mode", false, [] { return psg_stereo[0].right == PSG_CENTRE; }},
    });
}

TEST_F(Menu, AYmRecordingThatCannotStartIsReported) {
    // Makes the path lead into a folder that does not exist, so the recording's file cannot be
    // created.
    session_path.append("missing/");
    choose("Record YM file");
    EXPECT_FALSE(marked("Record YM file"));
    EXPECT_STREQ(write_back_message(), "Cannot save recording!");
}

TEST_F(Menu, ChoicesMarkOnlyTheChosen) {
    // The probe returns the index of the chosen item, so the labels must stand in the order of the
    // values: "4x CPU" is third and goes with a multi_t of 2.
    try_choices({"Kempston", "Sinclair 1", "Sinclair 2", "Cursor/AGF", "QAOP+Space"},
                [] { return int(joy1_type); });
    try_choices({"1x CPU", "2x CPU", "4x CPU", "8x CPU"}, [] {
        // Checked at every speed on the way: memory contention belongs to 1x alone and is gone
        // from 2x upwards.
        EXPECT_EQ(ula_clash_mreq[1] != ULA_CLASH_NONE, multi_t == 0);
        return multi_t;
    });
}

TEST_F(Menu, ADeviceThatIsTakenOutFallsSilent) {
    choose("Turbosound");
    choose("Covox");
    // Written to the register port, 0xFE and 0xFF choose between the two sound chips, so the next
    // two writes set the volume of channel B to 15 on each in turn.
    for (const u8 chip : {0xFE, 0xFF}) {
        z80_send(0xFFFD, chip);
        z80_send(0xFFFD, PSG_VOLUME_B);
        z80_send(0xBFFD, 15);
    }
    z80_send(0x00FB, 0xFF);
    // Turbosound and Covox were turned on above, AY-Melodik is on from the start, so choosing each
    // once turns all three off. Volumes left standing would go on sounding with no port to silence
    // them.
    for (const char* device : {"Turbosound", "Covox", "AY-Melodik"}) choose(device);
    EXPECT_FALSE(playcity_active);
    EXPECT_EQ(playcity_table[0][PSG_VOLUME_B], 0);
    EXPECT_EQ(psg_table[PSG_VOLUME_B], 0);
    EXPECT_EQ(dac_voice, 0);
}

TEST_F(Menu, TheTitleDescribesTheMachine) {
    choose("Reduce 48K");
    EXPECT_EQ(session_info.view(), "16:48K ULA v1 3.5MHz");

    power_on(TYPE_128K);
    // Locked paging leaves a 128K with 48K within reach, and the title's first number follows that
    // until a reset lifts the lock.
    z80_send(0x7FFD, PAGING_LOCK);
    EXPECT_TRUE(session_dirty);
    choose("Reduce 48K"); // only a 48K takes it
    EXPECT_TRUE(ula_sixteen);
    EXPECT_EQ(session_info.view(), "48:128K ULA v2 3.5MHz");
    choose("Reset emulation");
    EXPECT_EQ(session_info.view(), "128:128K ULA v2 3.5MHz");

    power_on(TYPE_PLUS3);
    choose("2x CPU");
    EXPECT_EQ(session_info.view(), "128:Plus3 ULA v3 7.0MHz");
    // Without its drives a Plus3 is named Plus2A, and the Pentagon's timings take the place of the
    // ULA's version.
    choose("Enable disc drives");
    choose("Pentagon");
    EXPECT_EQ(session_info.view(), "128:Plus2A Pentagon 7.0MHz");
}

} // namespace
