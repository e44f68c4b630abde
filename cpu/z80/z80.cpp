// The Z80's loop: instructions, interrupts and the debugger's marks.
#include "cpu/z80/z80.h"

#include <utility>

#include "cpu/z80/instructions.h"

namespace {

constexpr u16 NMI_HANDLER = 0x66;
constexpr u8 RST_38 = 0xFF, RST_TARGET_BITS = 0x38;
constexpr u8 MODE_1 = 1, MODE_2 = 2;   // of the interrupt
constexpr u16 TABLE_PAGE = 0xFF00;     // of IR: in mode 2, I gives the page of the handlers' table
constexpr u16 INDEX_AT_RESET = 0xFFFF; // of IX and IY

// In mode 0 the byte on the bus is taken for a restart, which is all that these machines put there.
u16 find_handler(Slice& slice) {
    const u8 vector = z80_imd == MODE_1 ? RST_38 : bus_interrupt_vector(slice);
    if (z80_imd < MODE_2) return vector & RST_TARGET_BITS;
    return read_plain_word(slice, (z80_ir & TABLE_PAGE) | vector);
}

void accept_interrupt(Slice& slice) {
    if (std::exchange(debug_inter, false)) stop_for_debugger(slice);
    if (z80_int >= Z80_INT_HALTED) ++slice.pc;
    bus_acknowledge_cycle(slice);
    if (BUS_HAS_NMI && z80_int <= Z80_INT_NMI) {
        z80_wz = NMI_HANDLER;
        z80_irq &= ~Z80_IRQ_NMI;
        z80_low(z80_iff) = 0;
    } else {
        z80_wz = find_handler(slice);
        bus_notice<Event::ACKNOWLEDGED>(slice, z80_wz);
        z80_iff = 0;
    }
    z80_int = Z80_INT_NONE;
    ++slice.r;
    push_pc_and_go(slice, z80_wz);
}

// No request can arrive before the next z80_sync, so this takes the rest of the slice.
void idle_in_halt(Slice& slice) {
    const u16 address = z80_wz = slice.pc + 1;
    do {
        bus_fetch_cycle(slice, address);
        ++slice.r;
    } while (slice.time_left() > 0);
}

// The log's letters are " BCDEHLA".
void log_register(int letter) {
    const int code = letter - 1 < Z80_CODE_MEMORY ? letter - 1 : Z80_CODE_A;
    if (debug_logbyte(register_byte(code))) debug_point[z80_pc] &= ~DEBUG_POINT_LOG;
}

void obey_marks(Slice& slice, u8 marks) {
    if (marks & DEBUG_POINT_STOP) stop_for_debugger(slice);
    if (marks & DEBUG_POINT_TRAP) call_hook<z80_magick>(slice);
    if (marks & DEBUG_POINT_LOG) call_hook<log_register>(slice, marks & DEBUG_POINT_LOG);
}

// Everything but the hooks is inlined here, so that the slice never has to be in memory.
// The sanitizers would take minutes to instrument a function of that size.
#ifndef __SANITIZE_ADDRESS__
[[gnu::flatten]]
#endif
int run_slice(int count) {
    Slice slice{.deadline = u32(count), .pc = z80_pc, .r = z80_low(z80_ir)};
    bus_resume(slice);
    do {
        if (z80_irq && z80_int) [[unlikely]] {
            accept_interrupt(slice);
        } else if (BUS_IDLES_IN_HALT && z80_int >= Z80_INT_HALTED) [[unlikely]] {
            idle_in_halt(slice);
            break;
        } else {
            execute_instruction(slice);
        }
        if (const u8 marks = debug_point[slice.pc]) [[unlikely]]
            obey_marks(slice, marks);
    } while (slice.time_left() > 0);
    z80_pc = slice.pc;
    z80_low(z80_ir) = refresh_register(slice);
    bus_publish(slice);
    return int(slice.clock - slice.synced);
}

} // namespace

void z80_reset() {
    z80_pc = z80_sp = z80_ir = z80_iff = 0;
    z80_ix = z80_iy = INDEX_AT_RESET;
    z80_imd = 0;
    z80_int = Z80_INT_NONE;
    z80_irq = 0;
    bus_reset();
}

void z80_main(int count) {
    z80_sync(run_slice(count));
}
