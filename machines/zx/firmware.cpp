// The firmware. An image is one, two or four ROMs, and its size tells which model it makes.
#include <algorithm>

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_order.h"
#include "machines/common/firmware.h"
#include "machines/common/machine.h"
#include "machines/zx/memory.h"

namespace {

// In the program's folder, by type_id.
constexpr std::array bios_system{"spectrum.rom", "spec128k.rom", "spec-p-2.rom", "spec-p-3.rom"};

// Every firmware ends with the 48K BASIC, which has OUT (0xFE),A; SCF; RET among its tape routines.
bool is_firmware(const LoadedFile& file) {
    constexpr int SIGNATURE_ADDRESS = 0x0601;
    constexpr u32 SIGNATURE = 0xD3FE37C9;
    if (file.size != BANK_SIZE && file.size != 2 * BANK_SIZE && file.size != 4 * BANK_SIZE) return false;
    return std::ssize(file.bytes) == file.size &&
           mgetmmmm(ByteView(file.bytes).last(BANK_SIZE), SIGNATURE_ADDRESS) == SIGNATURE;
}

// The +2 differs from the 128K in the maker's name in its copyright message.
u8 model_of(ByteView image) {
    constexpr int MAKER_OFFSET = 0x5540;
    if (image.size() == BANK_SIZE) return TYPE_48K;
    if (image.size() == mem_rom.size()) return TYPE_PLUS3;
    return image[MAKER_OFFSET] == 'A' ? TYPE_PLUS2 : TYPE_128K;
}

} // namespace

int bios_install(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, mem_rom.size());
    if (!file || !is_firmware(*file)) return 1;
    for (std::size_t offset = 0; offset < mem_rom.size(); offset += file->bytes.size())
        std::ranges::copy(file->bytes, mem_rom.begin() + offset);
    type_id = old_type_id = model_of(file->bytes);
    return 0;
}

int bios_reload() {
    if (type_id == old_type_id) return 0;
    return type_id < bios_system.size() ? bios_install(rom_path(bios_system[type_id]).c_str()) : 1;
}
