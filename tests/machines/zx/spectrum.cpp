#include "tests/machines/zx/spectrum.h"

#include <algorithm>

#include "framework/audio/audio_frame.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/pacing.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/raster.h"

namespace {

constexpr const char* FIRMWARE_NAMES[] = {"spectrum.rom", "spec128k.rom", "spec-p-2.rom", "spec-p-3.rom"};

// The matrix, five keys to a row: alone, and with SYMBOL SHIFT.
constexpr std::string_view PLAIN_KEYS = "~zxcvasdfgqwert1234509876poiuy\nlkjh ~mnb";
constexpr std::string_view SYMBOL_KEYS = "~:~?/~~~~~~~~<>!@#$%_)('&\";~~~~=+-^~~.,*";

char character_at(int column, int row) {
    constexpr u16 FONT = 0x3C00;
    const Bank basic = rom_slot(ROM_SLOTS - 1);
    for (char character = ' '; character < 0x7F; ++character) {
        bool same = true;
        for (int line = 0; line < 8; ++line)
            same &= ula_screen[row / 8 * 2048 + line * 256 + row % 8 * 32 + column] ==
                    basic[FONT + character * 8 + line];
        if (same) return character;
    }
    return '~';
}

} // namespace

Bytes spectrum_firmware(u8 model) {
    const Bytes basic = read_file("/usr/share/spectrum-roms/opense.rom");
    const Bytes stub = read_file("/usr/share/spectrum-roms/opense-stub.rom");
    Bytes image;
    const int stubs = model == TYPE_48K ? 0 : model == TYPE_PLUS3 ? 3 : 1;
    for (int slot = 0; slot < stubs; ++slot) image.insert(image.end(), stub.begin(), stub.end());
    image.insert(image.end(), basic.begin(), basic.end());
    if (model == TYPE_PLUS2) image[0x5540] = 'A';
    return image;
}

Spectrum::Spectrum() {
    session_path.assign(folder.path());
    for (const u8 model : {TYPE_48K, TYPE_128K}) folder.write(FIRMWARE_NAMES[model], spectrum_firmware(model));
    onscreen_flag = false;
    video_praecalc();
    session_palette();
    all_setup();
    all_reset();
    session_nextframe();
}

void Spectrum::power_on(u8 model) {
    folder.write(FIRMWARE_NAMES[model], spectrum_firmware(model));
    type_id = model;
    ASSERT_EQ(bios_reload(), 0);
    ASSERT_EQ(type_id, model);
    all_reset();
}

void Spectrum::boot(u8 model) {
    power_on(model);
    run_frames(100);
}

void Spectrum::run_frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        frame_run();
        frame_end();
        session_nextframe();
    }
}

int Spectrum::run_until(const std::function<bool()>& done, int limit) {
    int frames = 0;
    for (; frames < limit && !done(); ++frames) run_frames(1);
    EXPECT_TRUE(done()) << "after " << limit << " frames the screen shows:\n" << screen_text();
    return frames;
}

void Spectrum::start(ByteView code, u16 address) {
    z80_pc = address;
    z80_iff = 0;
    z80_int = Z80_INT_NONE;
    for (const u8 byte : code) z80_poke(address++, byte);
}

void Spectrum::start(std::string_view program) {
    start(read_file(program_path("zx/" + std::string(program))));
}

void Spectrum::type(std::string_view text) {
    constexpr int ROW_KEYS = 5, SYMBOL_SHIFT_ROW = 7, SYMBOL_SHIFT = 0x02;
    for (const char character : text) {
        const bool plain = PLAIN_KEYS.find(character) != PLAIN_KEYS.npos;
        const std::size_t key = (plain ? PLAIN_KEYS : SYMBOL_KEYS).find(character);
        ASSERT_NE(key, PLAIN_KEYS.npos) << character;
        kbd_bits[key / ROW_KEYS] = u8(1 << key % ROW_KEYS);
        if (!plain) kbd_bits[SYMBOL_SHIFT_ROW] |= SYMBOL_SHIFT;
        run_frames(3);
        kbd_bits = {};
        run_frames(7); // BASIC takes this long to notice that a key is up
    }
}

std::string Spectrum::screen_text() const {
    std::string text;
    for (int row = 0; row < ULA_PAPER_LINES / 8; ++row) {
        for (int column = 0; column < ULA_PAPER_COLUMNS; ++column) text += character_at(column, row);
        text.erase(text.find_last_not_of(' ') + 1);
        text += '\n';
    }
    return text;
}

Picture Spectrum::picture() const {
    const Picture frame = {VIDEO_FRAME_W, VIDEO_FRAME_H, {video_frame, video_row(VIDEO_FRAME_H)}};
    return frame.crop(VIDEO_VIEW_X, VIDEO_VIEW_Y, VIDEO_VIEW_W, VIDEO_VIEW_H);
}

Sound Spectrum::listen(int frames) {
    Sound sound;
    for (int frame = 0; frame < frames; ++frame) {
        run_frames(1);
        for (const auto [left, right] : audio_frame) {
            sound.left.push_back(left);
            sound.right.push_back(right);
        }
    }
    return sound;
}
