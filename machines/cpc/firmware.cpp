// Telling the kinds of ROM image apart, and installing them.
#include "machines/cpc/firmware.h"

#include <bit>
#include <numeric>

#include "devices/dandanator/card.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/text.h"
#include "machines/common/machine.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"

namespace {

// In the program's folder, by type_id.
constexpr std::array bios_system{"cpc464.rom", "cpc664.rom", "cpc6128.rom", "cpcplus.rom"};

constexpr std::size_t CARTRIDGE_SIZE = CARTRIDGE_PAGES * BANK_SIZE;
constexpr std::size_t CLASSIC_FIRMWARE_SIZE = 2 * BANK_SIZE; // the operating system and BASIC

// No ROM begins with a capital letter, as most other formats do, or with the header block of a tape.
bool bios_wrong_dword(u32 first_bytes) {
    constexpr u32 TAPE_HEADER = 0x13000000, TAPE_FILE_TYPE = 0x03;
    const u32 first = first_bytes >> 24;
    return (first >= 'A' && first <= 'Z') || (first_bytes & ~TAPE_FILE_TYPE) == TAPE_HEADER;
}

// ---- The two forms of an image. Both readers return nothing for a file that is not theirs.

// A plain image is whole banks, perhaps with a header.
Bytes read_plain_image(const LoadedFile& file) {
    constexpr int SPECTRUM_MARK_FROM_END = 0x39FF;
    constexpr u32 SPECTRUM_MARK = 0xD3FE37C9; // OUT (0xFE),A; SCF; RET
    const ByteView bytes = file.bytes;
    if (file.size != std::ssize(bytes) || file.size < BANK_SIZE) return {};
    if (file.size % BANK_SIZE & ~AMSDOS_HEADER_SIZE) return {};
    if (bios_wrong_dword(mgetmmmm(bytes)) || mgetmmmm(bytes.last(SPECTRUM_MARK_FROM_END)) == SPECTRUM_MARK)
        return {};
    const ByteView image = bios_ignore_amsdos(bytes);
    return {image.begin(), image.end()};
}

bool accept_cpr_header(ByteReader& file) {
    return file.accept("RIFF") && i32(file.le32()) > 0 && file.accept("AMS!");
}

// A CPR is a RIFF file with a chunk for each bank, "cb00" to "cb31". Chunks out of turn do not count.
Bytes read_cpr(const char* path) {
    constexpr std::size_t LONGEST_CPR = 16 * KB * KB;
    const std::optional<LoadedFile> content = puff_load(path, LONGEST_CPR);
    if (!content) return {};
    ByteReader file(content->bytes);
    if (!accept_cpr_header(file)) return {};

    Bytes image;
    while (image.size() < CARTRIDGE_SIZE) {
        const int page = int(image.size() / BANK_SIZE);
        const u32 expected = 'c' << 24 | 'b' << 16 | ('0' + page / 10) << 8 | ('0' + page % 10);
        const u32 tag = file.be32();
        const u32 length = file.le32();
        if (!tag || !file.ok() || i32(length) < 0) break;
        constexpr u32 CHUNK_ALIGNMENT = 2; // an odd chunk is padded to a whole word
        const ByteView chunk = file.take(length + length % CHUNK_ALIGNMENT);
        if (tag == expected && length == BANK_SIZE) image.insert(image.end(), chunk.begin(), chunk.end());
    }
    return image;
}

// ---- Installing it

// A firmware begins with LD BC,0x7F89; OUT (C),C, and the version of its BASIC tells the model.
u8 model_of(ByteView image) {
    constexpr u32 FIRMWARE_START = 0x01897FED;
    constexpr int BASIC_VERSION = BANK_SIZE + 2;
    if (image.size() != CLASSIC_FIRMWARE_SIZE || mgetmmmm(image) != FIRMWARE_START) return TYPE_PLUS;
    return std::min(image[BASIC_VERSION], TYPE_PLUS);
}

// A small cartridge ignores the address lines that it has no use for, and so repeats.
void install_cartridge(Bytes image) {
    image.resize(std::bit_ceil(std::max<std::size_t>(image.size(), BANK_SIZE)), UNPROGRAMMED);
    for (std::size_t offset = 0; offset < CARTRIDGE_SIZE; offset += image.size())
        std::ranges::copy(image, mem_rom.begin() + offset);
    crtc_type = CRTC_TYPE_PLUS;
}

void install_firmware(ByteView image) {
    std::ranges::copy(image, mem_rom.begin());
    if (crtc_type == CRTC_TYPE_PLUS) crtc_type = 0;
    plus_reset();
}

int load_image(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, CARTRIDGE_SIZE);
    if (!file) return 1;
    ByteReader start(file->bytes);
    const Bytes image = accept_cpr_header(start) ? read_cpr(path) : read_plain_image(*file);
    if (image.empty()) return 1;

    mmu_xtr = {};
    type_id = old_type_id = model_of(image);
    if (plus_fitted())
        install_cartridge(image);
    else
        install_firmware(image);
    mmu_update();
    return 0;
}

// A card's menu gives it commands with LD (IY+n),A behind two more prefixes. A firmware is no card, and
// is known by the OUT (C),C; EXX; EI among its restarts.
bool is_dandanator(const LoadedFile& file) {
    constexpr std::string_view COMMAND = "\xFD\xFD\xFD\x77";
    constexpr int FIRMWARE_MARK_ADDRESS = 0x2C, LAST_COMMAND_ADDRESS = 16379;
    constexpr u32 FIRMWARE_MARK = 0xED49D9FB;
    return dandanator_size_fits(file.size) && file.bytes.size() == DANDANATOR_SLOT_SIZE &&
           !bios_wrong_dword(mgetmmmm(file.bytes)) &&
           mgetmmmm(file.bytes, FIRMWARE_MARK_ADDRESS) != FIRMWARE_MARK &&
           as_text(file.bytes).find(COMMAND) <= LAST_COMMAND_ADDRESS;
}

} // namespace

ByteView bios_ignore_amsdos(ByteView file) {
    constexpr int FILE_TYPE = 18, CHECKSUM = 67;
    constexpr u8 BINARY = 2;
    if (file.size() < AMSDOS_HEADER_SIZE || file[FILE_TYPE] != BINARY) return file;
    const int sum = std::accumulate(file.begin(), file.begin() + CHECKSUM, 0);
    return sum == mgetii(file, CHECKSUM) ? file.subspan(AMSDOS_HEADER_SIZE) : file;
}

int bios_install(const char* path) {
    return globbing("*.ini", path, true) ? bios_load_description(path) : load_image(path);
}

int bios_load_default() {
    return type_id < bios_system.size() ? load_image(rom_path(bios_system[type_id]).c_str()) : 1;
}

int bios_reload() {
    return type_id == old_type_id ? 0 : bios_load_default();
}

int amsdos_load(const char* name) {
    const Bank page = rom_page(ROM_PAGE_DISC);
    std::ranges::fill(page, 0);
    const std::optional<LoadedFile> file = puff_load(rom_path(name).c_str(), BANK_SIZE);
    if (!file || file->size != BANK_SIZE) return 1;
    std::ranges::copy(file->bytes, page.begin());
    return 0;
}

int dandanator_load(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, DANDANATOR_SLOT_SIZE);
    if (!file || !is_dandanator(*file)) return 1;
    const int result = dandanator_replace(path);
    mmu_update(); // the old card has gone, whether or not the new one came
    return result;
}
