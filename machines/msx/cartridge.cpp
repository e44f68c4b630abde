// A cartridge's files: the image, from which its place and its mapper are told, its SRAM, and patches.
#include "machines/msx/cartridge.h"

#include <algorithm>
#include <bit>
#include <new>
#include <optional>

#include "framework/archive/checksums.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "framework/helpers/write_back.h"
#include "machines/common/machine.h"
#include "machines/msx/cartridge_list.h"
#include "machines/msx/memory.h"

namespace {

using namespace std::string_view_literals;

// ---- The image

constexpr std::size_t SMALLEST_FILE = 32, LARGEST_FILE = 64 * KB * KB;
constexpr std::size_t SMALLEST_IMAGE = 64 * KB, LARGEST_PLAIN_FILE = 48 * KB;

// The header: "AB", then the addresses of the cartridge's routines and of its BASIC program.
constexpr int HEADER_INIT = 2, HEADER_STATEMENT = 4, HEADER_DEVICE = 6, HEADER_TEXT = 8;
constexpr int ROUTINES_START = 0x4004, ROUTINES_END = 0xC000; // past the header, below page 3
constexpr u8 BASIC_TEXT_START = 0x80, BASIC_TEXT_END = 0xC0;  // high bytes of page 2

struct Image {
    Bytes bytes;
    std::size_t file_size;
    u8 head;
};

bool is_header(ByteView header) {
    const auto is_routine = [](int address) { return address >= ROUTINES_START && address < ROUTINES_END; };
    ByteReader reader(header.subspan(HEADER_INIT));
    const int init = reader.le16();
    const int statement = reader.le16();
    return reader.ok() && ((!init && !statement) || is_routine(init) || is_routine(statement));
}

// The firmware looks for the header at 0x4000, so where the file has it tells where the file belongs.
std::optional<u8> find_place(ByteView file) {
    const std::pair<std::size_t, u8> places[] = {
        {0, file.size() <= LARGEST_PLAIN_FILE ? CART_AT_4000 : CART_MAPPED},
        {SLOT_PAGE_SIZE, CART_AT_0000},
        {file.size() - std::min<std::size_t>(file.size(), SLOT_PAGE_SIZE), CART_MAPPED},
    };
    for (const auto& [offset, head] : places) {
        const ByteView header = file.subspan(std::min(offset, file.size()));
        if (as_text(header).starts_with("AB")) return is_header(header) ? std::optional(head) : std::nullopt;
    }
    return {};
}

bool is_basic_program(ByteView image) {
    const auto high_byte = [image](int field) { return image[field + 1]; };
    return !high_byte(HEADER_INIT) && !high_byte(HEADER_STATEMENT) && !high_byte(HEADER_DEVICE) &&
           high_byte(HEADER_TEXT) >= BASIC_TEXT_START && high_byte(HEADER_TEXT) < BASIC_TEXT_END;
}

// A small ROM ignores the upper address lines, and so repeats itself.
void fill_up(Bytes& image) {
    const std::size_t size = image.size();
    image.resize(std::max(std::bit_ceil(size), SMALLEST_IMAGE), UNPROGRAMMED);
    const auto repeat = [&image](std::size_t part) { std::copy_n(image.begin(), part, &image[part]); };
    if (size <= SLOT_PAGE_SIZE) {
        repeat(SLOT_PAGE_SIZE);
        // BASIC runs its program at 0x8000, and must not find the header before that.
        if (is_basic_program(image)) std::fill_n(image.begin(), SLOT_PAGE_SIZE, UNPROGRAMMED);
    }
    if (size <= 2 * SLOT_PAGE_SIZE) repeat(2 * SLOT_PAGE_SIZE);
}

std::optional<Image> image_load(const char* path) try {
    std::optional<LoadedFile> file = puff_load(path, LARGEST_FILE + 1);
    if (!file) return {};
    const std::size_t size = file->bytes.size();
    if (size < SMALLEST_FILE || size > LARGEST_FILE) return {};
    const std::optional<u8> head = find_place(file->bytes);
    if (!head) return {};
    fill_up(file->bytes);
    return Image{std::move(file->bytes), size, *head};
} catch (const std::bad_alloc&) {
    return {};
}

// ---- Its mapper

// An image may name its mapper right behind its header.
constexpr int TAG_OFFSET = 0x10, TAG_SECOND_HALF = 0x14;

struct Tag {
    std::string_view text;
    u8 mapper;
    u8 variant = CART_UNMARKED;
};
constexpr Tag TAGS[] = {
    {"ROM_ASC8", CART_ASCII_8K},
    {"ROM_AS16", CART_ASCII_16K},
    {"ROM_KON4", CART_KONAMI},
    {"ROM_KON5", CART_KONAMI_SCC},
    {"ROM_NEO8", CART_MISCELLANEOUS, CART_NEO_8K},
    {"ROM_NE16", CART_MISCELLANEOUS, CART_NEO_16K},
    {"ASCII16X", CART_MISCELLANEOUS, CART_ASCII_16X},
};

void detect_mapper(std::size_t file_size) {
    cart_misc = CART_UNMARKED;
    for (const Tag& tag : TAGS) {
        if (!cart_holds(TAG_OFFSET, tag.text)) continue;
        cart_id = tag.mapper;
        cart_misc = tag.variant;
        return;
    }
    if (cart_holds(TAG_OFFSET, "ROM_")) return; // a mapper that we do not know by that name
    if (cart.size() == 128 * KB && cart_holds(0x1FA74, "ME1P")) cart_misc = CART_ME1P;
    cart_id = cart_list_find(ByteView(cart).first(file_size)).value_or(cart_id);
}

// SRAM is selected by bits of the bank number for which the ROM has no use.
void fit_sram(std::size_t file_size) {
    constexpr u32 SRAM_BIT_4 = 0x10, SRAM_BIT_7 = 0x80, SRAM_BITS_6_7 = 0xC0, SRAM_BITS_5_7 = 0xE0;
    constexpr std::size_t LARGE_FILE = 1024 * KB, MIDDLE_FILE = 512 * KB;
    sram_cart = sram_mask = 0;
    if (cart_id == CART_KONAMI_SRAM || cart_id == CART_ASCII_16K_SRAM) sram_cart = SRAM_BIT_4;
    if (cart_id != CART_ASCII_8K_SRAM) return;
    if (cart_holds(TAG_SECOND_HALF, "rdry")) {
        sram_cart = SRAM_BIT_7;
    } else if (file_size >= LARGE_FILE) {
        sram_cart = SRAM_BIT_7;
        sram_mask = SRAM_BLOCKS - 1;
    } else {
        sram_cart = file_size >= MIDDLE_FILE ? SRAM_BITS_6_7 : SRAM_BITS_5_7;
    }
}

// ---- Its SRAM

session_string sram_path; // empty when the image's name allows none

// The image's path with another extension, provided that it has one.
bool sram_makepath(std::string_view path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot != path.npos && path[dot] == '.' && sram_path.assign(path.substr(0, dot)) &&
        sram_path.append(".srm"))
        return true;
    sram_path.clear();
    return false;
}

void sram_load(const char* image_path) {
    sram.fill(UNPROGRAMMED);
    if (!sram_makepath(image_path)) return;
    if (const std::optional<LoadedFile> file = puff_load(sram_path.c_str(), sram.size()))
        std::ranges::copy(file->bytes, sram.begin());
}

// An existing file is rewritten in place, so that a full disc cannot cost the games saved before.
void sram_write_back() {
    if (!cart_inserted() || !sram_cart || !sram_dirt) return;
    FileWriter file(sram_path.c_str(), "r+b");
    if (!file.is_open()) file = FileWriter(sram_path.c_str());
    file.write(ByteView(sram).first((sram_mask + 1) * SRAM_BLOCK_SIZE));
    if (!file.close()) write_back_failed(WRITE_BACK_CARTRIDGE);
}

// ---- Patches

constexpr u32 IPS_END = 0x454F46; // "EOF" in place of an offset

// A record has its bytes, or with a size of 0 a count and the byte to repeat.
bool apply_record(ByteReader& patch, std::size_t offset, std::size_t size) {
    const bool is_run = size == 0;
    const std::size_t count = is_run ? patch.be16() : size;
    const ByteView data = patch.take(is_run ? 1 : size);
    if (!patch.ok() || offset + count > cart.size()) return false;
    const ByteSpan target = ByteSpan(cart).subspan(offset, count);
    if (is_run)
        std::ranges::fill(target, data[0]);
    else
        std::ranges::copy(data, target.begin());
    return true;
}

} // namespace

bool cart_holds(std::size_t offset, std::string_view text) {
    return offset < cart.size() && as_text(cart).substr(offset).starts_with(text);
}

// This and the next write the old cartridge's SRAM back and rebuild the memory map.
int cart_insert(const char* path) {
    std::optional<Image> image = image_load(path);
    if (!image) return 1;
    sram_write_back();

    cart = std::move(image->bytes);
    cart_mask = u32(cart.size() - 1);
    cart_head = image->head;
    detect_mapper(image->file_size);
    fit_sram(image->file_size);
    sram_load(path);
    sram_owner = sram_cart ? ccitt32(0, cart) : 0;
    sccplus_ram.fill(UNPROGRAMMED);
    sccplus_ready = cart_id == CART_KONAMI_SCC && cart_holds(TAG_SECOND_HALF, "+ dummy\0"sv);
    if (!cart_path.assign(path)) cart_path.clear();

    mmu_update();
    sram_dirt = false; // whatever the last cartridge's bank registers have just mapped
    return 0;
}

void cart_remove() {
    sram_write_back();
    cart_head = CART_MAPPED;
    sram_dirt = sccplus_ready = false;
    if (!cart_inserted()) return;
    cart = Bytes();
    cart_mask = 0;
    cart_reset();
    mmu_update();
}

int cart_hotfix(const char* path) {
    const std::optional<LoadedFile> file = cart_inserted() ? puff_load(path, LARGEST_FILE) : std::nullopt;
    if (!file) return 1;
    ByteReader patch(file->bytes);
    if (!patch.accept("PATCH")) return 1;
    for (;;) {
        const u32 offset = patch.be24();
        const u16 size = patch.be16();
        if (!patch.ok()) return offset == IPS_END ? 0 : 1;
        if (!apply_record(patch, offset, size)) return 1;
    }
}
