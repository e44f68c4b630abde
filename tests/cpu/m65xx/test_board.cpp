/*
 * Supplies the bus and device functions that the 6510 and the drive's 6502 call, on top of mem_ram
 * and c1541_mem. The hooks record cycles, accesses and events in the shared board, and hand
 * control to a test's callbacks where one is set. The constructor maps memory and resets both
 * processors; load then clears the count and the trace, so it belongs before whatever a test
 * measures.
 */
#include "tests/cpu/m65xx/test_board.h"

#include <cstdio>

namespace {

// A tick brings its own leading space, which is skipped while the trace is empty: " r" and then
// "1234" give "r1234".
void note(const char* format, int address = 0, int value = 0) {
    if (!board.tracing) return;
    char text[16];
    std::snprintf(text, sizeof text, format, address, value);
    board.trace += text + (board.trace.empty() && text[0] == ' ');
}

void set_vector(ByteSpan memory, u16 vector, u16 target) {
    memory[vector] = target & 0xFF;
    memory[vector + 1] = target >> 8;
}

} // namespace

BoardTest::BoardTest() {
    mmu_rom.fill(ReadPage(mem_ram.data(), 0));
    mmu_ram.fill(WritePage(mem_ram.data(), 0));
    set_vector(mem_ram, 0xFFFA, NMI_HANDLER);
    set_vector(mem_ram, 0xFFFE, IRQ_HANDLER);
    // The drive's start address must be in memory before m6502_reset, as a 6502 takes its PC from
    // FFFC.
    set_vector(c1541_mem, 0xFFFC, DRIVE_START);
    set_vector(c1541_mem, 0xFFFE, IRQ_HANDLER);
    m6510_reset();
    m6502_reset();
}

void BoardTest::load(const Bytes& code, u16 address) {
    m6510_pc = m6502_pc = address;
    for (const u8 byte : code) {
        mem_ram[address] = c1541_mem[address] = byte;
        ++address;
    }
    board.cycles = 0;
    board.trace.clear();
}

int BoardTest::step() {
    const int before = board.cycles;
    // A budget of 0 still lets one step through.
    m6510_main(0);
    return board.cycles - before;
}

int BoardTest::step_drive() {
    const int before = m6502_t;
    m6502_main(0);
    return m6502_t - before;
}

void BoardTest::trace_every_access() {
    board.tracing = true;
    mmu_bit.fill(MMU_BIT_RECV | MMU_BIT_SEND | MMU_BIT_DUMMY_RECV | MMU_BIT_DUMMY_SEND);
}

int m6510_tick(int kind) {
    note(kind == M6510_TICK_WRITE ? " w" : " r");
    const int before = board.cycles;
    do {
        ++board.cycles;
        if (board.on_cycle) board.on_cycle();
    } while (vicii_takeover > kind);
    return board.cycles - before;
}

u8 m6510_recv(u16 address) {
    note("%04X", address);
    return mem_ram[address];
}

void m6510_send(u16 address, u8 value) {
    note("%04X=%02X", address, value);
    mem_ram[address] = value;
    if (board.on_send) board.on_send(address);
}

void mmu_update() {
    ++board.map_updates;
}

void m6510_magick() {
    board.on_trap();
}

bool m6510_tape_inserted() {
    return board.tape;
}

int debug_logbyte(u8 value) {
    board.log.push_back(value);
    return board.log_fails;
}

// Outside a run nothing waits, so an access from a test itself goes through.
bool drive_waits(u16 address) {
    return board.drive_timed && address < 0x2000 && m6502_access_waits();
}

u8 m6502_recv(u16 address) {
    if (drive_waits(address)) return 0;
    note(" r%04X", address);
    return c1541_mem[address];
}

// Memory keeps its old value here, unlike in m6510_send: the write shows in the trace and in
// on_send alone.
void m6502_send(u16 address, u8 value) {
    if (drive_waits(address)) return;
    note(" w%04X=%02X", address, value);
    if (board.on_send) board.on_send(address);
}

void m6502_sync(int cycles) {
    m6502_t += cycles;
}

void c1541_reset() {
    ++board.drive_resets;
    m6502_reset();
}

bool m6502_byte_ready() {
    // The next byte falls due 26 cycles after this one, whether or not a callback accepts it.
    m6502_byte_t += 26;
    return board.on_byte && board.on_byte();
}
