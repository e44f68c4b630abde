// Snapshots: a header with the chips, the colour RAM, the RAM, and then a chunk for each thing plugged in.
// Version 2 packs its memories with LZF. Version 1 is written raw, but older files of it may be packed.
#include <algorithm>

#include "framework/archive/puff_file.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "machines/c64/autorun.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/d64.h"
#include "machines/c64/expansion.h"
#include "machines/c64/snapshot_header.h"
#include "machines/c64/via.h"
#include "machines/common/machine.h"

namespace {

constexpr std::size_t LONGEST_SNAPSHOT = 16 * KB * KB;

constexpr std::string_view SIGNATURE_OLDEST = "C64-SNAPSHOT v1\x1A";
constexpr std::string_view SIGNATURE_V1 = "C64 SNAPSHOT V1\x1A", SIGNATURE_V2 = "C64 SNAPSHOT V2\x1A";

// Packed lengths, or 0 for what is raw. The oldest header has only the RAM's, in the first place.
constexpr int AT_COLOURS_LENGTH = 0x10, AT_RAM_LENGTH = 0x12;

constexpr int BANK_SIZE = 64 * KB, EXPANSION_BANKS = MEM_EXPANSION_MAX / BANK_SIZE;
constexpr ByteSpan MAIN_RAM{mem_ram.data(), BANK_SIZE};
constexpr ByteSpan COLOUR_RAM{&mem_i_o[MEM_I_O_COLOURS], 1 * KB};
using ColourPairs = std::array<u8, COLOUR_RAM.size() / 2>;

// An expansion has the chunk "REU0" or "GEO0" for its registers, and those from "1" on for its banks.
constexpr std::string_view REU_ID = "REU", GEORAM_ID = "GEO";
constexpr u32 REU_CHUNK_SIZE = 20, GEORAM_CHUNK_SIZE = 2, DRIVE_CHUNK_SIZE = 44;
constexpr ByteSpan REU_REGISTERS{reu_table.data(), 12};

ByteSpan expansion_bank(int number) {
    return ByteSpan(mem_ram).subspan(MEM_EXPANSION_START + (number - 1) * BANK_SIZE, BANK_SIZE);
}

// Letters follow the digits.
constexpr int LETTER_GAP = 'A' - '9' - 1;
char bank_character(int number) {
    return char('0' + number + (number > 9 ? LETTER_GAP : 0));
}
int bank_number(u8 character) {
    return character - '0' - (character > '9' ? LETTER_GAP : 0);
}

// ---- Saving

void save_expansion(FileWriter& file) {
    const std::string_view id = georam_yes ? GEORAM_ID : REU_ID;
    file.text(id);
    file.byte(bank_character(0));
    if (georam_yes) {
        file.le32(GEORAM_CHUNK_SIZE);
        file.byte(georam_block);
        file.byte(georam_page);
    } else {
        file.le32(REU_CHUNK_SIZE);
        file.write(REU_REGISTERS);
        file.le16(reu_word);
        file.le24(reu_addr);
        file.le24(reu_size);
    }
    for (int number = 1; number <= std::min(ram_dirty, ram_cap) / BANK_SIZE + 1; ++number) {
        file.text(id);
        file.byte(bank_character(number));
        snap_savechunk(expansion_bank(number), file);
    }
}

// ---- Loading

std::optional<SnapPacking> recognise(ByteView header) {
    if (as_text(header).starts_with(SIGNATURE_OLDEST)) return SnapPacking::RLE;
    if (as_text(header).starts_with(SIGNATURE_V1)) return SnapPacking::RLF;
    if (as_text(header).starts_with(SIGNATURE_V2)) return SnapPacking::LZF;
    return {};
}

// Neither memory changes unless both are whole.
bool load_memories(ByteReader& file, const SnapHeader& header, SnapPacking packing) {
    const bool oldest = packing == SnapPacking::RLE;
    ColourPairs colours;
    Bytes ram(MAIN_RAM.size());
    const int colours_length = oldest ? 0 : mgetii(header, AT_COLOURS_LENGTH);
    const int ram_length = mgetii(header, oldest ? AT_COLOURS_LENGTH : AT_RAM_LENGTH);
    if (!snap_unpack_block(colours, file, colours_length, packing)) return false;
    if (!snap_unpack_block(ram, file, ram_length, packing)) return false;
    byte2nibble(COLOUR_RAM, colours);
    std::ranges::copy(ram, MAIN_RAM.begin());
    return true;
}

bool load_drive(ByteReader& body) {
    if (body.size() < DRIVE_CHUNK_SIZE) return false;
    disc_disabled = 0;
    m6502_pc = body.le16();
    for (u8* const reg : {&m6502_p, &m6502_a, &m6502_x, &m6502_y, &m6502_s}) *reg = body.byte();
    m6502_irq = body.byte() & 1;
    for (const int n : {0, 1}) body.read(via_table(n));
    body.read(disc_track);
    c1541_restore();
    return true;
}

// What the chunks have brought.
struct Found {
    bool expansion = false, easyflash = false;
    int banks = 0; // the highest number among them
};

// Returns false for a damaged chunk. An unknown one is passed over.
bool load_chunk(const SnapChunk& chunk, SnapPacking packing, Found& found) {
    const std::string_view id = chunk.id;
    ByteReader body(chunk.body);
    if (id == "1541") return load_drive(body);

    if (id == "EASY" && chunk.length <= cart_easy.size()) {
        found.easyflash = true;
        return snap_unpack_chunk(cart_easy, chunk, packing);
    }
    if (id == "REU0" && body.size() >= REU_CHUNK_SIZE) {
        found.expansion = true;
        georam_yes = false;
        body.read(REU_REGISTERS);
        reu_word = body.le16();
        reu_addr = int(body.le24() & REU_ADDR_MASK);
        reu_size = std::min(int(body.le24()), BANK_SIZE);
    } else if (id == "GEO0" && body.size() >= GEORAM_CHUNK_SIZE) {
        found.expansion = georam_yes = true;
        georam_block = body.byte();
        georam_page = body.byte() % GEORAM_PAGES;
    } else if (found.expansion && (id.starts_with(REU_ID) || id.starts_with(GEORAM_ID)) &&
               chunk.length <= BANK_SIZE) {
        const int number = bank_number(id.back());
        found.banks = std::max(found.banks, number);
        if (number >= 1 && number <= EXPANSION_BANKS)
            return snap_unpack_chunk(expansion_bank(number), chunk, packing);
    }
    return true;
}

bool load_chunks(ByteReader& file, SnapPacking packing, Found& found) {
    while (const std::optional<SnapChunk> chunk = snap_next_chunk(file))
        if (!load_chunk(*chunk, packing, found)) return false;
    return true;
}

// The expansion grows until it holds the banks, but never shrinks.
void fit_expansion(int banks) {
    while (ram_depth < RAM_DEPTH_MAX && ram_kbytes(ram_depth) * KB < banks * BANK_SIZE)
        ram_setcfg(ram_depth + 1);
    ram_dirty = std::clamp(banks * BANK_SIZE - 1, 0, ram_cap);
}

// A snapshot does not hold its cartridge. The last one inserted is the best guess.
void recall_cartridge(bool easyflash) {
    if (cart_inserted() || (cart_mode == CART_MODE_HIDDEN && !easyflash)) return;
    if (cart_insert(cart_path.c_str())) cart_remove();
}

} // namespace

int snap_save(const char* path) {
    FileWriter file = FileWriter::replacing(path);
    SnapHeader header = snap_save_header();
    std::ranges::copy(snap_extended ? SIGNATURE_V2 : SIGNATURE_V1, header.begin());
    ColourPairs pairs;
    nibble2byte(pairs, COLOUR_RAM);
    const Bytes colours = snap_pack_block(pairs, header, AT_COLOURS_LENGTH);
    const Bytes ram = snap_pack_block(MAIN_RAM, header, AT_RAM_LENGTH);
    file.write(header);
    file.write(colours);
    file.write(ram);

    if (ram_cap && ram_dirty) save_expansion(file);
    if (cart_type == CART_TYPE_EASYFLASH) {
        file.text("EASY");
        snap_savechunk(cart_easy, file);
    }
    return snap_finish_save(file, path);
}

int snap_load(const char* path) {
    const std::optional<LoadedFile> loaded = puff_load(path, LONGEST_SNAPSHOT);
    if (!loaded) return 1;
    ByteReader file(loaded->bytes);
    SnapHeader header{};
    file.read(header);
    const std::optional<SnapPacking> packing = recognise(header);
    if (!file.ok() || !packing || !load_memories(file, header, *packing)) return 1;

    snap_load_header(header);
    // A transfer or an autorun under way would write over the new memory.
    reu_size = 0;
    autorun_stop();
    Found found;
    const bool whole = load_chunks(file, *packing, found);

    // Even after a damaged chunk the machine must be fit to run.
    fit_expansion(found.banks);
    recall_cartridge(found.easyflash);
    mmu_rebuild();
    debug_reset();
    if (!whole) return 1;

    snap_path.assign(path);
    snap_done = true;
    return 0;
}
