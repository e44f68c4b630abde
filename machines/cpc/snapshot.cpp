// SNA snapshots: a header with the registers, then the RAM as one dump or as chunks of 64 KB, then chunks
// for the Plus's ASIC and the Dandanator. Versions 1 to 3 are read, and version 3 is written.
#include <string>

#include "devices/dandanator/card.h"
#include "devices/fdc765/fdc765.h"
#include "devices/psg/psg.h"
#include "devices/tape/traps.h"
#include "framework/archive/puff_file.h"
#include "framework/framework.h"
#include "framework/helpers/bounded_output.h"
#include "machines/common/machine.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"
#include "machines/cpc/snapshot_header.h"
#include "machines/cpc/snapshot_plus.h"

namespace {

constexpr std::size_t LONGEST_SNAPSHOT = 64 * KB * KB; // other programs add discs and ROMs as chunks

constexpr std::string_view CHUNK_PLUS = "CPC+", CHUNK_DANDANATOR = "DNTR";

// "MEM0" to "MEM9", and then "MEMA" and so on.
std::string memory_chunk_name(int block) {
    return std::string("MEM") + char(block < 10 ? '0' + block : 'A' + block - 10);
}

// ---- Packed memory: E5 n b is n times the byte b, and E5 00 is the byte E5 itself

constexpr u8 ESCAPE = 0xE5;
constexpr std::size_t LONGEST_RUN = 255, RUN_CODE_SIZE = 3;

void snap_save_rle5h(BoundedOutput& output, u8 value, std::size_t count) {
    if (value == ESCAPE && count == 1) {
        output.byte(ESCAPE);
        output.byte(0);
    } else if (value == ESCAPE || count >= RUN_CODE_SIZE) {
        output.byte(ESCAPE);
        output.byte(u32(count));
        output.byte(value);
    } else {
        output.fill(value, count);
    }
}

// Returns the packed length, which is always short of the target's size, or -1.
int snap_save_rle5(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    while (!source.empty()) {
        if (output.room() <= RUN_CODE_SIZE) return -1;
        std::size_t count = 1;
        while (count < std::min(source.size(), LONGEST_RUN) && source[count] == source[0]) ++count;
        snap_save_rle5h(output, source[0], count);
        source = source.subspan(count);
    }
    return output.result();
}

// Returns the unpacked length, or -1.
int snap_load_rle5(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    ByteReader codes(source);
    while (!codes.at_end()) {
        const u8 code = codes.byte();
        const u8 count = code == ESCAPE ? codes.byte() : 0;
        if (count)
            output.fill(codes.byte(), count);
        else
            output.byte(code);
    }
    return codes.ok() ? output.result() : -1;
}

// ---- Saving

void save_chunk(FileWriter& file, std::string_view name, ByteView body) {
    file.text(name);
    file.le32(u32(body.size()));
    file.write(body);
}

void save_memory_chunks(FileWriter& file) {
    Bytes packed(RAM_BLOCK_SIZE);
    for (int block = 0; block * RAM_BLOCK_KBYTES < ram_dirty; ++block) {
        const ByteView memory = ByteView(mem_ram).subspan(block * RAM_BLOCK_SIZE, RAM_BLOCK_SIZE);
        const int length = snap_save_rle5(packed, memory);
        save_chunk(file, memory_chunk_name(block), length < 0 ? memory : ByteView(packed).first(length));
    }
}

// ---- Loading

struct Progress {
    std::size_t memory = 0; // bytes of RAM loaded
    int next_block = 0;
    bool met_plus = false, met_dandanator = false;
};

// A chunk is packed when it is shorter than a block.
bool load_memory_chunk(Progress& progress, ByteView body, u32 length) {
    const ByteSpan room = ByteSpan(mem_ram).subspan(progress.memory);
    ++progress.next_block;
    if (length >= RAM_BLOCK_SIZE) {
        if (length > RAM_BLOCK_SIZE || length > room.size()) return false;
        progress.memory += ByteReader(body).read(room);
        return true;
    }
    const int unpacked = body.size() == length ? snap_load_rle5(room, body) : -1;
    if (unpacked < 0) return false;
    progress.memory += unpacked;
    return progress.memory % RAM_BLOCK_SIZE == 0;
}

bool load_chunks(Progress& progress, ByteReader& file) {
    while (const std::optional<SnapChunk> chunk = snap_next_chunk(file)) {
        const auto [name, length, body] = *chunk;
        if (length == 0) break;
        if (name == memory_chunk_name(progress.next_block)) {
            if (!load_memory_chunk(progress, body, length)) return false;
        } else if (name == CHUNK_PLUS && length <= SNAP_PLUS_LONGEST) {
            snap_load_plus(body);
            progress.met_plus = true;
        } else if (name == CHUNK_DANDANATOR && length >= dandanator_cfg.size()) {
            ByteReader(body).read(dandanator_cfg);
            dandanator_recall();
            progress.met_dandanator = true;
        }
    }
    return true;
}

// The RAM grows to hold what was loaded, and never shrinks.
void fit_ram(std::size_t loaded) {
    int depth = 0;
    while (ram_kbytes(depth) < int(loaded / KB)) ++depth;
    ram_dirty = ram_kbytes(depth);
    if (ram_depth < depth) ram_setcfg(depth);
}

bool load_body(ByteReader& file, int dump_kbytes) {
    Progress progress;
    progress.memory = file.read(ByteSpan(mem_ram).first(dump_kbytes * KB));
    progress.next_block = int(progress.memory / RAM_BLOCK_SIZE);
    if (!load_chunks(progress, file)) return false;

    if (!progress.met_plus) {
        plus_reset();
        for (int pen = 0; pen <= GATE_BORDER; ++pen) plus_colour_set(pen, video_asic_table[gate_table[pen]]);
    }
    if (!progress.met_dandanator) dandanator_remove();
    fit_ram(progress.memory);
    return true;
}

// Derives the rest from what was loaded, be that all of the file or a part.
void rebuild_machine() {
    bios_follow_model();
    video_xlat_clut();
    crtc_syncs_update();
    crtc_invis_update();
    crtc_line_update();
    disc_track_update();
    psg_all_update();
    mmu_update();
    if (!plus_fitted()) z80_irq &= Z80_IRQ_RASTER;
    debug_reset();
    z80_tape_reset();
}

} // namespace

int snap_save(const char* path) {
    FileWriter file = FileWriter::replacing(path);
    SnapHeader header = snap_save_header();
    mputii(header, SNAP_DUMP_KBYTES, snap_extended ? 0 : ram_dirty);
    file.write(header);
    if (snap_extended)
        save_memory_chunks(file);
    else
        file.write(ByteView(mem_ram).first(ram_dirty * KB));
    if (plus_fitted()) save_chunk(file, CHUNK_PLUS, snap_save_plus());
    if (mem_dandanator) save_chunk(file, CHUNK_DANDANATOR, dandanator_cfg);

    return snap_finish_save(file, path);
}

int snap_load(const char* path) {
    constexpr int DUMP_UNIT_KBYTES = BANK_SIZE / KB;
    const std::optional<LoadedFile> start = puff_load(path, snap_magic8.size());
    if (!start || as_text(start->bytes) != snap_magic8) return 1;
    const std::optional<LoadedFile> content = puff_load(path, LONGEST_SNAPSHOT);
    if (!content) return 1;

    ByteReader file(content->bytes);
    SnapHeader header{};
    file.read(header);
    const int dump_kbytes = mgetii(header, SNAP_DUMP_KBYTES);
    if (!file.ok() || dump_kbytes > ram_kbytes(RAM_DEPTHS - 1) || dump_kbytes % DUMP_UNIT_KBYTES) return 1;

    snap_load_header(header);
    snap_done = load_body(file, dump_kbytes ? std::max(dump_kbytes, RAM_BLOCK_KBYTES) : 0);
    rebuild_machine();
    if (!snap_done) return 1;
    snap_path.assign(path);
    return 0;
}
