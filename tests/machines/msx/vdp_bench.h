// The VDP without a processor: the tests write to its ports, let time pass and look at the frame.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "cpu/z80/z80_machine.h"
#include "framework/framework.h"
#include "framework/state.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"
#include "framework/video/video_table.h"
#include "machines/msx/firmware.h"
#include "machines/msx/model.h"
#include "machines/msx/raster.h"
#include "machines/msx/vdp_colours.h"
#include "machines/msx/vdp_commands.h"
#include "machines/msx/vdp_sprites.h"

struct Setting {
    int number, value;
};
using Settings = std::vector<Setting>;

// R#0 of each graphic mode.
inline constexpr int G1 = 0x00, G2 = 0x02, G3 = 0x04, G4 = 0x06, G5 = 0x08, G6 = 0x0A, G7 = 0x0E;

// The frame's pixel of dot 0, and its row of line 0 of a 192-line display.
inline constexpr int LEFT = 108, TOP = 128;

constexpr Pixel rgb(int red, int green, int blue) {
    constexpr std::array<Pixel, 8> LEVELS = {0, 40, 83, 116, 156, 187, 225, 255};
    return LEVELS[red] << 16 | LEVELS[green] << 8 | LEVELS[blue];
}

class VdpBench : public testing::Test {
protected:
    void SetUp() override {
        video_praecalc();
        video_table_reset();
        power_on(TYPE_MSX2_PLUS);
    }

    // Leaves the beam at the start of a frame, and sixteen different colours in the palette.
    static void power_on(u8 type, int hertz = 50) {
        const bool other_colours = type != type_id || !video_clut.back();
        type_id = type;
        mem_rom[BIOS_REGION] = hertz == 50 ? 0x91 : 0x11;
        LINES_PER_FRAME = hertz == 50 ? 313 : 262;
        if (other_colours) session_palette();
        vdp_reset();
        z80_irq = 0;
        for (int colour = 0; colour < 16; ++colour)
            send(VDP_PORT_PALETTE, {(colour & 7) << 4 | 5, colour >> 3});
        finish_frame();
    }

    static void out(u8 port, int value) { z80_send(port, u8(value)); }
    static u8 in(u8 port) { return z80_recv(port); }

    static void pass(int ticks) { z80_sync(ticks); }

    static void send(u8 port, const std::vector<int>& values) {
        for (const int value : values) out(port, value);
    }

    static void set(const Settings& settings) {
        for (const auto [number, value] : settings) send(VDP_PORT_CONTROL, {value, 0x80 | number});
    }

    static u8 status(int number) {
        if (type_id != TYPE_MSX) set({{15, number}});
        return in(VDP_PORT_CONTROL);
    }

    static void point_at(int address, bool writing) {
        if (type_id != TYPE_MSX) set({{14, address >> 14}});
        send(VDP_PORT_CONTROL, {address & 0xFF, (address >> 8 & 0x3F) | writing << 6});
    }

    static void poke(int address, const std::vector<int>& values) {
        point_at(address, true);
        send(VDP_PORT_DATA, values);
    }

    static std::vector<int> peek(int address, int count) {
        point_at(address, false);
        std::vector<int> values;
        while (count--) values.push_back(in(VDP_PORT_DATA));
        return values;
    }

    // Runs to the end of the frame in slices of at most `slice` T-states.
    static void finish_frame(int slice = VDP_LINE_TICKS) {
        session_signal = 0;
        while (!session_signal) pass(std::clamp((VDP_LINE_HALF_DOTS - video_pos_x) / 3, 1, slice));
        frame_pos_y = video_pos_y;
    }

    // The first frame is placed by the settings of the one before it.
    static void show() {
        finish_frame();
        finish_frame();
    }

    static void run_to_line(int raster) {
        while (vdp_raster != raster) pass(1);
    }

    static Pixel pixel(int x, int line) { return video_row(TOP + 2 * line)[x]; }

    // Pixels as the hexadecimal digits of their colours in the palette; '?' is any other colour.
    static std::string pixels(int x, int line, std::size_t count, int stride = 1) {
        std::string digits(count, '?');
        for (std::size_t i = 0; i < count; ++i)
            for (int colour = 0; colour < 16; ++colour) {
                const Pixel shade =
                    type_id == TYPE_MSX ? video_table_const[colour] : rgb(colour & 7, colour >> 3, 5);
                if (pixel(x + int(i) * stride, line) == shade) digits[i] = "0123456789ABCDEF"[colour];
            }
        return digits;
    }

    static std::string dots(int dot, int line, std::size_t count) {
        return pixels(LEFT + 2 * dot, line, count, 2);
    }
};
