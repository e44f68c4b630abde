// The test machine's picture, sound and input, and what the debugger shows of them.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "framework/audio/audio_frame.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "framework/session/input.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"
#include "tests/framework/machine/testbed.h"

namespace {

// Rounded down, so bars that did not divide the view evenly would leave its last columns
// unpainted.
constexpr int BAR_WIDTH = VIDEO_VIEW_W / TESTBED_BARS.size();

// The joystick is row 1 of the matrix.
constexpr std::array<u8, 8> kbd_joy = {8, 9, 10, 11, 12, 13, 14, 15};

// Stays black until session_palette() has converted the bar colours.
std::array<Pixel, TESTBED_BARS.size()> colours;
// Goes on counting from one frame to the next, so the waves keep their phase.
u32 samples_made = 0;

void paint_scanline() {
    Pixel* line = video_row(video_pos_y) + VIDEO_VIEW_X;
    for (std::size_t bar = 0; bar < colours.size(); ++bar)
        std::fill_n(line + bar * BAR_WIDTH, BAR_WIDTH, colours[bar]);
    // A strip over the top of the bars grows by two pixels a frame and starts again at the view's
    // width: in a view of 768 pixels frame 383 gives 766 and frame 384 gives 0.
    if (!testbed_still && video_pos_y < VIDEO_VIEW_Y + TESTBED_STRIP_ROWS)
        std::fill_n(line, 2 * video_pos_z % VIDEO_VIEW_W, colours[1]);
}

// With a period of 100, samples 0 to 49 are high and 50 to 99 low. The period must not be 0.
i16 square_wave(u32 period) {
    return samples_made % period < period / 2 ? TESTBED_AMPLITUDE : -TESTBED_AMPLITUDE;
}

} // namespace

void testbed_scanline() {
    // The row has to be painted before video_nextscanline() moves video_pos_y on. After the last
    // row the gun's reading is printed, at most once a frame, and a new frame begins.
    if (video_scanline_shown()) {
        paint_scanline();
        video_drawscanline();
    }
    video_nextscanline(0);
    if (video_pos_y < VIDEO_FRAME_H) return;
    if (session_maus_z) std::printf("gun %d %d %06X\n", session_maus_x, session_maus_y, video_litegun);
    video_newscanlines(0, 0);
}

void testbed_sound() {
    // Fills what is left of the frame's sound and does nothing if it is full already. Both
    // channels use the same sample number.
    for (; audio_pos_z < AUDIO_LENGTH_Z; ++audio_pos_z, ++samples_made)
        *audio_target++ = {square_wave(TESTBED_PERIOD_LEFT), square_wave(TESTBED_PERIOD_RIGHT)};
}

void session_palette() {
    video_xlat_all(colours.data(), TESTBED_BARS.data(), colours.size());
}

void session_kbjoy() {
    static KeyMatrix previous;
    const KeyMatrix matrix = session_kbdmatrix(kbd_joy);
    // Stores the new matrix and compares it with the old one in a single step, so a held key
    // prints one line. The static matrix starts empty, so nothing is printed before the first key.
    if (std::exchange(previous, matrix) != matrix) std::printf("keys %02X %02X\n", matrix[0], matrix[1]);
}

void debug_info(int page) {
    debug_printf(0, DEBUG_INFO_COLUMN, "PAGE %d:", page);
    debug_hexrows(1, DEBUG_VALUE_COLUMN, kbd_bit);
}

u8 debug_pook(bool mode, u16 address) {
    return mode ? testbed_video_ram[address] : testbed_memory[address];
}

void debug_poke_video(u16 address, u8 value) {
    testbed_video_ram[address] = value;
}

// Addresses wrap at 64K, as the u16 casts in grafx_peek() and grafx_poke() also make them.
int grafx_mask() {
    return 0xFFFF;
}

u8 grafx_peek(int address) {
    return testbed_memory[u16(address)];
}

void grafx_poke(int address, u8 value) {
    testbed_memory[u16(address)] = value;
}

// Eight pixels a byte, in keeping with the one-bit pixels of grafx_show_mono().
int grafx_size(int count) {
    return 8 * count;
}

int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    return grafx_show_mono(pixels, stride, count, address, mode);
}

void grafx_info(Pixel* pixels, int stride, int) {
    grafx_draw_palette(pixels, stride, colours);
}
