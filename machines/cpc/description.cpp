// Description files (*.ini): lines of "key = value" that fill the ROM board and choose the machine.
// "lowest" and "high00" to "highFF" name ROMs beside the file; "type", "crtc", "bank" and "fddc" take a digit.
#include <cstdlib>
#include <string>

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

// A short ROM fills only the start of its page.
void load_rom(int page, std::string_view folder, std::string_view name) {
    session_string path;
    if (!path.assign(folder) || !path.append(name)) return;
    const std::optional<LoadedFile> file = puff_load(path.c_str(), AMSDOS_HEADER_SIZE + BANK_SIZE);
    if (!file) return;
    ByteReader(bios_ignore_amsdos(file->bytes)).read(ext_page(page));
    mmu_xtr[page] = true;
}

// The settings take the low bits of the value's first character.
void apply(std::string_view key, std::string_view value, std::string_view folder) {
    const u8 digit = value.front();
    if (equal_ignoring_case(key, "lowest")) {
        load_rom(EXT_PAGE_LOWER, folder, value);
    } else if (equal_ignoring_case(key.substr(0, UPPER_ROM_KEY.size()), UPPER_ROM_KEY)) {
        const long number = std::strtol(std::string(key.substr(UPPER_ROM_KEY.size())).c_str(), nullptr, 16);
        if (number >= 0 && number < EXT_PAGES - EXT_PAGE_UPPER)
            load_rom(EXT_PAGE_UPPER + int(number), folder, value);
    } else if (equal_ignoring_case(key, "type")) {
        type_id = digit & 3;
        bios_load_default(); // which empties the ROM board, so this line comes first
    } else if (equal_ignoring_case(key, "crtc")) {
        crtc_type = u8(std::min(digit & 7, CRTC_TYPES - 1));
    } else if (equal_ignoring_case(key, "bank")) {
        ram_setcfg(digit & 15);
    } else if (equal_ignoring_case(key, "fddc")) {
        disc_disabled = (disc_disabled & ~DISC_DISABLED_USER) | (digit & 1 ? 0 : DISC_DISABLED_USER);
    }
}

// A line may be indented, and ends at its first control character.
void read_line(std::string_view line, std::string_view folder) {
    line = UTF8_BOM(line);
    const auto start = std::ranges::find_if(line, [](u8 character) { return !character || character > ' '; });
    line = {start, std::find_if(start, line.end(), [](u8 character) { return character < ' '; })};

    const std::size_t equals = line.find('=');
    if (equals == line.npos) return;
    const std::size_t value = line.find_first_not_of(' ', equals + 1);
    if (value == line.npos) return;
    const std::string_view key = line.substr(0, equals);
    apply(key.substr(0, key.find_last_not_of(' ') + 1), line.substr(value), folder);
}

} // namespace

int bios_load_description(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, LONGEST_DESCRIPTION);
    if (!file) return 1;
    const std::string_view folder(path, std::string_view(path).rfind('/') + 1);

    bios_reload();
    mmu_xtr = {};
    for (ByteReader text(file->bytes); !text.at_end();) {
        const std::size_t length = as_text(file->bytes).substr(text.tell()).find('\n');
        read_line(text.text(length), folder);
        text.skip(1);
    }

    // Without anything to start from, the machine stays the model whose firmware it has.
    const bool can_start = type_id == old_type_id || mmu_xtr[EXT_PAGE_LOWER];
    if (can_start)
        old_type_id = type_id;
    else if (old_type_id != NO_MODEL)
        type_id = old_type_id;
    mmu_update();
    return can_start ? 0 : 1;
}
