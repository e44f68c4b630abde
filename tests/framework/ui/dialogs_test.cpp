/*
 * Opens the session's dialogs on the desk and checks what they return, what they leave in
 * session_parmtr and what they draw. The script has to be queued with user() before the dialog is
 * called, because the call returns only when the dialog closes. Screens captured on the way are
 * examined afterwards. Since the next user() and the end of the test report keys and clicks that
 * were not taken, a script also proves that its earlier steps did not close the dialog.
 */
#include "framework/session/input.h"
#include "framework/ui/dialogs.h"
#include "tests/framework/ui/desk.h"

namespace {

using Dialogs = Desk;

// "000", "001" and so on.
std::string numbered_list(int count) {
    std::string list;
    // Adding 1000 and dropping the first digit pads the number: 7 becomes 1007, then "007". Each
    // entry ends in a zero byte, and the one that c_str() adds closes the list.
    for (int i = 0; i < count; ++i) list += std::to_string(1000 + i).substr(1) + '\0';
    return list;
}

TEST_F(Dialogs, EachCancelsCleanly) {
    int (*const dialogs[])() = {
        [] { return session_error("Text") - 1; },
        [] { return session_list(0, "One\0Two\0", "List"); },
        [] { return session_ui_line("Line"); },
        [] { return session_ui_scan("UP"); },
    };
    for (const auto dialog : dialogs)
        for (const Script& script :
             {Script().type("\x1B"), Script().event({SDL_QUIT}), Script().click(1, 1)}) {
            // Starts with every key of the machine held down, to see that the dialog releases them
            // all.
            kbd_bit.fill(0xFF);
            user(script);
            EXPECT_EQ(dialog(), UI_CANCELLED);
            EXPECT_EQ(kbd_bit, KeyMatrix{});
            // The count covers the whole view, so no part of the box may be left over the picture.
            EXPECT_EQ(screen().picture.count(DESK_PICTURE), VIDEO_VIEW_W * VIDEO_VIEW_H);
        }
}

TEST_F(Dialogs, MessageBoxLayout) {
    // Neither the letter nor Alt+Return may close the box, or the capture would never be taken;
    // the space does.
    user(Script().type("x").press(SDL_SCANCODE_RETURN, KMOD_ALT).capture("error").type(" "));
    session_error("Cannot open file!");
    const Screen& error = captured("error");
    EXPECT_EQ(error.find("Error!"), (Cell{31, 14}));
    EXPECT_EQ(error.find("Cannot open file!"), (Cell{31, 17}));
    // The box hides 19 x 5 cells of 8 x 14 pixels and 4 more each way: two columns beyond the 17
    // characters of the text.
    EXPECT_EQ(error.picture.count(DESK_PICTURE), VIDEO_VIEW_W * VIDEO_VIEW_H - (19 * 8 + 4) * (5 * 14 + 4));

    // Tries tabs, which advance to the next multiple of 8 (after 8 characters that is 8 spaces), a
    // line far too wide, and 40 lines where only 28 fit.
    std::string text = "abc\td\n12345678\te\n" + std::string(1000, 'w') + "\n";
    for (int line = 4; line <= 40; ++line) text += "line" + std::to_string(line) + "\n";
    user(Script().capture("about").type("\n"));
    session_aboutme(text.c_str(), "About");
    const Screen& about = captured("about");
    for (const char* line : {"abc     d", "12345678        e", "ww\x7F. ", "line28"})
        EXPECT_TRUE(about.shows(line)) << line;
    EXPECT_FALSE(about.shows("line29"));
    // The desk's icon is a 2 x 2 chequerboard enlarged to 32 x 32, so its colour fills two squares
    // of 16 x 16.
    EXPECT_EQ(about.picture.count(0xFF8800), 2 * 16 * 16);
}

TEST_F(Dialogs, ListOpensAroundItsSelection) {
    // Thirty entries fit. The list may not scroll beyond its last full page, so of 100 entries the
    // first shown is at most 70, and of 31 at most 1. Entry 60 opens with 14 entries above it.
    const struct {
        int count, selection;
        const char* first;
    } cases[] = {{100, UI_NO_SELECTION, "000"},
                 {100, 15, "000"},
                 {100, 60, "046"},
                 {100, 83, "070"},
                 {100, 99, "070"},
                 {30, 29, "000"},
                 {31, 30, "001"}};
    for (const auto& list : cases) {
        user(Script().capture("list").type("\x1B"));
        session_list(list.selection, numbered_list(list.count).c_str(), "N");
        EXPECT_EQ(captured("list").find(list.first).y, 3) << list.count << " " << list.selection;
    }
    // No script is queued: the list must return without opening, as an open dialog would fail for
    // want of input.
    EXPECT_EQ(session_list(0, "", "Empty"), UI_CANCELLED);
}

TEST_F(Dialogs, ListByKeysAndClicks) {
    // The box takes columns 36 to 42, the last two for its scroll bar, and its entries start on row 3.
    const int entry = cell_x(37), bar = cell_x(41);
    // Return with nothing selected is ignored. Down on the last entry does not wrap, and Page Up
    // then reaches 70. Row 5 is entry 2 and row 7 entry 4; a first click selects, and a second on
    // the same entry accepts it. An entry reached by key still needs its own first click, so in
    // the fifth case Return is what accepts entry 3.
    const struct {
        Script script;
        int chosen;
    } cases[] = {
        {Script().type("\n").press(SDL_SCANCODE_UP).type("\n"), 0},
        {Script().wheel(-1).press(SDL_SCANCODE_RIGHT).press(SDL_SCANCODE_DOWN).type("\n"), 59},
        {Script().press(SDL_SCANCODE_END).press(SDL_SCANCODE_DOWN).press(SDL_SCANCODE_PAGEUP).type("\n"), 70},
        {Script().click(entry, cell_y(5)).click(entry, cell_y(7)).click(entry, cell_y(7)), 4},
        {Script().click(entry, cell_y(5)).press(SDL_SCANCODE_DOWN).click(entry, cell_y(6)).type("\n"), 3},
        {Script().click(bar, cell_y(20)).click(bar, cell_y(12)).type("\n"), 29},
        {Script().click(bar, cell_y(33)).click(bar, cell_y(3)).click(entry, cell_y(0)).type("\n"), 41},
    };
    for (const auto& [script, chosen] : cases) {
        user(script);
        EXPECT_EQ(session_list(UI_NO_SELECTION, numbered_list(100).c_str(), "N"), chosen);
        // The text of the chosen entry is left in session_parmtr, here "059" for 59.
        EXPECT_EQ(std::stoi(session_parmtr.c_str()), chosen);
    }
    // A letter moves to the next entry with that initial, whatever its case, and wraps: three
    // times "b" goes to 1, 2 and 1 again.
    user(Script().type("b").capture("second").type("bb\n"));
    EXPECT_EQ(session_list(0, "a\0B\0b\0", "Initials"), 1);
    EXPECT_EQ(captured("second").highlighted, "B");
}

TEST_F(Dialogs, HoveringList) {
    // The entries are on rows 16 to 18. Tab wraps from the last to the first and Shift+Tab back
    // again, and here a single click is enough to choose.
    user(Script()
             .move(cell_x(40), cell_y(18))
             .capture("third")
             .type("\t")
             .capture("first")
             .press(SDL_SCANCODE_TAB, KMOD_SHIFT)
             .capture("back")
             .click(cell_x(40), cell_y(17)));
    EXPECT_EQ(session_ui_list(0, "One\0Two\0Three\0", "Hover", nullptr, true), 1);
    EXPECT_EQ(captured("third").highlighted, "Three");
    EXPECT_EQ(captured("first").highlighted, "One");
    EXPECT_EQ(captured("back").highlighted, "Three");
}

TEST_F(Dialogs, LineEditing) {
    // The old text starts out selected: typing replaces it and a backspace clears it, but End or a
    // click in the line keeps it. Backspace removes whole characters, so after End and "x" three
    // of them take x, c and the two bytes of é. A click on row 15 is not in the line and leaves
    // the selection. At most 73 characters fit.
    const struct {
        Script script;
        std::string result;
    } cases[] = {
        {Script(), "aéc"},
        {Script().type("xy"), "xy"},
        {Script().type("\b"), ""},
        {Script().press(SDL_SCANCODE_END).type("x\b\b\b").character("ñ"), "añ"},
        {Script().press(SDL_SCANCODE_LEFT).type("\b").press(SDL_SCANCODE_RIGHT).press(SDL_SCANCODE_DELETE),
         "ac"},
        {Script().click(cell_x(5), cell_y(17)).type("x").click(cell_x(70), cell_y(17)).type("y"), "aéxcy"},
        {Script().click(cell_x(5), cell_y(15)).type(std::string(74, 'x')), std::string(73, 'x')},
    };
    // Copied, since the Return is added to the script.
    for (auto [script, result] : cases) {
        session_parmtr.assign("aéc");
        user(script.type("\n"));
        // The result is the length in bytes: 4 for "aéc".
        EXPECT_EQ(session_ui_line("Line"), int(result.size()));
        EXPECT_EQ(session_parmtr.view(), result);
    }
    session_parmtr.assign(std::string(74, 'x'));
    // A text over the limit is refused before the dialog opens, so no script is needed.
    EXPECT_EQ(session_ui_line("Too long"), UI_CANCELLED);
}

TEST_F(Dialogs, KeyCaptureWaitsForAnAssignableKey) {
    // The steps before the capture must all leave the prompt open.
    user(Script()
             .press(SDL_SCANCODE_F5)
             .type("B")
             .press(SDL_SCANCODE_AUDIOPLAY)
             .click(cell_x(40), cell_y(16))
             .capture("prompt")
             .type("a"));
    EXPECT_EQ(session_ui_scan("UP"), SDL_SCANCODE_A);
    // Centred: (21 - 2) / 2, rounded down, is 9.
    EXPECT_EQ(captured("prompt").find("UP").x, captured("prompt").find("Press a key or ESCAPE").x + 9);

    // The character that the key went on to type is nobody's.
    user(Script().character("a").type("b\n"));
    session_ui_line("Line");
    EXPECT_EQ(session_parmtr.view(), "b");
}

} // namespace
