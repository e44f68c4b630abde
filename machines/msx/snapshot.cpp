// Snapshots: the header, the first video RAM and the first 64 KB of RAM, and then a chunk for each
// thing that not every machine has. The cartridge's image and the discs are not in them.
#include <algorithm>
#include <bit>

#include "devices/playcity/playcity.h"
#include "devices/tape/traps.h"
#include "framework/archive/puff_file.h"
#include "framework/framework.h"
#include "machines/common/machine.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/firmware.h"
#include "machines/msx/opll.h"
#include "machines/msx/scc.h"
#include "machines/msx/snapshot_header.h"
#include "machines/msx/vdp.h"

namespace {

constexpr std::size_t LONGEST_SNAPSHOT = 16 * KB * KB;

constexpr int BLOCK_SIZE = 64 * KB, BLOCK_SEGMENTS = BLOCK_SIZE / SLOT_PAGE_SIZE;
constexpr u32 PSG2_SIZE = PSG_REGISTERS + 1, OWNER_SIZE = sizeof sram_owner;

// The last character of a RAM or SRAM chunk's id.
constexpr std::string_view BLOCK_NUMBERS = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

ByteSpan first_video_ram() {
    return ByteSpan(vdp_ram).first(type_id == TYPE_MSX ? 16 * KB : BLOCK_SIZE);
}

ByteSpan second_video_ram() {
    return ByteSpan(vdp_ram).subspan(BLOCK_SIZE);
}

ByteSpan ram_block(int number) {
    return ByteSpan(mem_ram).subspan(number * BLOCK_SIZE, BLOCK_SIZE);
}

ByteSpan sram_block(int number) {
    return ByteSpan(sram).subspan(number * SRAM_BLOCK_SIZE, SRAM_BLOCK_SIZE);
}

// ---- Saving

void save_chunks(FileWriter& file) {
    const auto chunk = [&file](const std::string& id, ByteView data) {
        file.text(id);
        snap_savechunk(data, file);
    };
    const auto numbered = [](const char* name, int number) {
        return std::string(name) + BLOCK_NUMBERS[number];
    };

    if (type_id != TYPE_MSX) chunk("VDP1", second_video_ram());
    for (int block = 1; block <= ram_dirty / BLOCK_SEGMENTS; ++block)
        chunk(numbered("RAM", block), ram_block(block));
    if (sram_dirt) {
        file.text("OWNR");
        file.le32(OWNER_SIZE);
        file.le32(sram_owner);
        for (int block = 0; block <= sram_mask; ++block) chunk(numbered("SRM", block), sram_block(block));
    }
    // The mode register decides what the cartridge shows, so it counts even while the chip is silent.
    if (sccplus_playing || sccplus_table[SCC_MODE]) chunk("SCC+", sccplus_table);
    if (sccplus_ready) chunk("SCC0", sccplus_ram);
    if (opll_playing) chunk("OPLL", opll_table);
    if (!playcity_disabled) {
        file.text("PSG2");
        file.le32(PSG2_SIZE);
        file.write(playcity_table[0]);
        file.byte(playcity_index[0]);
    }
}

// ---- Loading

// A mapper's banks mean nothing without its cartridge, which we take to be the last one used.
void recall_cartridge() {
    if (cart_inserted() || std::ranges::all_of(cart_bank, [](u32 bank) { return bank == 0; })) return;
    if (cart_insert(cart_path.c_str())) cart_bank = {};
}

// The memory that a chunk is for; none for one that we do not know.
struct Target {
    ByteSpan memory = {};
    int block = 0;
};

Target target_of(std::string_view id) {
    const std::size_t block = BLOCK_NUMBERS.find(id.back());
    if (id.starts_with("RAM") && block < BLOCK_NUMBERS.size()) return {ram_block(int(block)), int(block)};
    if (id.starts_with("SRM") && block < SRAM_BLOCKS) return {sram_block(int(block)), int(block)};
    if (id == "VDP1") return {second_video_ram()};
    if (id == "SCC+") return {sccplus_table};
    if (id == "SCC0") return {sccplus_ram};
    if (id == "OPLL") return {opll_table};
    return {};
}

// The mapper grows to hold the block, but never shrinks.
void note_ram_block(int block) {
    ram_dirty = std::max(ram_dirty, u8((block + 1) * BLOCK_SEGMENTS - 1));
    const int depth = int(std::bit_width(unsigned(block)));
    if (depth > ram_depth) ram_setcfg(depth + 1);
}

void note_chunk(std::string_view id, int block) {
    if (id.starts_with("RAM")) {
        note_ram_block(block);
    } else if (id.starts_with("SRM")) {
        sram_mask |= block;
        sram_dirt = true;
    } else if (id == "SCC+") {
        sccplus_update();
    } else if (id == "SCC0") {
        sccplus_ready = true;
    } else if (id == "OPLL") {
        opll_update();
    }
}

bool load_second_psg(ByteReader file) {
    playcity_disabled = false;
    for (u8 index = 0; index < PSG_REGISTERS; ++index) {
        playcity_select(0, index);
        playcity_send(0, file.byte());
    }
    playcity_select(0, file.byte() % PSG_REGISTERS);
    return file.ok();
}

// Returns false for a damaged chunk. An unknown one is passed over.
bool load_chunk(const SnapChunk& chunk, SnapPacking packing) {
    if (chunk.id == "PSG2" && chunk.length == PSG2_SIZE) return load_second_psg(ByteReader(chunk.body));
    const Target target = target_of(chunk.id);
    if (target.memory.empty() || chunk.length > target.memory.size()) return true;

    // Unpacked apart, so that damage cannot spoil the SRAM, which may yet be written to its file.
    Bytes memory(target.memory.size());
    if (!snap_unpack_chunk(memory, chunk, packing)) return false;
    std::ranges::copy(memory, target.memory.begin());
    note_chunk(chunk.id, target.block);
    return true;
}

// Another game's SRAM must not reach the inserted cartridge, whose saved games it would replace; nor may
// that game's banks lay them open to writes. SRAM without a stated owner is taken on trust.
bool load_chunks(ByteReader& file, SnapPacking packing) {
    bool foreign_sram = false;
    while (const std::optional<SnapChunk> chunk = snap_next_chunk(file)) {
        if (chunk->id == "OWNR" && chunk->length == OWNER_SIZE) {
            foreign_sram = ByteReader(chunk->body).le32() != sram_owner;
            if (foreign_sram) cart_reset();
        }
        if (foreign_sram && chunk->id.starts_with("SRM")) continue;
        if (!load_chunk(*chunk, packing)) return false;
    }
    return true;
}

bool load_memories(ByteReader& file, const SnapHeader& header, SnapPacking packing) {
    const auto load_block = [&](ByteSpan block, int length_offset) {
        Bytes memory(block.size());
        if (!snap_unpack_block(memory, file, mgetii(header, length_offset), packing)) return false;
        std::ranges::copy(memory, block.begin());
        return true;
    };
    if (!load_block(first_video_ram(), SNAP_VIDEO_RAM_LENGTH) || !load_block(ram_block(0), SNAP_RAM_LENGTH))
        return false;

    // What is in use is what the chunks bring.
    ram_dirty = RAM_FIRST_64K;
    sccplus_playing = opll_playing = false;
    sccplus_table[SCC_MODE] = 0;
    playcity_disabled = true;
    return load_chunks(file, packing);
}

} // namespace

int snap_save(const char* path) {
    SnapHeader header = snap_save_header();
    const Bytes video_ram = snap_pack_block(first_video_ram(), header, SNAP_VIDEO_RAM_LENGTH);
    const Bytes ram = snap_pack_block(ram_block(0), header, SNAP_RAM_LENGTH);

    FileWriter file = FileWriter::replacing(path);
    file.write(header);
    file.write(video_ram);
    file.write(ram);
    save_chunks(file);
    return snap_finish_save(file, path);
}

// There is no reset: what the format does not store goes on as it was.
int snap_load(const char* path) {
    const std::optional<LoadedFile> content = puff_load(path, LONGEST_SNAPSHOT);
    if (!content) return 1;
    ByteReader file(content->bytes);
    SnapHeader header{};
    file.read(header);
    const std::optional<SnapKind> kind = snap_identify(header);
    if (!file.ok() || !kind || bios_switch(kind->generation)) return 1;

    snap_load_header(header);
    recall_cartridge();
    const bool complete = load_memories(file, header, kind->extended ? SnapPacking::LZF : SnapPacking::RLF);
    mmu_update();
    debug_reset();
    z80_tape_reset();
    if (!complete) return 1;

    snap_path.assign(path);
    snap_done = true;
    return 0;
}
