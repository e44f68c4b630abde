// The drive's 6502: its bus, on which most cycles are only counted, and its loop.
#include "cpu/m65xx/m6502.h"

#include "cpu/m65xx/m65xx_sequences.h"

namespace {

constexpr u8 ANE_CONSTANT = 0xEF; // what this drive's chip mixes into A

int step_cycles = 0; // of the instruction in progress

u16 rom_word(u16 address) {
    return c1541_mem[address + 1] << 8 | c1541_mem[address];
}

// Nothing in the drive notices a dummy access, so a cycle is only counted unless it carries data.
struct Chip {
    static constexpr u16& pc = m6502_pc;
    static constexpr u8 &a = m6502_a, &x = m6502_x, &y = m6502_y, &s = m6502_s, &p = m6502_p;
    static constexpr int& latched = m6502_int;
    static constexpr auto& ram = c1541_mem;

    static void latch() { m6502_int = m6502_irq; }

    static void read_tick() { ++step_cycles; }
    static void write_tick() { ++step_cycles; }
    static void idle(u16) { ++step_cycles; }

    [[gnu::always_inline]] static u8 read(u16 address) {
        read_tick();
        if (address >= C1541_ROM_START) return c1541_mem[address];
        if (address < C1541_IO_START) return c1541_mem[address % C1541_RAM_SIZE];
        return m6502_recv(address);
    }

    static void write(u16 address, u8 value) {
        write_tick();
        if (address < C1541_IO_START)
            c1541_mem[address % C1541_RAM_SIZE] = value;
        else if (address < C1541_IO_END)
            m6502_send(address, value);
    }

    static u8 zero_read(u8 address) {
        read_tick();
        return c1541_mem[address];
    }

    static void zero_write(u8 address, u8 value) {
        write_tick();
        c1541_mem[address] = value;
    }

    static void modify(u16 address, auto change) {
        const u8 result = change(read(address));
        write_tick();
        latch();
        write(address, result);
    }

    static void store_high(u16, u16 address, u8 value) {
        read_tick();
        latch();
        write(address, value);
    }

    static u16 take_vector() { return rom_word(M65XX_VECTOR_IRQ); }
    static u8 ane_constant() { return ANE_CONSTANT; }

    // Nobody could switch a stuck drive off and on again, so it does that itself.
    static void jam() {
        c1541_reset();
        M65xxOperations<Chip>::unpack_status();
        step_cycles += 2;
    }

    // Only its budget ends a run of the drive.
    static void on_return() {}
    static void on_absolute_store() {}
    static void on_break_opcode() {}
};

using Operations = M65xxOperations<Chip>;
using Sequences = M65xxSequences<Chip>;

} // namespace

void m6502_reset() {
    Sequences::reset(rom_word(M65XX_VECTOR_RESET));
}

void m6502_main(int budget) {
    Operations::unpack_status();
    int elapsed = 0;
    do {
        step_cycles = 0;
        if (Sequences::interrupt_due()) [[unlikely]] {
            Chip::idle(m6502_pc);
            Chip::idle(m6502_pc);
            Sequences::enter_handler(Operations::pack_status() & ~M65XX_B);
        } else {
            Sequences::execute(Chip::read(m6502_pc++));
        }
        elapsed += step_cycles;

        // The disc controller's byte-ready line is wired to the pin that sets V.
        m6502_byte_t -= step_cycles;
        if (m6502_byte_t <= 0 && m6502_byte_ready()) m6502_p |= M65XX_V;
    } while (elapsed < budget);
    Operations::pack_status();
    m6502_sync(elapsed);
}
