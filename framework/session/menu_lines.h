// The lines of the menu text and of the help text that all programs share.
// A machine strings them together with its own.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "parameters.h"

// The pieces are joined with nothing between them, so a piece that should end its line must bring
// its own "\n". The result owns its letters, and the pieces need to live only until the call
// returns.
inline std::string session_join(std::initializer_list<std::string_view> texts) {
    std::string whole;
    for (const std::string_view text : texts) whole += text;
    return whole;
}

// The same at compile time, for a menu's text. One that is too long does not compile.
class MenuText {
public:
    // The length check is the language's own: in a constant expression, writing past the end of
    // the array is an error, so the compiler stops there. This holds only for objects declared
    // constexpr, since nothing here compares the size with ROOM at run time.
    constexpr MenuText(std::initializer_list<std::string_view> texts) {
        for (const std::string_view text : texts)
            for (const char letter : text) letters[size++] = letter;
    }

    // Being implicit, this lets a MenuText go wherever a string_view is expected, such as
    // session_start's menu text or the list of another MenuText. The view points into this object,
    // so the object must outlive it.
    constexpr operator std::string_view() const { return {letters.data(), size}; }

private:
    // Exactly this many letters fit, as no closing zero is stored. Each MenuText takes up the
    // whole room, however short its text is.
    static constexpr std::size_t ROOM = 8192; // letters, in all the menus together

    // The empty braces are needed: a constexpr object must have a value in each element, including
    // those behind the text.
    std::array<char, ROOM> letters{};
    // Both the length so far and the index of the next free letter.
    std::size_t size = 0;
};

// The end of the File menu.
inline constexpr std::string_view MENU_LINES_EXIT = "=\n"
                                                    "0x0080 E_xit\n";

// For the Edit menu.
inline constexpr std::string_view MENU_LINES_PAUSE = "0x8F00 Pause\tPause\n"
                                                     "0x8900 Debug\tF9\n";

// For the Settings menu.
inline constexpr std::string_view MENU_LINES_SPEED = "0x8601 1x real speed\n"
                                                     "0x8602 2x real speed\n"
                                                     "0x8603 3x real speed\n"
                                                     "0x8604 4x real speed\n"
                                                     "0x8600 Run at full throttle\tF6\n";
// The codes are written out as text, so a change to a constant in menu_codes.h has to be repeated
// here by hand. 0x0400 has 4 in bits 8 to 13 and lacks MENU_NO_CTRL, which agrees with Ctrl-F4;
// 0x0401 has the same key bits, and its low byte makes it another item.
inline constexpr std::string_view MENU_LINES_JOYSTICK = "0x0400 Virtual joystick\tCtrl-F4\n"
                                                        "0x0401 Redefine virtual joystick\n";

// The acceleration items share the key bits of MENU_BLITTER, 0x0A, with the Window menu. Only the
// low byte keeps them apart: 01 to 04 here, 00 and 10 to 15 there, so a new item needs a low byte
// that neither list uses.
inline constexpr std::string_view MENU_LINES_SOUND = "0x8400 Sound playback\tF4\n"
                                                     "0x8A01 No acceleration\n"
                                                     "0x8A02 Light acceleration\n"
                                                     "0x8A03 Middle acceleration\n"
                                                     "0x8A04 Heavy acceleration\n"
                                                     "0xC401 0% stereo\n"
                                                     "0xC402 25% stereo\n"
                                                     "0xC403 50% stereo\n"
                                                     "0xC404 100% stereo\n";
// Kept apart from the lines around it because its presence is settled for each program at compile
// time. It directly follows the stereo items, whose key bits it shares, and comes before the "="
// that opens the next piece.
inline constexpr std::string_view MENU_LINES_SURROUND =
    MACHINE_HAS_SURROUND_SWITCH ? "0xC408 Surround mode\n" : "";
// 0x4C00 is MENU_SHIFT plus 0x0C00, without MENU_NO_CTRL: key 12 with Ctrl and Shift. Without the
// shift bit, 0x0C00 is the plain Ctrl-F12. 0x8C03 has the same key number, but its low byte makes
// it a separate item without a shortcut.
inline constexpr std::string_view MENU_LINES_SOUND_OUTPUT = "=\n"
                                                            "0x8401 No filtering\n"
                                                            "0x8402 Light filtering\n"
                                                            "0x8403 Middle filtering\n"
                                                            "0x8404 Heavy filtering\n"
                                                            "=\n"
                                                            "0x4C00 Record YM file\tCtrl-Shift-F12\n"
                                                            "0x0C00 Record WAV file\tCtrl-F12\n"
                                                            "0x8C03 High wavedepth\n";

// An item is known by its code and not by its place, so the order may differ from the numbers: the
// scanline items run 01, 03, 04, 02. Renumbering them to fit the order would change what they
// choose. Key numbers above 12 stand for other keys than F1 to F12: 0x9100 holds 0x11, or 17,
// shown as "Num.+".
inline constexpr std::string_view MENU_LINES_VIDEO = "0x8901 Onscreen status\tShift-F9\n"
                                                     "0x8B01 Monochrome\n"
                                                     "0x8B02 Dark palette\n"
                                                     "0x8B03 Normal palette\n"
                                                     "0x8B04 Light palette\n"
                                                     "0x8B05 Green screen\n"
                                                     "=\n"
                                                     "0x8903 X-masking\n"
                                                     "0x8902 Y-masking\n"
                                                     "0x0B01 All scanlines\n"
                                                     "0x0B03 Simple interlace\n"
                                                     "0x0B04 Double interlace\n"
                                                     "0x0B02 Average scanlines\n"
                                                     "0x8904 X-blending\n"
                                                     "0x8905 Y-blending\n"
                                                     "0x8906 Gigascreen\n"
                                                     "0x8908 Fine X-blending\n"
                                                     "0x8909 Fine Gigascreen\n"
                                                     "=\n"
                                                     "0x9100 Raise frameskip\tNum.+\n"
                                                     "0x9200 Lower frameskip\tNum.-\n"
                                                     "0x9300 Max frameskip\tNum.*\n"
                                                     "0x9400 No frameskip\tNum./\n"
                                                     "=\n"
                                                     "0x8C00 Save screenshot\tF12\n"
                                                     "0x8C04 Output PNG format\n"
                                                     "0xCC00 Record film\tShift-F12\n"
                                                     "0x8C02 High framerate\n"
                                                     "0x8C01 High resolution\n";

// The shortcut after the tab is text of its own and need not agree with the code: full screen has
// key number 10 in 0x8A10, yet shows Alt+Return. The zoom items count up from MENU_ZOOM in steps
// of 50%, so 0x8A13, two above 0x8A11, is 200%.
inline constexpr std::string_view MENU_LINES_WINDOW = "0x8A00 Blitter acceleration*\n"
                                                      "0x8A10 Full screen\tAlt+Return\n"
                                                      "0x8A11 100% zoom\n"
                                                      "0x8A12 150% zoom\n"
                                                      "0x8A13 200% zoom\n"
                                                      "0x8A14 250% zoom\n"
                                                      "0x8A15 300% zoom\n";

// Both items have key number 1 and low byte 0; only the MENU_NO_CTRL bit tells help from the about
// box.
inline constexpr std::string_view MENU_LINES_HELP = "0x8100 Help..\tF1\n"
                                                    "0x0100 About..\tCtrl-F1\n";

// The last four menus, whole.
inline constexpr MenuText MENU_LINES_COMMON = {
    // clang-format off
    "Audio\n", MENU_LINES_SOUND, MENU_LINES_SURROUND, MENU_LINES_SOUND_OUTPUT,
    "Video\n", MENU_LINES_VIDEO,
    "Window\n", MENU_LINES_WINDOW,
    "Help\n", MENU_LINES_HELP,
    // clang-format on
};

// The help text's first lines (F1 to F4) and its last (from F9 on).
inline constexpr std::string_view HELP_LINES_FIRST = "F1\tHelp..\t\t\t^F1\tAbout..\t\n"
                                                     "F2\tSave snapshot..\t\t^F2\tSave last snapshot\n"
                                                     "F3\tOpen any file..\t\t^F3\tLoad last snapshot\n"
                                                     "F4\tToggle sound\t\t^F4\tToggle joystick\n";
// The last line has no "\n", unlike the last line of HELP_LINES_FIRST, so text added after this
// piece would run on from it. The tabs line up two columns: with a stop every 8 letters, "Debug"
// needs three tabs to reach column 32, where "Next palette" needs two. A line that starts with a
// tab continues the key above it.
inline constexpr std::string_view HELP_LINES_LAST = "F9\tDebug\t\t\t^F9\tToggle fast tape\n"
                                                    "\t(shift: view status)\t\t(shift: ..fast load)\n"
                                                    "F10\tMenu\n"
                                                    "F11\tNext palette\t\t^F11\tNext scanlines\n"
                                                    "\t(shift: previous..)\t\t(shift: ..filter)\n"
                                                    "F12\tSave screenshot\t\t^F12\tRecord wavefile\n"
                                                    "\t(shift: record film)\t\t(shift: ..YM file)\n"
                                                    "Num.+\tRaise frameskip\t\tNum.*\tMax frameskip\n"
                                                    "Num.-\tLower frameskip\t\tNum./\tNo frameskip\n"
                                                    "Pause\tPause/continue\t\t*Return\tMaximize/restore\t\n"
                                                    "*Up\tIncrease zoom\t\t*Down\tDecrease zoom\n"
                                                    "*Right\tSpeed action up\t\t*Left\tSlow action down";
