/*
 * Builds ROM images from the free firmware, loads them into the emulated machine and then works it
 * as a user would, by pressing keys and reading the screen. The constructor writes two images
 * before it sets the machine up; power_on() writes the chosen model's again, reloads and resets,
 * and boot() adds the frames that BASIC needs to start. Typing goes straight into the keyboard
 * matrix and needs frames to pass, while reading the screen compares its cells with the font in
 * the ROM.
 */
#include "tests/machines/zx/spectrum.h"

#include <algorithm>

#include "machines/zx/keyboard.h"
#include "machines/zx/raster.h"
#include "tests/machines/z80_code.h"
#include "tests/support/bytes.h"

namespace {

// Indexed by the model's type number, so the order has to follow those constants.
constexpr const char* FIRMWARE_NAMES[] = {"spectrum.rom", "spec128k.rom", "spec-p-2.rom", "spec-p-3.rom"};

// The matrix, five keys to a row: alone, and with SYMBOL SHIFT.
constexpr std::string_view PLAIN_KEYS = "~zxcvasdfgqwert1234509876poiuy\nlkjh ~mnb";
// "~" fills the places of keys that give no character here, which keeps each index equal to row *
// 5 + bit.
constexpr std::string_view SYMBOL_KEYS = "~:~?/~~~~~~~~<>!@#$%_)('&\";~~~~=+-^~~.,*";

char character_at(int column, int row) {
    constexpr u16 FONT = 0x3C00;
    // BASIC, and the font with it, is in the last slot, because spectrum_firmware() appends it
    // after the stubs.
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
    for (int slot = 0; slot < stubs; ++slot) append(image, stub);
    append(image, basic);
    if (model == TYPE_PLUS2) image[0x5540] = 'A';
    return image;
}

Spectrum::Spectrum() {
    for (const u8 model : {TYPE_48K, TYPE_128K})
        folder.write(FIRMWARE_NAMES[model], spectrum_firmware(model));
    set_up_machine();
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

void Spectrum::start(ByteView code, u16 address) {
    start_z80(code, address);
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
        // The quote is at index 25 of the symbols: row 5, bit 0. The full stop, at 37, shares row
        // 7 with SYMBOL SHIFT, so the shift is added with OR and the row becomes 0x06.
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
        // On a blank row the search stops at the newline before it. On a blank first row it finds
        // nothing, and npos + 1 wraps to 0, which empties the text as wanted.
        text.erase(text.find_last_not_of(' ') + 1);
        text += '\n';
    }
    return text;
}
