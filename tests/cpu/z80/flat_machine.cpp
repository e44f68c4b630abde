/*
 * Stands in for the machine around the processor with flat RAM and a textual log. A test places
 * code and runs it; z80_main calls the hooks below, which append to the log, and run returns it
 * for comparison.
 */
#include "tests/cpu/z80/flat_machine.h"

#include <cstdarg>
#include <sstream>

namespace {

std::string calls;

} // namespace

// Text beyond 39 characters is cut off. Notes made before a run are lost, since run clears the log
// first.
void note_call(const char* format, ...) {
    char text[40];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    calls += calls.empty() ? "" : ", ";
    calls += text;
}

// Bytes must be separated by spaces, and the address wraps from FFFF to 0000.
void place(u16 address, const std::string& code) {
    std::istringstream bytes(code);
    for (int byte; bytes >> std::hex >> byte;) ram[address++] = byte;
}

std::string run(int budget) {
    calls.clear();
    synced_time = 0;
    z80_main(budget);
    return calls;
}

std::string step(const std::string& code) {
    place(z80_pc, code);
    return run();
}

// Memory, the interrupt mode and the alternate registers keep their values.
void prepare_processor() {
    mmu_rom.fill({ram.data(), 0});
    mmu_ram.fill({ram.data(), 0});
    z80_af = 0x1200;
    z80_bc = 0x0203;
    z80_de = 0x9000;
    z80_hl = 0xA000;
    z80_ix = 0xB000;
    z80_iy = 0xB100;
    z80_sp = 0xC000;
    z80_pc = 0x8000;
    z80_ir = z80_iff = 0;
    z80_int = z80_irq = 0;
}

void expect_calls(std::initializer_list<ExpectedCalls> cases, const std::function<void()>& arrange) {
    for (const auto& [code, expected] : cases) {
        ram.fill(0);
        prepare_processor();
        // This comes before the code is placed, so `arrange` may move PC.
        if (arrange) arrange();
        EXPECT_EQ(step(code), expected) << code;
    }
}

void z80_sync(int time) {
    note_call(audio_dirty ? "sync %d with sound" : "sync %d", time);
    // Cleared here so that only the first sync after a sound change mentions it.
    audio_dirty = false;
    synced_time += time;
    if (while_sync) while_sync();
}

void z80_send(u16 port, u8 value) {
    note_call("out %04X=%02X", port, value);
    if (while_hook) while_hook();
}

u8 z80_recv(u16 port) {
    note_call("in %04X", port);
    if (while_hook) while_hook();
    // Read after the hook, which may therefore still choose the value.
    return port_value;
}

void z80_magick() {
    note_call("magick %04X", z80_pc);
    if (while_hook) while_hook();
}

void mmu_update() {
    note_call("map");
}

int debug_logbyte(u8 value) {
    note_call("log %02X", value);
    return log_file_fails;
}
