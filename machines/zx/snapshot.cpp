// Choosing a snapshot's format, and the pieces that the formats share.
#include <algorithm>
#include <optional>

#include "devices/dandanator/protocol.h"
#include "devices/psg/psg.h"
#include "devices/tape/traps.h"
#include "framework/archive/puff_file.h"
#include "framework/framework.h"
#include "framework/helpers/text.h"
#include "machines/common/machine.h"
#include "machines/zx/palette.h"
#include "machines/zx/snapshot_formats.h"
#include "machines/zx/ula.h"

namespace {

// Loads and saves machine snapshots. Loading picks a reader from the file's first bytes and its
// name, unmaps the other ROMs, lets the reader fill registers, latches and memory, and then
// rebuilds the state derived from them. Saving picks a writer by name alone. The helpers after
// these two translate between the machine's latches and what a format stores, working directly on
// the shared globals, so a reader's changes take full effect only after the rebuild.
constexpr std::size_t LONGEST_SNAPSHOT = 64 * KB * KB; // other programs put whole tapes into an SZX

// The CPC's snapshots are called SNA too.
constexpr std::string_view CPC_SIGNATURE = "MV -";

using SnapReader = void (*)(ByteReader& file);
using SnapWriter = void (*)(FileWriter& file);

bool named(const char* path, std::string_view pattern) {
    return globbing(pattern, path, true);
}

// Only SZX has a signature; the others go by their names.
SnapReader reader_for(const char* path) {
    const std::optional<LoadedFile> start = puff_load(path, SHORTEST_SNAPSHOT);
    if (!start || start->bytes.size() < SHORTEST_SNAPSHOT) return nullptr;
    // This test has to precede the names, or a CPC file called *.sna would reach the Spectrum's
    // SNA reader.
    if (as_text(start->bytes).starts_with(CPC_SIGNATURE)) return nullptr;
    if (as_text(start->bytes).starts_with(SZX_SIGNATURE)) return snap_load_szx;
    if (named(path, "*.sp")) return snap_load_sp;
    if (named(path, "*.z80")) return snap_load_z80;
    return named(path, "*.sna") ? snap_load_sna : nullptr;
}

SnapWriter writer_for(const char* path) {
    if (named(path, "*.sna")) return snap_save_sna;
    if (named(path, "*.szx")) return snap_save_szx;
    return named(path, "*.z80") ? snap_save_z80 : nullptr;
}

// A snapshot runs on the machine's own ROM unless it says otherwise.
void page_out_other_roms() {
    trdos_mapped = false;
    dandanator_cfg[DANDANATOR_SLOT] = DANDANATOR_SLOT_NONE;
    dandanator_cfg[DANDANATOR_CONFIG] = 0;
    dandanator_cfg[DANDANATOR_LOCKS] = 0;
    dandanator_cfg[DANDANATOR_SECTOR] = 0;
}

// There is no reset: the devices that no format stores go on as they were.
void rebuild_machine() {
    // The readers set type_id and the paging latches directly, as snap_set_48k does, so the memory
    // map and the ULA's timings catch up with them here.
    bios_follow_model();
    z80_irq = 0;
    z80_int = Z80_INT_NONE;
    psg_all_update();
    ula_update();
    mmu_update();
    debug_reset();
    z80_tape_reset();
}

} // namespace

int snap_load(const char* path) {
    const SnapReader read = reader_for(path);
    const std::optional<LoadedFile> content = read ? puff_load(path, LONGEST_SNAPSHOT) : std::nullopt;
    // Up to this point nothing has changed, so a rejected file leaves the running machine and
    // snap_path as they were.
    if (!content || content->bytes.size() < SHORTEST_SNAPSHOT) return 1;
    snap_path.assign(path);

    // This must come before the reader, which may select a Dandanator slot that a later call would
    // wipe out.
    page_out_other_roms();
    ByteReader file(content->bytes);
    read(file);
    rebuild_machine();
    snap_done = true;
    return 0;
}

int snap_save(const char* path) {
    const SnapWriter write = writer_for(path);
    // An unknown name gives up before the file is opened for replacement. A *.sp file can be
    // loaded but not saved.
    if (!write) return 1;
    FileWriter file = FileWriter::replacing(path);
    write(file);
    return snap_finish_save(file, path);
}

// ---- Headers

void snap_set_interrupts(bool enabled) {
    z80_iff = enabled ? Z80_IFF_ENABLED : 0;
}

void snap_set_border(u8 colour) {
    ula_v1 = colour & ULA_BORDER;
    ula_border_update();
}

// ---- The model and its memory

void snap_set_48k() {
    type_id = TYPE_48K;
    // With the lock set, a 48K counts as a larger model whose paging is fixed, so the paging tests
    // below need no special case.
    ula_v2 = PAGING_LOCK | PAGING_ROM_LOW;
    ula_v3 = PLUS3_ROM_HIGH;
}

void snap_read_48k(ByteReader& file) {
    for (const int bank : SNAP_48K_BANKS) file.read(ram_bank(bank));
}

std::array<int, SNAP_RAM_PAGES> snap_paged_banks() {
    // The third entry follows the paging latch, so a bank can appear twice when one of the first
    // two is also paged in at the top.
    return {SNAP_48K_BANKS[0], SNAP_48K_BANKS[1], ula_v2 & PAGING_BANK};
}

Bytes snap_copy_banks(std::span<const int> banks) {
    Bytes memory;
    for (const int bank : banks) memory.insert(memory.end(), ram_bank(bank).begin(), ram_bank(bank).end());
    return memory;
}

bool snap_paged_banks_suffice() {
    // Once paging is locked the program can't reach the other banks, but a shadow screen or a
    // special +3 layout may still be using one.
    return paging_locked() && !(ula_v2 & PAGING_SHADOW_SCREEN) && !(ula_v3 & PLUS3_SPECIAL);
}

std::vector<int> snap_banks_in_use() {
    if (ula_is_16k()) return {BANK_SCREEN};
    if (type_id != TYPE_48K && !snap_paged_banks_suffice()) return {0, 1, 2, 3, 4, 5, 6, 7};
    const std::array<int, SNAP_RAM_PAGES> paged = snap_paged_banks();
    return {paged.begin(), paged.end()};
}

// ---- The Dandanator

bool snap_dandanator_mapped() {
    return mem_dandanator && dandanator_cfg[DANDANATOR_SLOT] < DANDANATOR_SLOT_NONE;
}

u8 snap_dandanator_byte() {
    // Slot 2 is stored as SNAP_DANDANATOR + 2, and snap_set_dandanator_byte subtracts the same
    // base to get 2 back; 0 stands for no slot.
    return snap_dandanator_mapped() ? SNAP_DANDANATOR + dandanator_cfg[DANDANATOR_SLOT] : 0;
}

void snap_set_dandanator_byte(u8 value) {
    // Smaller values name no slot, and the setting made by page_out_other_roms stays.
    if (value < SNAP_DANDANATOR) return;
    dandanator_cfg[DANDANATOR_SLOT] = value - SNAP_DANDANATOR;
    dandanator_recall();
}
