// The commands of the Spectrum's Dandanator, and how its images are recognised.
#include "devices/dandanator/protocol.h"

#include <algorithm>
#include <utility>

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"

namespace {

constexpr u8 COMMAND_FIRST_SLOT = 1, COMMAND_NO_SLOT = 33; // and the other slots between them
constexpr u8 COMMAND_OFF_AND_LOCK = 34;
constexpr u8 COMMAND_RESTART = 36;
constexpr u8 COMMAND_SWITCH = 40;
constexpr u8 COMMAND_LOCK = 46;
constexpr u8 COMMAND_FLASH = 48;

constexpr u8 SWITCH_RESTARTS = 0x03; // in the second value
constexpr u8 LOCK_ON = 1, LOCK_OFF = 16, LOCK_UNTIL_RESET = 31;
constexpr u8 FLASH_ARM = 16, FLASH_SECTOR = 32;

constexpr int SECTOR_SIZE = 4 * KB, SECTORS = DANDANATOR_SIZE / SECTOR_SIZE;
constexpr int BASE_AWAITED = -1, BASE_USED = 1;

// A card has no signature, so it is told from other files of its size by what it is not.
bool is_card(ByteView bytes) {
    constexpr std::size_t FIRMWARE_MARK_FROM_END = 14847;
    constexpr u32 FIRMWARE_MARK = 0xD3FE37C9; // OUT (254),A; SCF; RET in the 48K ROM's tape routines
    ByteReader mark(bytes.last(FIRMWARE_MARK_FROM_END));
    if (mark.be32() == FIRMWARE_MARK) return false;

    constexpr u32 CPC_FIRMWARE = 0x01897FED, TAPE_HEADER = 0x13000000, TAPE_FILE_TYPES = 3;
    const u32 start = ByteReader(bytes).be32();
    const bool signed_file = bytes[0] >= 'A' && bytes[0] <= 'Z';
    if (signed_file || start == CPC_FIRMWARE || (start & ~TAPE_FILE_TYPES) == TAPE_HEADER) return false;

    // Nor is it a TR-DOS disc small enough to pass for a card (40 tracks, or 80 on one side), whose empty
    // catalogue begins with zeros: the disc's system sector bears the identity byte and one of the disc
    // types.
    constexpr std::size_t TRDOS_DISC_TYPE = 0x8E3, TRDOS_IDENTITY_AT = 0x8E7;
    constexpr u8 TRDOS_IDENTITY = 0x10, TRDOS_TYPE_FIRST = 0x16, TRDOS_TYPE_LAST = 0x19;
    const u8 disc_type = bytes[TRDOS_DISC_TYPE];
    if (bytes[TRDOS_IDENTITY_AT] == TRDOS_IDENTITY && disc_type >= TRDOS_TYPE_FIRST &&
        disc_type <= TRDOS_TYPE_LAST)
        return false;

    // Nor is it text: its first bytes are code.
    constexpr std::size_t TEXT_PROBED = 8;
    constexpr u8 TEXT_FIRST = 0x20, TEXT_LAST = 0x7F;
    return !std::ranges::all_of(bytes.first(TEXT_PROBED),
                                [](u8 byte) { return byte >= TEXT_FIRST && byte <= TEXT_LAST; });
}

void change_locks(u8 request) {
    u8& locks = dandanator_cfg[DANDANATOR_LOCKS];
    if (request == LOCK_ON) locks |= DANDANATOR_LOCKED;
    if (request == LOCK_OFF) locks &= ~DANDANATOR_LOCKED;
    if (request == LOCK_UNTIL_RESET) locks |= DANDANATOR_LOCKED_UNTIL_RESET;
}

void run_unlocked(u8 command, u8 data1, u8 data2) {
    switch (command) {
    case COMMAND_OFF_AND_LOCK:
        dandanator_cfg[DANDANATOR_SLOT] = DANDANATOR_SLOT_NONE;
        dandanator_cfg[DANDANATOR_LOCKS] = DANDANATOR_LOCKED;
        break;
    case COMMAND_RESTART: dandanator_restart(); break;
    case COMMAND_SWITCH:
        if (data2 & SWITCH_RESTARTS) {
            dandanator_cfg[DANDANATOR_SLOT] = u8(data1 - 1);
            dandanator_restart();
        } else {
            dandanator_cfg[DANDANATOR_CONFIG] = data1;
        }
        dandanator_cfg[DANDANATOR_LOCKS] = data2 & (DANDANATOR_LOCKED | DANDANATOR_LOCKED_UNTIL_RESET);
        break;
    case COMMAND_FLASH:
        if (data1 == FLASH_ARM) dandanator_base = BASE_AWAITED;
        if (data1 == FLASH_SECTOR) dandanator_cfg[DANDANATOR_SECTOR] = data2 % SECTORS;
        break;
    default:
        if (command >= COMMAND_FIRST_SLOT && command <= COMMAND_NO_SLOT)
            dandanator_cfg[DANDANATOR_SLOT] = command - COMMAND_FIRST_SLOT;
    }
    mmu_update();
}

} // namespace

int dandanator_load(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, DANDANATOR_SIZE);
    if (!file || !dandanator_size_fits(file->size) || std::ssize(file->bytes) != file->size) return 1;
    return is_card(file->bytes) ? dandanator_replace(path) : 1;
}

void dandanator_update() {
    const u8 command = std::exchange(dandanator_cfg[DANDANATOR_COMMAND], 0);
    const u8 data1 = std::exchange(dandanator_cfg[DANDANATOR_DATA1], 0);
    const u8 data2 = std::exchange(dandanator_cfg[DANDANATOR_DATA2], 0);
    dandanator_temp = 0;
    if (!mem_dandanator) return;
    if (command == COMMAND_LOCK) {
        if (data1 == data2) change_locks(data1);
    } else if (!dandanator_cfg[DANDANATOR_LOCKS]) {
        run_unlocked(command, data1, data2);
    }
}

void dandanator_reset() {
    dandanator_cfg = {};
    dandanator_trap = 0;
    dandanator_update();
}

void dandanator_eeprom(std::span<const u8, DANDANATOR_SLOT_SIZE> rom_stores) {
    // A snapshot may have left any number here.
    const int sector = std::exchange(dandanator_cfg[DANDANATOR_SECTOR], 0) % SECTORS;
    const bool whole_block =
        dandanator_base >= 0 && dandanator_base < DANDANATOR_SLOT_SIZE && dandanator_base % SECTOR_SIZE == 0;
    if (!sector || !dandanator_canwrite || !mem_dandanator || !whole_block) return;
    std::ranges::copy(rom_stores.subspan(dandanator_base, SECTOR_SIZE),
                      mem_dandanator + sector * SECTOR_SIZE);
    dandanator_base = BASE_USED;
    dandanator_dirty = true;
}
