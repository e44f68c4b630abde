/*
 * Runs machine code on an emulated C64 and reads back its memory and picture. The constructor
 * leaves the processor in an endless jump, so frames can pass before a test calls start with code
 * of its own. peek and poke go through the memory mapping in force at that moment.
 */
#include "tests/machines/c64/commodore.h"

#include <algorithm>

#include "machines/c64/vicii.h"

Commodore::Commodore() {
    set_up_machine();
    start(Bytes{0x4C, ORIGIN & 0xFF, ORIGIN >> 8}); // JMP to itself
}

void Commodore::start(ByteView code) {
    std::ranges::copy(code, &mem_ram[ORIGIN]);
    poke(1, MMU_PORT_MOTOR | MMU_PORT_CHAREN | MMU_PORT_LORAM);
    m6510_pc = ORIGIN;
    m6510_p |= M65XX_I;
}

void Commodore::start(std::string_view program) {
    start(read_file(program_path("c64/" + std::string(program) + ".bin")));
}

u8 Commodore::peek(u16 address) {
    return m6510_load(address, mmu_bit[address >> 8]);
}

void Commodore::poke(u16 address, u8 value) {
    m6510_store(address, mmu_bit[address >> 8], value);
}

std::string Commodore::pixels(int x, int line, int count) {
    constexpr int LEFTMOST_X = -8;
    const Pixel* pixel = video_row(2 * line - 2) + VIDEO_VIEW_X + 2 * (x - LEFTMOST_X);
    std::string digits;
    for (; count > 0; --count, pixel += 2) {
        const auto colour = std::ranges::find(video_xlat, pixel[0]) - video_xlat.begin();
        // Each C64 pixel is two wide in the video row. A pair that differs gives a question mark.
        digits += pixel[0] == pixel[1] ? "0123456789ABCDEF?"[colour] : '?';
    }
    return digits;
}
