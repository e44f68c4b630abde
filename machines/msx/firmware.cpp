// Checking a firmware image, laying it out in the slots and taking its frame rate.
#include "machines/msx/firmware.h"

#include <utility>

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/session/pacing.h"
#include "framework/video/video_frame.h"
#include "machines/common/firmware.h"
#include "machines/common/machine.h"
#include "machines/msx/ports.h"
#include "machines/msx/raster.h"
#include "machines/msx/vdp_colours.h"

namespace {

// In the program's folder, by type_id.
constexpr std::array bios_system{"msx.rom", "msx2.rom", "msx2p.rom"};

// ---- The image: BIOS and BASIC, and up to three blocks more

constexpr std::size_t MAIN_SIZE = 2 * SLOT_PAGE_SIZE, LARGEST_SIZE = 5 * SLOT_PAGE_SIZE;
constexpr int BIOS_GENERATION = 0x2D;

constexpr int NOT_FIRMWARE = 1, UNKNOWN_FIRMWARE = 99;

// Every firmware has the address of its character set and the VDP's ports in the same place.
int check(const LoadedFile& file) {
    constexpr int SIGNATURE_OFFSET = 4;
    ByteReader header(file.bytes);
    header.skip(SIGNATURE_OFFSET);
    if (!header.accept("\xBF\x1B\x98\x98")) return NOT_FIRMWARE;
    if (file.bytes.size() < MAIN_SIZE || file.size > i64(LARGEST_SIZE)) return UNKNOWN_FIRMWARE;
    return file.bytes[BIOS_GENERATION] < TYPE_COUNT ? 0 : UNKNOWN_FIRMWARE;
}

// Three further blocks are all the SUB-ROM's. Of two, the second follows BASIC in slot 0,
// and so does a single one that lacks a SUB-ROM's mark.
void lay_out(ByteView image) {
    ByteReader blocks(image);
    const ByteSpan store(mem_rom);
    mem_rom.fill(UNPROGRAMMED);
    blocks.read(store.first(MAIN_SIZE));

    const std::size_t further = blocks.remaining();
    if (further > 2 * SLOT_PAGE_SIZE)
        blocks.read(store.subspan(ROM_SUB));
    else if (further > SLOT_PAGE_SIZE || as_text(image.subspan(MAIN_SIZE)).starts_with("CD"))
        blocks.read(store.subspan(ROM_SUB, SLOT_PAGE_SIZE));
    blocks.read(store.subspan(MAIN_SIZE));
}

// A line is as long at either rate.
void follow_frame_rate() {
    const bool sixty_hertz = session_ntsc(!bios_is_50_hz());
    LINES_PER_FRAME = sixty_hertz ? VDP_LINES_60_HZ : VDP_LINES_50_HZ;
    TICKS_PER_FRAME = LINES_PER_FRAME * VDP_LINE_TICKS;
    TICKS_PER_SECOND = TICKS_PER_FRAME * VIDEO_PLAYBACK;
}

void install(ByteView image) {
    lay_out(image);
    follow_frame_rate();
    type_id = image[BIOS_GENERATION];
    if (std::exchange(old_type_id, type_id) == type_id || type_id != TYPE_MSX2_PLUS) return;
    msx2p_flags = 0;
    video_wide_xlat();
}

} // namespace

int bios_install(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, LARGEST_SIZE);
    if (!file) return NOT_FIRMWARE;
    if (const int error = check(*file)) return error;
    install(file->bytes);
    return 0;
}

int bios_reload() {
    return type_id == old_type_id ? 0 : bios_install(rom_path(bios_system[type_id]).c_str());
}

int bios_switch(u8 generation) {
    if (generation != old_type_id) {
        const std::optional<LoadedFile> file =
            puff_load(rom_path(bios_system[generation]).c_str(), LARGEST_SIZE);
        if (!file || check(*file) || file->bytes[BIOS_GENERATION] != generation) return 1;
        install(file->bytes);
    }
    type_id = generation;
    return 0;
}
