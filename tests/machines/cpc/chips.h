// What the tests of the CPC's chips add to the machine: the ROMs of tests/programs/cpc/, which set up
// the usual screen, and the ports as a program would use them.
#pragma once

#include <functional>

#include "framework/framework.h"
#include "framework/session/pacing.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/memory.h"
#include "tests/machines/cpc/cpc.h"

inline constexpr Pixel BLACK = 0x000000, WHITE = 0xFFFFFF, GREY = 0xB4B4B4;
inline constexpr Pixel RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;

// Where the usual screen's first pixel is in the view.
inline constexpr int SCREEN_LEFT = 64, SCREEN_TOP = 76;

class Chips : public Cpc {
protected:
    static constexpr int SETTLING_FRAMES = 30; // for the ROM to set up and the monitor to lock

    void run_rom(const std::string& name) {
        ASSERT_EQ(bios_load(program_path("cpc/" + name).c_str()), 0);
        all_reset();
        run_frames(SETTLING_FRAMES);
    }

    // The usual screen, full of pen 0, under a processor that does nothing.
    void show_empty_screen(u8 model = TYPE_6128) {
        run_rom("tone.rom");
        type_id = model;
        if (model == TYPE_PLUS) crtc_type = CRTC_TYPE_PLUS;
        session_palette();
        std::fill_n(mem_ram.begin(), RAM_BLOCK_SIZE, 0);
    }

    static u8 result(int index) { return mem_ram[0x8000 + index]; }

    static void crtc_set(u8 index, u8 value) {
        z80_send(0xBC00, index);
        z80_send(0xBD00, value);
    }

    // Runs the devices alone, and returns the microseconds that it took.
    static int sync_until(const std::function<bool()>& done) {
        constexpr int LIMIT = 20 * TICKS_PER_FRAME;
        int time = 0;
        for (; time < LIMIT && !done(); ++time) {
            z80_sync(1);
            if (session_signal) session_nextframe();
        }
        EXPECT_LT(time, LIMIT);
        return time;
    }

    static int sync_to(int row, int raster, int column) {
        return sync_until(
            [=] { return crtc_count_r4 == row && crtc_count_r9 == raster && crtc_count_r0 == column; });
    }

    // One scanline of the view, counted from the usual screen's first, as runs of one colour.
    using Runs = std::vector<std::pair<int, Pixel>>;
    static Runs scanline(int line) {
        Runs runs;
        const Pixel* const row = video_view + (SCREEN_TOP + 2 * line) * VIDEO_FRAME_W;
        for (const Pixel pixel : std::span(row, VIDEO_VIEW_W)) {
            if (runs.empty() || runs.back().second != pixel) runs.emplace_back(0, pixel);
            ++runs.back().first;
        }
        return runs;
    }
};
