// The menu's switches and choices, their marks, and the title that describes the machine.
// The items that open a dialog are in program_test.cpp.
#include "machines/msx/menu.h"

#include "devices/disc_settings.h"
#include "devices/psg/psg.h"
#include "devices/tape/deck.h"
#include "framework/session/session.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/firmware.h"
#include "machines/msx/keyboard.h"
#include "machines/msx/opll.h"
#include "machines/msx/vdp_sprites.h"
#include "tests/machines/menu_user.h"
#include "tests/machines/msx/msx.h"

namespace {

class Menu : public Msx, protected MenuUser {
protected:
    Menu() : MenuUser(session_menudata()) { session_clean(); }

    // A reset puts the program counter at 0, and no instruction runs while the item is chosen, so
    // a counter still at 0x1234 means that there was none.
    bool resets(const std::string& label) const {
        z80_pc = 0x1234;
        choose(label);
        return z80_pc == 0;
    }
};

TEST_F(Menu, EverySwitchTurnsItsSettingAndItsMarkOnAndOff) {
    try_common_switches();
    // The last field asks the machine and not the menu, so that a mark cannot vouch for itself.
    // The second PSG, for instance, counts as present when its port stops reading 0xFF.
    try_switches({
        {"MSX-MUSIC", false, [] { return opll_internal; }},
        {"Play 2ND PSG audio", false, [] { return z80_recv(0x12) != 0xFF; }},
        {"Disable sprites", false, [] { return vdp_finalsprite == 0; }},
        {"Show \"illegal\" sprites", false, [] { return vdp_legalsprites == 32; }},
        {"Cancel sprite collisions", false, [] { return vdp_impactsprite == 0; }},
        {"Flip joystick ports", false, [] { return joystick_bit; }},
        {"Flip joystick buttons", false, [] { return key2joy_flag; }},
        {"Enable disc drives", true, [] { return !disc_disabled; }},
    });
}

TEST_F(Menu, ChoicesMarkOnlyTheChosen) {
    // A label's place in the list is the value that the getter has to return, so the order
    // matters: 128K is 2. The line break keeps "64K RAM" from also fitting the item "64K RAM w/o".
    try_choices({"64K RAM w/o", "64K RAM\n", "128K", "256K", "512K", "1024K", "2048K"}, ram_getcfg);
    try_choices({"Generic 8K", "Generic 16K", "Konami SCC", "Konami 8K mapper", "ASCII 8K mapper",
                 "ASCII 16K mapper", "Konami 8K + SRAM", "ASCII 8K + SRAM", "ASCII 16K + SRAM",
                 "Miscellaneous"},
                [] { return int(cart_id); });
    try_choices({"1x CPU", "2x CPU", "4x CPU", "8x CPU"}, [] { return multi_t; });
}

TEST_F(Menu, AnotherMapperResetsOnlyACartridgeThatHasOne) {
    Bytes image = read_file(program_path("msx/hello.rom"));
    ASSERT_EQ(cart_insert(folder.write("plain.rom", image).c_str()), 0);
    EXPECT_FALSE(resets("Konami SCC"));

    image.resize(128 * KB);
    ASSERT_EQ(cart_insert(folder.write("mega.rom", image).c_str()), 0);
    // Konami SCC was already chosen above, so choosing it again changes nothing and makes no
    // reset, though this cartridge is large enough for a mapper.
    EXPECT_FALSE(resets("Konami SCC"));
    EXPECT_TRUE(resets("Generic 16K"));
    EXPECT_TRUE(resets("Remove cartridge"));
    // The slot is empty by now, and the item resets all the same.
    EXPECT_TRUE(resets("Remove cartridge"));
    EXPECT_TRUE(resets("Reset emulation"));
}

TEST_F(Menu, MoreRamIsMappedAtOnceAndWithoutAReset) {
    select(2, slots_ram);
    // With 64K there are four segments, and 7 acts as 3. The full number has to be remembered, for
    // after the change to 256K it means segment 7.
    z80_send(0xFE, 7);
    EXPECT_FALSE(resets("256K"));
    write(0x8000, 42);
    // Segment 7 is stored as block 4, its two lowest bits inverted. Had the old meaning stayed,
    // the byte would be in block 0.
    EXPECT_EQ(mem_ram[4 * SLOT_PAGE_SIZE], 42);
}

TEST_F(Menu, AChipThatIsTakenOutFallsSilent) {
    const std::pair<u8, u8> writes[] = {{0x10, PSG_VOLUME_B}, {0x11, 15}, {0x7C, 0x20}, {0x7D, 0x15}};
    for (const char* chip : {"MSX-MUSIC", "Play 2ND"}) choose(chip);
    for (const auto& [port, value] : writes) z80_send(port, value);
    ASSERT_TRUE(opll_playing);
    // The second PSG is taken out and put back, because its port says nothing while it is absent.
    // A volume of 0 then shows that the 15 was not kept.
    for (const char* chip : {"MSX-MUSIC", "Play 2ND", "Play 2ND"}) choose(chip);
    EXPECT_FALSE(opll_playing);
    EXPECT_EQ(z80_recv(0x12), 0);
}

TEST_F(Menu, ShiftMakesF6SwitchTheDrivesAndControlF8DoNothing) {
    // Shift turns the same menu code into another command: the drives go off and the throttle
    // stays as it was.
    command(MENU_FULL_THROTTLE | MENU_SHIFT);
    EXPECT_FALSE(marked("Enable disc drives"));
    EXPECT_FALSE(marked("Run at full throttle"));

    ASSERT_EQ(tape_create(folder.path("out.csw").c_str()), 0);
    command(code_of("Remove tape") | MENU_SHIFT);
    EXPECT_TRUE(marked("Record tape"));
}

TEST_F(Menu, TheTitleDescribesTheMachine) {
    EXPECT_EQ(session_info.view(), "64:64K MSX2+ PAL 3.6MHz");

    power_on(TYPE_MSX2, 60);
    choose("256K");
    z80_send(0xFF, 9);
    choose("2x CPU");
    // Segment 9 brings the used memory to 12 pages of 16 KB, hence 192. The clock is the base rate
    // doubled.
    EXPECT_EQ(session_info.view(), "192:256K MSX2 JPN 7.2MHz");

    power_on(TYPE_MSX, 60);
    mem_rom[BIOS_REGION] = 0x21;
    choose("8x CPU");
    // The reset has brought the used memory back to 64, while the choice of 256K outlives it.
    // Eight times 3.6 MHz is 28.8 MHz.
    EXPECT_EQ(session_info.view(), "64:256K MSX USA 28.8MHz");
}

} // namespace
