/*
 * Builds menus from text and works them with keys and mouse, checking the codes that reach
 * desk_commands and the rows read back from the screen. In the text a line without a code is a
 * menu's title, = is a separator, and a tab divides an item from its shortcut. Codes pile up over
 * the runs of a test.
 */
#include "framework/session/menu_lines.h"
#include "framework/ui/menu.h"
#include "tests/framework/ui/desk.h"

namespace {

using testing::ElementsAre;

constexpr std::string_view MENU = "File\n"
                                  "0x8300 Open any file..\tF3\n"
                                  "0xC300 Load firmware..\tShift-F3\n"
                                  "=\n"
                                  "0x0300 Load last snapshot\tCtrl-F3\n"
                                  "0x0080 E_xit\n"
                                  "Empty\n"
                                  "Video\n"
                                  "0x8901 Status\n"
                                  "0x8B01 Monochrome\n"
                                  "0x8B02 Colour\n";

static_assert(session_menu_fits(MENU) && session_menu_fits("") && session_menu_fits(MENU_LINES_COMMON));
static_assert(!session_menu_fits("File\n0x0000 No code\n"));

TEST(MenuTexts, MustFitTheTableAndTheScreen) {
    EXPECT_FALSE(session_menu_fits("File\n0x0001 " + std::string(4090, 'x') + "\n"));
    EXPECT_FALSE(session_menu_fits(std::string(UI_COLUMNS, 'x') + "\n"));
}

class MenuBar : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        session_ui_makemenu(MENU);
    }
    static Script opened() { return Script().press(SDL_SCANCODE_F10); }
};

TEST_F(MenuBar, KeysDeliverTheCodeAndItsShiftBit) {
    run(Script().choose(MENU, 0xC300).choose(MENU, 0x8300));
    // Left from the first menu wraps round to Video, and Up from its first item to Colour.
    run(opened().press(SDL_SCANCODE_LEFT).press(SDL_SCANCODE_UP).type("\n"));
    // A letter goes to the next item it begins, ignoring case: Load firmware, Load last snapshot,
    // and round to Load firmware.
    run(opened().type("lLl\n"));
    // Neither a separator nor an empty menu has anything to choose.
    run(opened()
            .type("l")
            .press(SDL_SCANCODE_DOWN)
            .type("\n")
            .press(SDL_SCANCODE_RIGHT)
            .press(SDL_SCANCODE_UP)
            .type("a\n\x1B"));
    EXPECT_THAT(desk_commands, ElementsAre(0xC300, 0x8300, 0x8B02, 0xC300));
    // Closing the menus must bring back every pixel beneath them.
    EXPECT_EQ(screen().picture.count(DESK_PICTURE), VIDEO_VIEW_W * VIDEO_VIEW_H);
}

TEST_F(MenuBar, MouseOpensSelectsChoosesAndCancels) {
    // Video's title starts in column 14 and its items in row 3, so row 4 is Monochrome and row 5
    // Colour.
    run(Script()
            .click(300, 300, SDL_BUTTON_RIGHT)
            .click(cell_x(14), cell_y(1))
            .move(cell_x(15), cell_y(4))
            .capture("video")
            .click(cell_x(15), cell_y(5)));
    // Row 5 is File's separator and row 8 lies below its last item, Exit in row 7; neither
    // delivers a code.
    run(opened().click(cell_x(2), cell_y(5)).click(cell_x(2), cell_y(8)));
    EXPECT_THAT(desk_commands, ElementsAre(0x8B02));
    EXPECT_EQ(captured("video").highlighted, "Monochrome");
    EXPECT_FALSE(captured("video").shows("Exit"));
}

TEST_F(MenuBar, ShortcutsLineUpAndMarksFollowSettings) {
    session_menucheck(0x8300, true);
    session_menucheck(0x8901, true);
    session_menucheck(0x8901, false);
    session_menuradio(0x8B01, 0x8B01, 0x8B02);
    session_menuradio(0x8B02, 0x8B01, 0x8B02);
    run(opened().capture("file").press(SDL_SCANCODE_LEFT).capture("video").type("\x1B"));
    EXPECT_EQ(captured("file").find(" File  Empty  Video "), (Cell{1, 1}));
    // Both rows with a shortcut come to 32 cells, 3 + 15 + 11 + 2 + 1 here and 3 + 18 + 3 + 7 + 1
    // below, so the shortcuts end in one column.
    EXPECT_EQ(captured("file").find(" \x11 Open any file..           F3 "), (Cell{1, 3}));
    EXPECT_EQ(captured("file").find("   Load last snapshot   Ctrl-F3 "), (Cell{1, 6}));
    EXPECT_EQ(captured("file").find("   Exit "), (Cell{1, 7}));
    for (const char* item : {"   Status", "   Monochrome", " \x13 Colour"})
        EXPECT_EQ(captured("video").find(item).x, 14) << item;
}

TEST_F(MenuBar, AnOversizedMenuScrollsAndIsNarrowed) {
    std::string text = "Long\n";
    for (int i = 10; i < 50; ++i)
        text += "0x01" + std::to_string(i) + " Item" + std::to_string(i) + std::string(80, '-') + "\n";
    session_ui_makemenu(text);
    Script script = opened().wheel(-1).capture("top");
    run(repeat(script, SDL_SCANCODE_DOWN, 30).capture("scrolled").wheel(-1).click(cell_x(5), cell_y(3)));
    EXPECT_EQ(captured("top").find("Item10").y, 3);
    EXPECT_EQ(captured("top").find("\x7F. ").x, UI_COLUMNS - 4);
    // Item40 in row 32 puts Item11 in row 3; one more notch of the wheel brings Item12 there,
    // whose code is 0x0112.
    EXPECT_EQ(captured("scrolled").find("Item40").y, 32);
    EXPECT_THAT(desk_commands, ElementsAre(0x0112));
}

} // namespace
