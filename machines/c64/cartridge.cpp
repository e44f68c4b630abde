// Reading a CRT file, and each kind's way of switching banks.
#include "machines/c64/cartridge.h"

#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "machines/c64/kernal.h"
#include "machines/common/machine.h"

namespace {

using namespace std::string_view_literals;

constexpr i8 TYPE_OCEAN = 5, TYPE_GAME_SYSTEM = 15, TYPE_DINAMIC = 17, TYPE_MAGIC_DESK = 19;

constexpr u16 BANK_REGISTER = 0xDE00, EASYFLASH_CONTROL = 0xDE02;
constexpr u8 MAGIC_DESK_HIDE = 0x80;
constexpr int DINAMIC_BANKS = 16;

// ---- The CRT file: a header, and a packet for each chip. Its numbers are big-endian.

constexpr std::size_t LONGEST_FILE = 32 * KB * KB;
constexpr std::string_view SIGNATURE = "C64 CARTRIDGE   \0"sv; // and the top byte of the header's length
constexpr int HEADER_LENGTH = 0x10, HEADER_VERSION = 0x14, HEADER_TYPE = 0x17;
constexpr int HEADER_EXROM = 0x18, HEADER_GAME = 0x19;
using Header = std::array<u8, 32>;
constexpr int BASIC_LINK = 2; // after the load address
constexpr int CHIP_TYPE_BYTES = 2;
constexpr int TYPE_MASK = 0x7F;

// It loads at $0801, and its first line links to another.
bool is_basic_program(const Header& header) {
    return mgetii(header) == BASIC_PROGRAM && mgetii(header, BASIC_LINK) != 0;
}

// A chip of 16 KB at $8000 fills both halves of its bank.
bool load_chip(ByteReader& file) {
    constexpr u32 PACKET_HEADER = 16;
    if (!file.accept("CHIP")) return false;
    const u32 packet_length = file.be32();
    file.skip(CHIP_TYPE_BYTES); // ROM, RAM or flash
    const int bank = file.be16() % CART_BANKS;
    const int half = file.be16() & CART_ROMH;
    const u32 size = file.be16();
    if (size == 0 || size > CART_BANK_SIZE || packet_length != PACKET_HEADER + size) return false;
    ByteReader(file.take(size)).read(ByteSpan(cart).subspan(bank * CART_BANK_SIZE + half));
    return true;
}

// The header gives the levels of the two lines, which are asserted when low.
u8 boot_mode(const Header& header) {
    if (cart_type == CART_TYPE_EASYFLASH) return CART_MODE_ULTIMAX;
    return (header[HEADER_GAME] & 1 ? 0 : CART_MODE_ULTIMAX) | (header[HEADER_EXROM] & 1 ? 0 : CART_MODE_8K);
}

void select_bank(int bank) {
    cart_bank = u8(bank % CART_BANKS);
    mmu_rebuild();
}

} // namespace

int cart_insert(const char* path) {
    const std::optional<LoadedFile> loaded = puff_load(path, LONGEST_FILE);
    if (!loaded) return 1;
    ByteReader file(loaded->bytes);
    Header header{};
    file.read(header);

    if (as_text(header).starts_with(SIGNATURE)) {
        if (header[HEADER_VERSION] != 1) return 1;
        cart.assign(CART_BANKS * CART_BANK_SIZE, UNPROGRAMMED);
        cart_type = i8(header[HEADER_TYPE] & TYPE_MASK);
        cart_boot = boot_mode(header);
        file.seek(mgetmmmm(header, HEADER_LENGTH));
        while (load_chip(file)) continue;
    } else if (is_basic_program(header)) {
        cart_remove();
    } else {
        return 1;
    }
    cart_path.assign(path);
    return 0;
}

void cart_remove() {
    cart = Bytes();
    cart_type = CART_TYPE_NONE;
    cart_mode = cart_boot = CART_MODE_HIDDEN;
    select_bank(0);
}

void cart_recv(u16 address) {
    if (cart_type == TYPE_DINAMIC && address < MEM_IO2_START) select_bank(address % DINAMIC_BANKS);
}

void cart_send(u16 address, u8 value) {
    switch (cart_type) {
    case TYPE_OCEAN:
        if (address == BANK_REGISTER) select_bank(value);
        break;
    case TYPE_GAME_SYSTEM:
        if (address < MEM_IO2_START) select_bank(address);
        break;
    case TYPE_MAGIC_DESK:
        if (address != BANK_REGISTER) break;
        if (value & MAGIC_DESK_HIDE) cart_mode = CART_MODE_HIDDEN; // until the next reset
        select_bank(value & MAGIC_DESK_HIDE ? 0 : value);
        break;
    case CART_TYPE_EASYFLASH:
        if (address == BANK_REGISTER) select_bank(value);
        if (address == EASYFLASH_CONTROL) {
            cart_mode = value & CART_MODE_16K;
            mmu_rebuild();
        }
        break;
    default: break;
    }
}
