// The SZX format: a short header, then chunks of a four-letter id, a length and data.
// RAM pages may be zlib streams.

#include <algorithm>

#include "devices/dandanator/protocol.h"
#include "devices/playcity/playcity.h"
#include "framework/archive/deflate.h"
#include "framework/archive/inflate.h"
#include "framework/session/session.h"
#include "machines/common/machine.h"
#include "machines/common/snapshot.h"
#include "machines/zx/palette.h"
#include "machines/zx/raster.h"
#include "machines/zx/snapshot_formats.h"
#include "machines/zx/sound.h"

namespace {

using namespace std::string_view_literals;

// ---- The header

constexpr std::size_t HEADER_SIZE = 8, HEADER_MACHINE = 6;
constexpr u8 VERSION_MAJOR = 1, VERSION_MINOR = 1;

// These numbers go into the file as they stand, so the order matters: the Pentagon comes out as 7,
// and the NTSC 48K needs its 15 spelt out.
enum MachineId {
    MACHINE_16K,
    MACHINE_48K,
    MACHINE_128K,
    MACHINE_PLUS2,
    MACHINE_PLUS2A,
    MACHINE_PLUS3,
    MACHINE_PLUS3E,
    MACHINE_PENTAGON,
    MACHINE_NTSC_48K = 15,
};

// The reverse of set_machine, though not for every id: a file marked as a +2A or a +3E is saved
// again as a +3, and an NTSC 48K as a 48K. The Pentagon is a flag on top of TYPE_128K, so it is
// tested only once the 48K and the +3 are ruled out.
MachineId machine_id() {
    if (type_id == TYPE_48K) return ula_sixteen ? MACHINE_16K : MACHINE_48K;
    if (type_id == TYPE_PLUS3) return MACHINE_PLUS3;
    if (ula_pentagon) return MACHINE_PENTAGON;
    return type_id == TYPE_PLUS2 ? MACHINE_PLUS2 : MACHINE_128K;
}

// The machines that we do not know are mostly relatives of the Pentagon.
void set_machine(int id) {
    snap_set_48k();
    ula_pentagon = false;
    switch (id) {
    case MACHINE_16K:
    case MACHINE_48K:
    case MACHINE_NTSC_48K: ula_sixteen = id == MACHINE_16K; break;
    case MACHINE_128K: type_id = TYPE_128K; break;
    case MACHINE_PLUS2: type_id = TYPE_PLUS2; break;
    case MACHINE_PLUS2A:
    case MACHINE_PLUS3:
    case MACHINE_PLUS3E: type_id = TYPE_PLUS3; break;
    default: type_id = TYPE_128K; ula_pentagon = true;
    }
}

// ---- The chunks

constexpr std::string_view ID_CREATOR = "CRTR", ID_PROCESSOR = "Z80R", ID_PORTS = "SPCR", ID_PAGE = "RAMP";
// The suffix keeps the two zero bytes. A plain literal would end at the first of them and give an
// id of two letters instead of four.
constexpr std::string_view ID_AY = "AY\0\0"sv, ID_ULAPLUS = "PLTT", ID_COVOX = "COVX", ID_DANDANATOR = "DNTR";

constexpr std::size_t CREATOR_SIZE = 36, COVOX_SIZE = 4;

constexpr std::size_t PROCESSOR_SIZE = 37;
constexpr std::size_t IFF1 = 26, IFF2 = 27, INTERRUPT_MODE = 28, FRAME_TIME = 29, IRQ_HELD = 33, MEMPTR = 35;
// The first number is the offset of the low byte, and a second one places the high byte where it
// does not simply follow. The last entry thus has its low half at 25 and its high half at 24.
constexpr SnapRegister REGISTERS[] = {
    {&z80_af, 0},   {&z80_bc, 2},   {&z80_de, 4},      {&z80_hl, 6},  {&z80_af2, 8},
    {&z80_bc2, 10}, {&z80_de2, 12}, {&z80_hl2, 14},    {&z80_ix, 16}, {&z80_iy, 18},
    {&z80_sp, 20},  {&z80_pc, 22},  {&z80_ir, 25, 24},
};

constexpr std::size_t PORTS_SIZE = 8, BORDER = 0, PORT_7FFD = 1, PORT_1FFD = 2, PORT_FE = 3;

// A page starts with a word of flags and its number.
constexpr std::size_t PAGE_HEADER_SIZE = 3, LONGEST_PAGE = 32767;
constexpr u16 PAGE_COMPRESSED = 1;

constexpr u8 AY_OF_128K = 2;

// A window on dandanator_cfg from the slot to its end, not a copy: reading a chunk into it changes
// the configuration itself.
ByteSpan dandanator_latch() {
    return ByteSpan(dandanator_cfg).subspan(DANDANATOR_SLOT);
}

// ---- Writing

// `fields` are the single bytes that come before `data`.
void write_chunk(FileWriter& file, std::string_view id, std::initializer_list<u8> fields, ByteView data) {
    file.text(id);
    // The length leaves out the id and itself: an unpacked page counts 3 + 16384 = 16387.
    file.le32(u32(fields.size() + data.size()));
    for (const u8 field : fields) file.byte(field);
    file.write(data);
}

void write_creator(FileWriter& file) {
    std::array<u8, CREATOR_SIZE> chunk{};
    // Copies what fits into the chunk. A shorter caption leaves zeros behind it, a longer one is
    // cut.
    ByteReader(as_bytes(session_caption)).read(chunk);
    write_chunk(file, ID_CREATOR, {}, chunk);
}

void write_processor(FileWriter& file) {
    std::array<u8, PROCESSOR_SIZE> chunk{};
    snap_put_registers(chunk, REGISTERS);
    chunk[IFF1] = chunk[IFF2] = z80_low(z80_iff);
    chunk[INTERRUPT_MODE] = z80_imd;
    mputiiii(chunk, FRAME_TIME, ula_frame_time());
    chunk[IRQ_HELD] = z80_irq & 1;
    mputii(chunk, MEMPTR, z80_wz);
    write_chunk(file, ID_PROCESSOR, {}, chunk);
}

void write_ports(FileWriter& file) {
    std::array<u8, PORTS_SIZE> chunk{};
    chunk[BORDER] = ula_v1 & ULA_BORDER;
    chunk[PORT_7FFD] = type_id == TYPE_48K ? 0 : ula_v2;
    chunk[PORT_1FFD] = type_id == TYPE_PLUS3 ? ula_v3 : 0;
    chunk[PORT_FE] = ula_v1;
    write_chunk(file, ID_PORTS, {}, chunk);
}

// `page` is the number in the file and `bank` is where the contents come from; they can differ on
// a 48K. The stream has only the room of a bank, and any length that is not positive, such as the
// -1 without snap_extended, leads to the plain copy.
void snap_save_ramp(int page, int bank, FileWriter& file) {
    std::array<u8, BANK_SIZE> stream;
    const int length = snap_extended ? huff_zlib(stream, ram_bank(bank)) : -1;
    if (length > 0)
        write_chunk(file, ID_PAGE, {PAGE_COMPRESSED, 0, u8(page)}, ByteView(stream).first(length));
    else
        write_chunk(file, ID_PAGE, {0, 0, u8(page)}, ram_bank(bank));
}

// ---- Reading

void read_processor(ByteView chunk) {
    snap_get_registers(chunk, REGISTERS);
    if (snap_has(chunk, IFF1)) z80_low(z80_iff) = chunk[IFF1] != 0;
    if (snap_has(chunk, IFF2)) z80_high(z80_iff) = chunk[IFF2] != 0;
    if (snap_has(chunk, INTERRUPT_MODE)) z80_imd = chunk[INTERRUPT_MODE] & SNAP_INTERRUPT_MODE;
}

// Relies on type_id being set from the header already: a 48K ignores both paging ports and keeps
// the paging that snap_set_48k gave it.
void read_ports(ByteView chunk) {
    if (snap_has(chunk, BORDER)) snap_set_border(chunk[BORDER]);
    if (snap_has(chunk, PORT_7FFD) && type_id != TYPE_48K) ula_v2 = chunk[PORT_7FFD];
    if (snap_has(chunk, PORT_1FFD) && type_id == TYPE_PLUS3) ula_v3 = chunk[PORT_1FFD] & SNAP_1FFD_BITS;
}

// False for a stream that does not make a page.
bool read_page(ByteReader chunk) {
    // Too short to name a page, so it is passed over without ending the load.
    if (chunk.size() < PAGE_HEADER_SIZE) return true;
    const bool compressed = chunk.le16() & PAGE_COMPRESSED;
    // The remainder keeps any number within the RAM: RAM_BANKS itself would mean bank 0.
    const Bank bank = ram_bank(chunk.byte() % RAM_BANKS);
    if (compressed) return puff_zlib(bank, chunk.rest()) == BANK_SIZE;
    chunk.read(bank);
    return true;
}

void read_ay(ByteReader chunk) {
    chunk.skip(1); // the kind of AY
    chunk.read({&psg_index, 1});
    chunk.read(psg_table);
}

void read_ulaplus(ByteReader chunk) {
    chunk.read({&ulaplus_table[ULAPLUS_MODE], 1});
    // Capped, as the byte could be up to 255 while the mode's entry is the highest that the index
    // may select here.
    if (!chunk.at_end()) ulaplus_index = std::min<u8>(chunk.byte(), ULAPLUS_MODE);
    chunk.read(ByteSpan(ulaplus_table).first(ULAPLUS_COLOURS));
    ulaplus_enabled = true;
    video_xlat_clut();
}

void read_dandanator(ByteReader chunk) {
    chunk.read(dandanator_latch());
    dandanator_recall();
}

// False when the rest of the file is not to be trusted.
bool read_chunk(const SnapChunk& next) {
    const auto [id, length, chunk] = next;
    // A longer page matches none of the tests below either, so it is skipped like an unknown id
    // and the load goes on.
    if (id == ID_PAGE && length <= LONGEST_PAGE) return read_page(ByteReader(chunk));
    if (id == ID_PROCESSOR) read_processor(chunk);
    if (id == ID_PORTS) read_ports(chunk);
    if (id == ID_AY) read_ay(ByteReader(chunk));
    if (id == ID_ULAPLUS) read_ulaplus(ByteReader(chunk));
    // The chunk's presence is the whole message; its data is ignored.
    if (id == ID_COVOX) dac_disabled = false;
    if (id == ID_DANDANATOR) read_dandanator(ByteReader(chunk));
    return true;
}

} // namespace

void snap_save_szx(FileWriter& file) {
    file.text(SZX_SIGNATURE);
    // With the signature this makes the eight bytes of HEADER_SIZE, and the machine lands at
    // offset 6, where the loader looks for it.
    file.write(std::array<u8, 4>{VERSION_MAJOR, VERSION_MINOR, u8(machine_id()), 0});
    write_creator(file);
    write_processor(file);
    write_ports(file);

    const std::vector<int> banks = snap_banks_in_use();
    // A 48K's banks come in the order of their addresses and are filed under a plain 48K's
    // numbers. The one at 0xC000 becomes page 0 whatever its own number is, and so returns to that
    // address on loading.
    for (std::size_t i = 0; i < banks.size(); ++i)
        snap_save_ramp(type_id == TYPE_48K ? SNAP_48K_BANKS[i] : banks[i], banks[i], file);

    if (type_id != TYPE_48K || !psg_disabled) write_chunk(file, ID_AY, {AY_OF_128K, psg_index}, psg_table);
    // Reading this chunk always switches the ULAplus on, so none is written while its mode is 0.
    if (const u8 mode = ulaplus_table[ULAPLUS_MODE]; ulaplus_enabled && mode)
        write_chunk(file, ID_ULAPLUS, {mode, ulaplus_index}, ByteView(ulaplus_table).first(ULAPLUS_COLOURS));
    if (!dac_disabled && dac_voice) write_chunk(file, ID_COVOX, {}, std::array<u8, COVOX_SIZE>{});
    if (snap_dandanator_mapped()) write_chunk(file, ID_DANDANATOR, {}, dandanator_latch());
}

void snap_load_szx(ByteReader& file) {
    // The machine comes first because the chunks are read according to its type. SHORTEST_SNAPSHOT
    // guarantees the eight bytes, so the index needs no check.
    set_machine(file.take(HEADER_SIZE)[HEADER_MACHINE]);
    playcity_reset(); // the format has no place for the second AY
    // Chunks may come in any order. A bad page ends the load, but what the earlier chunks set
    // stays.
    while (const std::optional<SnapChunk> chunk = snap_next_chunk(file))
        if (!read_chunk(*chunk)) break;
}
