// The firmware: one file with the KERNAL, BASIC and the character generator, in that order.
#include <algorithm>

#include "framework/archive/puff_file.h"
#include "machines/c64/memory.h"
#include "machines/common/firmware.h"
#include "machines/common/machine.h"

namespace {

constexpr char DEFAULT_FIRMWARE[] = "c64en.rom"; // in the program's folder

bool bios_settled = false; // the last file that was read was accepted

// Both character sets have their letters twice, the second time in reverse video.
bool is_firmware(const LoadedFile& file) {
    constexpr int LETTER_A = 1 * 8, AFTER_Z = 27 * 8, REVERSED = 0x400, LOWER_CASE = 0x800;
    if (file.size != std::ssize(mem_rom) || file.bytes.size() != mem_rom.size()) return false;
    const ByteView glyphs = ByteView(file.bytes).subspan(MEM_ROM_CHARACTERS);
    for (int i = LETTER_A; i < AFTER_Z; ++i)
        if ((glyphs[i] ^ glyphs[REVERSED + i]) !=
            (glyphs[LOWER_CASE + i] ^ glyphs[LOWER_CASE + REVERSED + i]))
            return false;
    return true;
}

} // namespace

int bios_install(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, mem_rom.size());
    if (!file) return 1;
    bios_settled = is_firmware(*file);
    if (!bios_settled) return 1;
    std::ranges::copy(file->bytes, mem_rom.begin());
    return 0;
}

int bios_reload() {
    return bios_settled ? 0 : bios_install(rom_path(DEFAULT_FIRMWARE).c_str());
}
