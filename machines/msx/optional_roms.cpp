// The files of the optional ROMs, and what stands there without them.
#include "machines/msx/optional_roms.h"

#include <algorithm>

#include "machines/common/firmware.h"
#include "machines/common/machine.h"
#include "machines/msx/opll.h"

namespace {

using namespace std::string_view_literals;

// A cartridge's header whose INIT leads to a RET at 0x4010, and the name by which MSX-MUSIC is found.
constexpr std::string_view MUSIC_HEADER = "AB\x10\x40\0\0\0\0\0\0\0\0\0\0\0\0\xC9/DUMMY/APRLOPLL"sv;
constexpr u8 RET = 0xC9;

} // namespace

void ioctl_setup() {
    opll_setup();

    kanji_rom.fill(UNPROGRAMMED);
    if (rom_load("msxjis2.rom", kanji_rom) == RomFile::MISSING) rom_load("msxjis1.rom", kanji_rom);

    disc_rom.fill(UNPROGRAMMED);
    rom_load("msxdisk.rom", ByteSpan(disc_rom).first(16 * KB));

    if (rom_load("msxmusic.rom", opll_rom) != RomFile::MISSING) return;
    opll_rom.fill(RET);
    std::ranges::copy(MUSIC_HEADER, opll_rom.begin());
}
