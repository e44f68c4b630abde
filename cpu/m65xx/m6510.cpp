// The 6510: its bus, on which every cycle advances the machine, and its loop.
#include "cpu/m65xx/m6510.h"

#include <algorithm>

#include "cpu/m65xx/m6510_bus.h"
#include "cpu/m65xx/m65xx_sequences.h"
#include "cpu/m65xx/reu_dma.h"
#include "framework/debugger/debug_state.h"
#include "framework/state.h"

namespace {

constexpr u8 ANE_WITH_TAPE = 0xEF, ANE_WITHOUT_TAPE = 0xEE;

int elapsed = 0;    // cycles of this run
int run_length = 0; // cycles after which it ends

void stop_in_debugger() {
    session_signal |= SESSION_SIGNAL_DEBUG;
    run_length = 0;
}

// The bus cycles stay out of line: the machine's tick can then be inlined into these few functions,
// and an instruction is no more than a short row of calls.
struct Chip {
    static constexpr u16& pc = m6510_pc;
    static constexpr u8 &a = m6510_a, &x = m6510_x, &y = m6510_y, &s = m6510_s, &p = m6510_p;
    static constexpr int& latched = m6510_int;
    static constexpr auto& ram = mem_ram;

    static void latch() { m6510_int = m6510_irq; }

    static void tick(int kind) {
        const int cycles = m6510_tick(kind);
        elapsed += cycles;
    }

    [[gnu::noinline]] static void read_tick() { tick(M6510_TICK_READ); }
    [[gnu::noinline]] static void write_tick() { tick(M6510_TICK_WRITE); }

    [[gnu::noinline]] static u8 read(u16 address) {
        const u8 flags = mmu_bit[address >> 8];
        tick(M6510_TICK_READ);
        return m6510_load(address, flags);
    }

    [[gnu::noinline]] static void write(u16 address, u8 value) {
        const u8 flags = mmu_bit[address >> 8];
        tick(M6510_TICK_WRITE);
        m6510_store(address, flags, value);
    }

    static void dummy_read(u16 address) {
        if (mmu_bit[address >> 8] & MMU_BIT_DUMMY_RECV) [[unlikely]]
            m6510_recv(address);
    }

    [[gnu::noinline]] static void idle(u16 address) {
        tick(M6510_TICK_READ);
        dummy_read(address);
    }

    [[gnu::noinline]] static u8 zero_read(u8 address) {
        tick(M6510_TICK_READ);
        if (address < mmu_cfg.size()) [[unlikely]]
            return mmu_cfg_get(address);
        return mem_ram[address];
    }

    [[gnu::noinline]] static void zero_write(u8 address, u8 value) {
        tick(M6510_TICK_WRITE);
        if (address < mmu_cfg.size()) [[unlikely]] {
            mmu_cfg[address] = value;
            mmu_update();
        } else {
            mem_ram[address] = value;
        }
    }

    // While it works on the value, the processor writes it back as it was.
    static void modify(u16 address, auto change) {
        const u8 flags = mmu_bit[address >> 8];
        const u8 value = read(address);
        write_tick();
        if (flags & MMU_BIT_DUMMY_SEND) m6510_send(address, value);
        const u8 result = change(value);
        latch();
        write_tick();
        m6510_store(address, flags, result);
    }

    // The register collides with the address's incremented high byte on the internal bus. A carry puts
    // the outcome on the address lines too, and a stall lets the register reach the data lines whole.
    [[gnu::noinline]] static void store_high(u16 base, u16 address, u8 value) {
        const u8 high = base >> 8;
        const u8 low = address & 0xFF;
        const int before = elapsed;
        idle(high << 8 | low);
        m6510_what = elapsed - before;
        const u8 mixed = value & (high + 1);
        latch();
        write(address >> 8 == high ? address : mixed << 8 | low, m6510_what > 1 ? value : mixed);
    }

    static u16 take_vector() {
        u16 vector = M65XX_VECTOR_IRQ;
        if (m6510_int & M6510_IRQ_NMI) {
            vector = M65XX_VECTOR_NMI;
            m6510_irq &= ~M6510_IRQ_NMI;
        }
        const ReadPage& page = mmu_rom[vector >> 8];
        return page[vector + 1] << 8 | page[vector];
    }

    // It varies from chip to chip, and some tape loaders rely on bit 0.
    static u8 ane_constant() { return m6510_tape_inserted() ? ANE_WITH_TAPE : ANE_WITHOUT_TAPE; }

    static void jam() {
        --m6510_pc;
        stop_in_debugger();
    }

    static void on_return() {
        if (m6510_s > debug_trap_sp) stop_in_debugger();
    }

    static void on_absolute_store() {
        if (reu_size) run_length = 0;
    }

    static void on_break_opcode() {
        if (debug_break) stop_in_debugger();
    }
};

using Operations = M65xxOperations<Chip>;
using Sequences = M65xxSequences<Chip>;

// The first cycle passes even when the VIC-II has just asked for the bus; only then does the fetch wait.
void wait_for_bus() {
    if (vicii_takeover) [[unlikely]]
        Chip::read_tick();
}

void take_interrupt() {
    wait_for_bus();
    Chip::dummy_read(m6510_pc);
    Chip::idle(m6510_pc);
    if (debug_inter) {
        debug_inter = false;
        stop_in_debugger();
    }
    Sequences::enter_handler(Operations::pack_status() & ~M65XX_B);
}

[[gnu::noinline]] void serve_debug_point(u8& point) {
    const u8 marks = point;
    if (marks & DEBUG_POINT_STOP) stop_in_debugger();
    if (marks & DEBUG_POINT_TRAP) {
        Operations::pack_status();
        m6510_magick();
        Operations::unpack_status();
    }
    if (const std::size_t logged = marks & DEBUG_POINT_LOG) {
        const std::array registers{Operations::pack_status(), m6510_a, m6510_x, m6510_y, m6510_s};
        if (debug_logbyte(registers[std::min(logged, registers.size()) - 1])) point &= ~DEBUG_POINT_LOG;
    }
}

} // namespace

void m6510_reset() {
    Sequences::reset(m6510_start);
    reu_dma_reset();
}

int m6510_main(int budget) {
    if (reu_size) {
        reu_dma_main(budget);
        return m6510_p;
    }
    Operations::unpack_status();
    elapsed = 0;
    run_length = budget;
    do {
        const u8 flags = mmu_bit[m6510_pc >> 8];
        Chip::tick(M6510_TICK_WRITE);
        if (Sequences::interrupt_due()) [[unlikely]] {
            take_interrupt();
        } else {
            wait_for_bus();
            Sequences::execute(m6510_load(m6510_pc++, flags));
        }
        if (debug_point[m6510_pc]) [[unlikely]]
            serve_debug_point(debug_point[m6510_pc]);
    } while (elapsed < run_length);
    return Operations::pack_status();
}
