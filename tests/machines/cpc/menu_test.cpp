// The menu's switches and choices, their marks, and the title that describes the machine.
// The items that open a dialog are in program_test.cpp.
#include "machines/cpc/menu.h"

#include "devices/dandanator/card.h"
#include "devices/fdc765/dsk_image.h"
#include "devices/playcity/playcity.h"
#include "devices/tape/deck.h"
#include "framework/session/session.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/keyboard.h"
#include "machines/cpc/litegun.h"
#include "machines/cpc/ppi.h"
#include "machines/cpc/raster.h"
#include "machines/cpc/sound.h"
#include "tests/machines/cpc/cpc.h"
#include "tests/machines/menu_user.h"

namespace {

class Menu : public Cpc, protected MenuUser {
protected:
    Menu() : MenuUser(session_menudata()) {
        power_on(TYPE_6128);
        session_clean();
    }
};

// Up is bit 0 of the joystick row, and the fire button lands in bit 4 (0x11) or, when flipped, in
// bit 5 (0x21). Another value fails the test here instead of passing for "not flipped".
bool buttons_are_flipped() {
    joy_bit = JOY_UP | JOY_FIRE_3;
    session_kbjoy();
    EXPECT_THAT(kbd_bits[KBD_ROW_JOYSTICK], testing::AnyOf(0x11, 0x21));
    return kbd_bits[KBD_ROW_JOYSTICK] == 0x21;
}

TEST_F(Menu, EverySwitchTurnsItsSettingAndItsMarkOnAndOff) {
    // With ROM 7 selected, 0xC000 reads 7 only while the drives are enabled, which is how the
    // "Enable disc drives" entry below sees its setting.
    rom_page(ROM_PAGE_DISC)[0] = 7;
    z80_send(0xDF00, 7);
    try_common_switches();
    try_switches({
        {"Flip disc sides in A:", false, [] { return disc_flip[0]; }},
        {"Flip disc sides in B:", false, [] { return disc_flip[1]; }},
        {"Writeable Dandanator", false, [] { return dandanator_canwrite; }},
        {"Standard V-hold", true, [] { return video_vsync_min() == 592; }},
        {"PlayCity audio", true, [] { return !playcity_disabled; }},
        {"Digiblaster audio", false, [] { return !dac_disabled; }},
        {"Flip joystick buttons", false, buttons_are_flipped},
        {"Enable disc drives", true, [] { return z80_peek(0xC000) == 7; }},
        {"Surround mode", false, [] { return psg_stereo[0].right == PSG_CENTRE; }},
    });
}

TEST_F(Menu, ChoicesMarkOnlyTheChosen) {
    try_choices({"64K RAM", "128K RAM", "192K RAM", "320K RAM", "576K RAM", "1088K RAM", "2112K RAM"},
                [] { return int(ram_depth); });
    try_choices({"Regular joystick", "Trojan", "Gunstick", "Westphaser"}, [] { return int(litegun); });
    try_choices({"1x CPU", "2x CPU", "4x CPU", "8x CPU"}, [] { return multi_t; });
    try_choices({"CRTC type 0", "CRTC type 1", "CRTC type 2"}, [] { return int(crtc_type); });
}

TEST_F(Menu, OnlyThePlusHasCrtcType3) {
    // A 6128 ignores this choice, so the mark stays on type 1. Stepping then goes 1, 2, 4, 0, 1
    // and leaves out 3.
    choose("CRTC type 3");
    EXPECT_TRUE(marked("CRTC type 1"));
    for (const int type : {2, 4, 0, 1}) {
        command(MENU_NEXT_CRTC_TYPE);
        EXPECT_EQ(crtc_type, type);
        EXPECT_EQ(crtc_limit_r3y, type == 1 || type == 2 ? 0 : 8);
    }
    power_on(TYPE_PLUS);
    command(MENU_NEXT_CRTC_TYPE);
    choose("CRTC type 4");
    EXPECT_TRUE(marked("CRTC type 3"));
}

TEST_F(Menu, TheVerticalHoldRefitsVsyncToTheFrame) {
    // The registers hold one less than their counts, so the frame has (62 + 1) * (4 + 1) = 315
    // lines, three more than the usual 312. The hold is on at first: the first choice turns it off
    // and the second restores it.
    crtc_table[R4_ROWS_TOTAL] = 62;
    crtc_table[R9_LAST_RASTER] = 4;
    choose("Standard V-hold");
    EXPECT_EQ(crtc_limit_r3y, 15);
    choose("Standard V-hold");
}

TEST_F(Menu, ADeviceThatIsTakenOutFallsSilent) {
    choose("Digiblaster");
    z80_send(0xF984, PSG_VOLUME_B);
    z80_send(0xF884, 15);
    z80_send(0xEF00, 0x7F);
    // The product is zero if either device is silent, so this one check proves that both were
    // sounding before they are taken out.
    ASSERT_NE(dac_voice * playcity_table[0][PSG_VOLUME_B], 0);
    for (const char* device : {"PlayCity", "Digiblaster"}) choose(device);
    EXPECT_EQ(playcity_table[0][PSG_VOLUME_B], 0);
    EXPECT_EQ(dac_voice, 0);
}

TEST_F(Menu, ThePlayCityTakenOutStopsItsTimerAndComesBackAsAtPowerOn) {
    const auto interrupts = [] { return mem_ram[ORIGIN]; }; // as the ROM counts them
    power_on(TYPE_6128, "playcity.rom");
    run_frames(30);
    ASSERT_GT(playcity_ctc_count, 0);
    choose("PlayCity");
    const u8 before = interrupts();
    run_frames(3);
    EXPECT_EQ(interrupts(), before);
    EXPECT_EQ(playcity_ctc_count, 0);

    z80_send(0xF880, 3); // the clock is set even with the card out
    choose("PlayCity");
    EXPECT_EQ(playcity_clock, 0);
    run_frames(3);
    // The cast keeps the difference right when the byte counter wraps: from 255 to 1 the int
    // difference is -254, which is 2 as a u8.
    EXPECT_EQ(u8(interrupts() - before), 2); // the ROM sets the timer again at the next VSYNC

    z80_send(0xF881, 0x27); // a time constant is to follow
    // Out and in again, which must also forget that a time constant was awaited.
    for (int i = 0; i < 2; ++i) choose("PlayCity");
    z80_send(0xF881, 0x05); // but after the reset this is a control word
    EXPECT_EQ(playcity_ctc_count, 0);
}

TEST_F(Menu, TheTitleDescribesTheMachine) {
    EXPECT_EQ(session_info.view(), "64:128K CRTC1 4.0MHz");
    // This selects block 1 while there is only 128K, and the choice is kept. The block is banks 8
    // to 11, so in 576K it ends at 12 * 16 = 192, the first number of the title. A reset returns
    // that number to 64 but leaves the RAM size and the speed alone.
    z80_send(0x7F00, 0xCC);
    choose("576K RAM");
    choose("2x CPU");
    EXPECT_EQ(session_info.view(), "192:576K CRTC1 8.0MHz");
    choose("Reset emulation");
    EXPECT_EQ(session_info.view(), "64:576K CRTC1 8.0MHz");
}

TEST_F(Menu, TheSpeedUpWaitsForTheMotorAndForMusic) {
    // The view measures the literal up to its first zero byte, so a zero among these bytes would
    // cut the tape short.
    constexpr std::string_view pauses =
        "ZXTape!\x1A\x01\x14\x20\x60\xEA\x20\x60\xEA\x20\x01\x01"; // of a minute
    ASSERT_EQ(tape_open(folder.write("a.cdt", pauses).c_str()), 0);
    // The frames add up from call to call: with the motor on, two frames are not enough and the
    // third brings the speed-up.
    const auto sped_up_after = [&](int frames) {
        run_frames(frames);
        return session_fast != 0;
    };
    EXPECT_FALSE(sped_up_after(10));
    z80_send(0xF600, PORT_C_TAPE_MOTOR);
    EXPECT_FALSE(sped_up_after(2));
    EXPECT_TRUE(sped_up_after(1));

    // Port A stays 0 throughout, so it serves first as the register number, latched by 0xC0, and
    // then as the value, written by 0x80. The motor bit is repeated because each write replaces
    // the whole of port C.
    const auto play_note = [] {
        z80_send(0xF400, 0); // the first tone register
        z80_send(0xF600, PORT_C_TAPE_MOTOR | 0xC0);
        z80_send(0xF600, PORT_C_TAPE_MOTOR | 0x80);
    };
    play_note();
    EXPECT_TRUE(sped_up_after(1)) << "only the analysis listens for music";
    tape_fastload = true;
    play_note();
    // With tape_fastload on, a note holds the speed-up back for 240 frames and the next frame
    // brings it back. Stopping the motor ends it within one frame.
    EXPECT_FALSE(sped_up_after(240));
    EXPECT_TRUE(sped_up_after(1));

    z80_send(0xF600, 0);
    EXPECT_FALSE(sped_up_after(1));
}

} // namespace
