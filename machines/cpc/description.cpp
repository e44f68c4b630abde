// Description files (*.ini): lines of "key = value" that fill the ROM board and choose the machine.
// "lowest" and "high00" to "highFF" name ROMs beside the file; "type", "crtc", "bank" and "fddc" take a
// digit.
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "devices/disc_settings.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/text.h"
#include "framework/helpers/utf8.h"
#include "machines/common/machine.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/firmware.h"
#include "machines/cpc/memory.h"

namespace {

constexpr std::size_t LONGEST_DESCRIPTION = KB * KB;
constexpr std::string_view UPPER_ROM_KEY = "high";

// The ROMs wait here until the file is known to make a machine that can start.
struct Board {
    std::string_view folder;
    std::map<int, Bytes> roms{}; // by page
};

void load_rom(Board& board, int page, std::string_view name) {
    session_string path;
    if (!path.assign(board.folder) || !path.append(name)) return;
    const std::optional<LoadedFile> file = puff_load(path.c_str(), AMSDOS_HEADER_SIZE + BANK_SIZE);
    if (!file) return;
    board.roms[page] = file->bytes;
    mmu_xtr[page] = true;
}

// The settings take the low bits of the value's first character.
void apply(Board& board, std::string_view key, std::string_view value) {
    constexpr int TYPE_BITS = 0x03, CRTC_BITS = 0x07, BANK_BITS = 0x0F, FDDC_BIT = 0x01;
    const u8 digit = value.front();
    if (equal_ignoring_case(key, "lowest")) {
        load_rom(board, EXT_PAGE_LOWER, value);
    } else if (equal_ignoring_case(key.substr(0, UPPER_ROM_KEY.size()), UPPER_ROM_KEY)) {
        const long number = std::strtol(std::string(key.substr(UPPER_ROM_KEY.size())).c_str(), nullptr, 16);
        if (number >= 0 && number < EXT_PAGES - EXT_PAGE_UPPER)
            load_rom(board, EXT_PAGE_UPPER + int(number), value);
    } else if (equal_ignoring_case(key, "type")) {
        type_id = digit & TYPE_BITS;
        bios_load_default(); // which empties the ROM board, so this line comes first
    } else if (equal_ignoring_case(key, "crtc")) {
        crtc_type = u8(std::min(digit & CRTC_BITS, CRTC_TYPES - 1));
    } else if (equal_ignoring_case(key, "bank")) {
        ram_setcfg(digit & BANK_BITS);
    } else if (equal_ignoring_case(key, "fddc")) {
        disc_disabled = (disc_disabled & ~DISC_DISABLED_USER) | (digit & FDDC_BIT ? 0 : DISC_DISABLED_USER);
    }
}

// A line may be indented, and ends at its first control character.
void read_line(Board& board, std::string_view line) {
    line = UTF8_BOM(line);
    const auto start = std::ranges::find_if(line, [](u8 character) { return !character || character > ' '; });
    line = {start, std::find_if(start, line.end(), [](u8 character) { return character < ' '; })};

    const std::size_t equals = line.find('=');
    if (equals == line.npos) return;
    const std::size_t value = line.find_first_not_of(' ', equals + 1);
    if (value == line.npos) return;
    const std::string_view key = line.substr(0, equals);
    apply(board, key.substr(0, key.find_last_not_of(' ') + 1), line.substr(value));
}

} // namespace

int bios_load_description(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, LONGEST_DESCRIPTION);
    if (!file) return 1;
    Board board{.folder = path_folder(path)};

    bios_reload();
    const auto before = std::tuple(mmu_xtr, crtc_type, ram_depth, disc_disabled);
    mmu_xtr = {};
    for (ByteReader text(file->bytes); !text.at_end();) {
        const std::size_t length = as_text(file->bytes).substr(text.tell()).find('\n');
        read_line(board, text.text(length));
        text.skip(1);
    }

    const bool can_start = type_id == old_type_id || mmu_xtr[EXT_PAGE_LOWER];
    if (can_start) {
        // A short ROM fills only the start of its page.
        for (const auto& [page, rom] : board.roms) ByteReader(bios_ignore_amsdos(rom)).read(ext_page(page));
        old_type_id = type_id;
    } else {
        // The machine goes on as it was, as the model whose firmware it has.
        std::tie(mmu_xtr, crtc_type, ram_depth, disc_disabled) = before;
        if (old_type_id != NO_MODEL) type_id = old_type_id;
    }
    mmu_update();
    return can_start ? 0 : 1;
}
