// What reaches the window, and that screenshots and recordings hold the same.
#include <algorithm>

#include <gmock/gmock.h>

#include "framework/session/menu_codes.h"
#include "tests/framework/machine/menu_text.h"
#include "tests/framework/machine/testbed.h"
#include "tests/support/film.h"
#include "tests/support/program.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Counted from 0 at the left. In the unscaled 768-pixel window of "testbed" a bar is 96 pixels
// wide, so the white one starts at column 96 and the grey one at 192.
constexpr int WHITE_BAR = 1, GREY_BAR = 2;

// The bars, `w` x `h` in all with their corner at (x, y), as a black window of the picture's size shows them.
Picture bars_like(const Picture& window, int x, int y, int w, int h) {
    // The pixels start as zero, which is black, so what the loops below leave out forms the
    // border.
    Picture picture{window.width, window.height, std::vector<Pixel>(window.pixels.size())};
    // Clamping to the window lets a picture larger than it be cut off on both sides. With x = -20
    // and w = 640, column 0 shows the picture's column 20, and column 60 is the first of bar 1, as
    // (60 + 20) * 8 / 640 = 1.
    for (int row = std::max(y, 0); row < std::min(y + h, window.height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, window.width); ++column)
            picture.pixels[row * window.width + column] = TESTBED_BARS[(column - x) * 8 / w];
    return picture;
}

// Runs each of its tests on both ways of drawing. The parameter true means "safevideo 0", which
// the title reports as "SDL"; false gives "sdl".
class Presentation : public testing::TestWithParam<bool> {
protected:
    Presentation() { program.configure(GetParam() ? "safevideo 0" : "safevideo 1"); }
    Program program{"testbed_small"};
};

// The view of 640 x 480 grows by halves and stays centred. A window slightly too small for a step
// still gets it, with the edges cut off: 1220 x 915 shows 1280 x 960. Half of an odd difference is
// rounded down, so (915 - 960) / 2 gives -23 and (481 - 480) / 2 gives 0.
TEST_P(Presentation, FitsTheViewInStepsOfHalfItsSize) {
    struct {
        int window_w, window_h, x, y, w, h;
    } constexpr cases[] = {
        {640, 480, 0, 0, 640, 480},      {600, 450, -20, -15, 640, 480}, {1220, 915, -30, -23, 1280, 960},
        {1360, 1020, 40, 30, 1280, 960}, {1600, 720, 320, 0, 960, 720},  {641, 481, 0, 0, 640, 480},
    };
    for (const auto& test : cases) {
        // The options turn the onscreen status off and hold the picture still; either would
        // otherwise spoil the comparison with plain bars.
        const Outcome run =
            program.run({"-Om0"}, Script().window_size(test.window_w, test.window_h).wait(3).capture("it"));
        const Picture& window = run["it"];
        EXPECT_EQ(window.width, test.window_w);
        EXPECT_EQ(window, bars_like(window, test.x, test.y, test.w, test.h)) << test.window_w;
        EXPECT_THAT(run.title(), HasSubstr(GetParam() ? "| SDL " : "| sdl "));
    }
}

TEST_P(Presentation, ShowsTheMenuAndTheDebuggerAndThenThePictureAgain) {
    Script script;
    script.wait(3).capture("before").press(SDL_SCANCODE_F10).capture("menu").press(SDL_SCANCODE_ESCAPE);
    script.press(SDL_SCANCODE_F9).capture("debugger").press(SDL_SCANCODE_F9).wait(3).capture("after");
    const Outcome run = program.run({"-Om0"}, script);
    const Picture& before = run["before"];
    EXPECT_NE(before, run["menu"]);
    EXPECT_NE(before, run["debugger"]);
    // Without this comparison, a menu left standing in the window would pass for the debugger.
    EXPECT_NE(Picture(run["menu"]), run["debugger"]);
    EXPECT_EQ(before, run["after"]);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, Presentation, testing::Bool());

// The setting asks for the renderer, but the host offers none. The title must admit the change,
// and the picture must still arrive whole.
TEST(Window, FallsBackOnSoftwareWithoutARenderer) {
    Program program("testbed");
    program.configure("safevideo 0");
    program.host.accelerated_renderer = false;
    const Outcome run = program.run({"-Om0"}, Script().wait(3).capture("it"));
    EXPECT_THAT(run.title(), HasSubstr("| sdl "));
    EXPECT_EQ(bars_like(run["it"], 0, 0, 768, 536), run["it"]);
}

// Alt with Up or Down changes the size by steps: 640 is the lower limit, one step up gives 960,
// and 1920 is the upper limit.
TEST(Window, ZoomsWithinItsLimitsButNotInFullScreen) {
    Script script;
    script.press(SDL_SCANCODE_DOWN, KMOD_ALT)
        .capture("smallest")
        .press(SDL_SCANCODE_UP, KMOD_ALT)
        .capture("150%");
    // The Up pressed in full screen must have no effect, neither at once nor later: the window
    // comes back at 960.
    script.press(SDL_SCANCODE_RETURN, KMOD_ALT).press(SDL_SCANCODE_UP, KMOD_ALT).capture("full");
    // Only the first of the two key-downs may toggle. If the repeat did so too, the program would
    // be in full screen again and "back" would be 1024 wide.
    script.down(SDL_SCANCODE_LALT)
        .down(SDL_SCANCODE_RETURN)
        .press(SDL_SCANCODE_RETURN); // held until it repeats
    script.up(SDL_SCANCODE_LALT).capture("back");
    // More presses than needed: at 320 pixels a step, three lead from 960 to 1920, and the other
    // two must change nothing.
    for (int step = 0; step < 5; ++step) script.press(SDL_SCANCODE_UP, KMOD_ALT);
    const Outcome run = Program("testbed_small").run({}, script.capture("largest"));
    EXPECT_EQ(run["smallest"].width, 640);
    EXPECT_EQ(run["150%"].width, 960);
    EXPECT_EQ(run["150%"].height, 720);
    EXPECT_EQ(run["full"].width, 1024); // the dummy driver's desktop
    EXPECT_EQ(run["back"].width, 960);
    EXPECT_EQ(run["largest"].width, 1920);
}

TEST(Window, IsPaintedAgainWhenExposedOrResizedDuringAPause) {
    Script script;
    script.wait(3)
        .press(SDL_SCANCODE_PAUSE)
        .capture("paused")
        .window_event(SDL_WINDOWEVENT_EXPOSED)
        .capture("exposed")
        .window_event(SDL_WINDOWEVENT_SIZE_CHANGED)
        .capture("resized");
    const Outcome run = Program("testbed").run({}, script);
    EXPECT_EQ(run["exposed"].presented, run["paused"].presented + 1);
    // Counted from the pause as well, so each event brings exactly one new presentation.
    EXPECT_EQ(run["resized"].presented, run["paused"].presented + 2);
}

TEST(Filters, ReachTheWindow) {
    // The four pixels of a pair of rows and columns inside a bar.
    const auto block = [](const char* settings, int bar) {
        Program program("testbed");
        program.configure(settings);
        // Column and row are both even, so the crop starts on a pair. The pixels come row by row:
        // the upper two, then the lower two.
        return program.run({}, Script().wait(4).capture("it"))["it"].crop(bar * 96 + 40, 100, 2, 2).pixels;
    };
    // Here the lower row is darkened; in the next case it is the right column that turns black.
    EXPECT_THAT(block("softvideo 1", WHITE_BAR), ElementsAre(0xFFFFFF, 0xFFFFFF, 0xBABABA, 0xBABABA));
    EXPECT_THAT(block("softvideo 2", GREY_BAR), ElementsAre(0xAFAFAF, 0, 0xAFAFAF, 0));
    EXPECT_THAT(block("palette 4", WHITE_BAR), testing::Each(0x7FFB7F));
}

TEST(Screenshots, HoldTheWindowsPixels) {
    Program program("testbed");
    Script script;
    // The pause keeps the picture the same for both screenshots and the capture, though the menu
    // is opened in between.
    script.wait(20).press(SDL_SCANCODE_PAUSE).press(SDL_SCANCODE_F12).choose(testbed_menu(), MENU_PNG_FORMAT);
    const Outcome run = program.run({}, script.press(SDL_SCANCODE_F12).capture("window"));
    EXPECT_EQ(read_bmp(program.folder.path("00000001.bmp")), run["window"]);
    // Needs pngcheck and ImageMagick's convert on the host. The conversion gives read_bmp a format
    // it can read, and only runs if pngcheck accepts the file.
    program.folder.run("pngcheck *.png && convert *.png -type TrueColor BMP3:from_png.bmp");
    EXPECT_EQ(read_bmp(program.folder.path("from_png.bmp")), run["window"]);
}

TEST(Film, GivesBackTheWindowsPicturesAndTheSoundOfTheWav) {
    constexpr int FRAMES = 6;
    Program program("testbed");
    program.configure("film 0\nsoftaudio 6\n");
    Script script;
    // Both recordings are started during the pause, so they begin at the same moment and hold
    // nothing from before the first captured frame.
    script.wait(5)
        .press(SDL_SCANCODE_PAUSE)
        .press(SDL_SCANCODE_F12, KMOD_CTRL)
        .press(SDL_SCANCODE_F12, KMOD_SHIFT);
    script.down(SDL_SCANCODE_PAUSE);
    for (int frame = 0; frame < FRAMES; ++frame) script.wait(1).capture(std::to_string(frame));
    const Outcome run = program.run({}, script);

    const Film film = read_film(program.folder.path("00000001.xrf"));
    // Asserted, because the loop below indexes the pictures by frame.
    ASSERT_EQ(film.pictures.size(), std::size_t(FRAMES));
    for (int frame = 0; frame < FRAMES; ++frame)
        EXPECT_EQ((Picture{film.width, film.height, film.pictures[frame]}), run[std::to_string(frame)])
            << frame;
    // Makes sure that the picture moved; a film of one repeated picture could otherwise match a
    // window that stood still.
    EXPECT_NE(film.pictures.front(), film.pictures.back());

    const Sound wave = read_wav(program.folder.path("00000001.wav"));
    EXPECT_NEAR(sound_pitch(wave.right), 630, 1);
    EXPECT_EQ(sound_from_bytes(film.sound), wave);
}

TEST(Film, EndsWhenTheFrameRateChanges) {
    Program program("testbed_small");
    Script script;
    script.wait(2).press(SDL_SCANCODE_F12, KMOD_SHIFT).wait(8).choose(testbed_menu(), TESTBED_SIXTY_HERTZ);
    program.run({}, script.wait(20));
    const Film film = read_film(program.folder.path("00000001.xrf"));
    EXPECT_EQ(film.rate, 25);
    // At 25 pictures a second, each covers two frames at 50 Hz. The 20 frames after the change
    // would have added about ten more pictures.
    EXPECT_EQ(film.pictures.size(), 5u);
}

} // namespace
