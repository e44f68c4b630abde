// The hooks of the desk's machine: memory, video RAM and a frame of scanlines, but no devices.

#include <algorithm>

#include "cpu/z80/machine_msx.h"
#include "framework/debugger/debugger.h"
#include "framework/debugger/grafx.h"
#include "framework/debugger/hardware_panel.h"
#include "framework/framework.h"
#include "framework/session/icon.h"
#include "framework/session/menu_codes.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"
#include "tests/framework/ui/desk_machine.h"

namespace {

// A frame is 312 lines of 228 ticks, 71136 in all.
constexpr int ROM_SIZE = 16 * KB, LINE_TIME = 228, LINES = 312;

// Takes the writes to the first 16 KB. Nothing reads it back, so the ROM in desk_memory keeps its
// contents.
std::array<u8, ROM_SIZE> writes_to_rom;

} // namespace

void desk_setup() {
    mmu_update();
    z80_reset();
    std::fill_n(video_frame, VIDEO_FRAME_W * VIDEO_FRAME_H, DESK_PICTURE);
}

void desk_frame() {
    // A stop can end this loop in the middle of a frame. The position stays in video_pos_y, and
    // the next call goes on from there.
    while (!session_signal) {
        z80_main(LINE_TIME);
        session_signal |= session_signal_scanlines;
        // Moves two units a line, so it runs from 0 to 622 and returns to 0 after 312 lines.
        video_pos_y = (video_pos_y + 2) % (2 * LINES);
        if (video_pos_y > 0) continue;
        ++video_pos_z;
        session_signal |= SESSION_SIGNAL_FRAME | session_signal_frames;
    }
    // Clears the frame's bit alone; a stop has to remain visible to the caller.
    session_signal &= ~SESSION_SIGNAL_FRAME;
}

// ---- Processor

void mmu_update() {
    mmu_rom.fill({desk_memory.data(), 0});
    mmu_ram.fill({desk_memory.data(), 0});
    // Has to follow the fill above, which makes all pages writable.
    std::fill_n(mmu_ram.begin(), ROM_SIZE >> Z80_PAGE_BITS, WritePage(writes_to_rom.data(), 0));
}

void z80_sync(int time) {
    main_t += time;
}

void z80_send(u16, u8) {}
// Ports read as 0xFF, with no device to answer.
u8 z80_recv(u16) {
    return 0xFF;
}
void z80_magick() {}
u8 mmu_slowpeek(u16) {
    return 0xFF;
}
void mmu_slowpoke(u16, u8) {}

// ---- Session

const Icon session_icon32xx16 = icon_draw({{'#', 0xF80}}, {"#.", ".#"});

void session_user(int code) {
    desk_commands.push_back(session_shift ? code | MENU_SHIFT : code);
}

void session_clean() {}
void session_kbjoy() {}
void session_palette() {}
void session_configreadmore(std::string_view, std::string_view) {}
void session_configwritemore(FileWriter&) {}

// ---- Debugger

void debug_info(int page) {
    debug_printf(0, DEBUG_INFO_COLUMN, "PAGE %d", page);
    debug_hexrows(1, DEBUG_VALUE_COLUMN, std::span(desk_video_ram).first(12), 9);
}

u8 debug_pook(bool mode, u16 address) {
    // With `mode` set the address is in video RAM, of which 16 bits reach the first 64 KB.
    return mode ? desk_video_ram[address] : z80_peek(address);
}

void debug_poke_video(u16 address, u8 value) {
    desk_video_ram[address] = value;
}

int grafx_mask() {
    // Works as a mask because both sizes are powers of two: 0x1FFFF for video RAM, 0xFFFF for
    // memory.
    return debug_mode ? int(desk_video_ram.size()) - 1 : 0xFFFF;
}

u8 grafx_peek(int address) {
    // at() throws on an address outside the array, so callers have to apply grafx_mask() first.
    return debug_mode ? desk_video_ram.at(address) : desk_memory.at(address);
}

// Writes straight into the array, past the page tables, so it can change the ROM as well.
void grafx_poke(int address, u8 value) {
    (debug_mode ? desk_video_ram.at(address) : desk_memory.at(address)) = value;
}

int grafx_size(int count) {
    return count * desk_pixels_per_byte;
}

int grafx_show(Pixel* pixels, int stride, int count, int address, int mode) {
    if (desk_pixels_per_byte == 8) return grafx_show_mono(pixels, stride, count, address, mode);
    // The byte's value is the pixel, which leaves it in the blue bits. Addresses wrap: four bytes
    // from 0xFFFE in memory are 0xFFFE, 0xFFFF, 0 and 1, and the result is 2.
    for (int i = 0; i < count; ++i)
        std::fill_n(pixels + i * stride, desk_pixels_per_byte, grafx_peek((address + i) & grafx_mask()));
    return (address + count) & grafx_mask();
}

void grafx_info(Pixel* pixels, int stride, int) {
    std::array<Pixel, 32> colours;
    // Shades of red from 0 to 0xF80000.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Pixel(i * 8) << 16;
    grafx_draw_palette(pixels, stride, colours);
}
