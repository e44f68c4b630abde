// The drive's 6502: its bus, on which most cycles are only counted, and its loop.
#include "cpu/m65xx/m6502.h"

#include <limits>
#include <utility>

#include "cpu/m65xx/m65xx_sequences.h"

namespace {

constexpr u8 ANE_CONSTANT = 0xEF; // what this drive's chip mixes into A

int step_cycles = 0; // of the instruction in progress

// An access that others see in its own cycle may not run ahead of them: such an instruction waits.
constexpr int NO_LIMIT = std::numeric_limits<int>::max();
int run_cycles = 0;       // of the run, before the instruction in progress
int run_limit = NO_LIMIT; // the first cycle of the run that its accesses may not reach
int effect_delay = 0;     // from the access in progress to the cycle in which it takes effect
bool waiting = false;     // the instruction in progress is to be taken back

// What taking back an instruction restores. Up to the access that waits, it has changed only PC and the
// latched request lines, so those are kept from its start and the rest as that access finds them; after it,
// the instruction runs on with what the access threw away, and everything is restored.
struct Registers {
    u16 pc;
    u8 a, x, y, s, p;
    int latched;
};
Registers taken_back{};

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

    // The first of the two writes is of the value as it was read, so only the second changes anything.
    static void modify(u16 address, auto change) {
        effect_delay = 2;
        const u8 value = read(address);
        effect_delay = 0;
        const u8 result = change(value);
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

bool m6502_access_waits() {
    if (run_cycles + step_cycles - 1 + effect_delay < run_limit) return false;
    // A read-modify-write comes back for its write, after its change: the registers are kept from the read.
    if (!std::exchange(waiting, true)) {
        taken_back.a = m6502_a, taken_back.x = m6502_x, taken_back.y = m6502_y, taken_back.s = m6502_s;
        taken_back.p = Operations::pack_status();
    }
    return true;
}

void m6502_main(int budget) {
    Operations::unpack_status();
    run_cycles = 0;
    run_limit = budget > 0 ? budget : NO_LIMIT;
    do {
        step_cycles = 0;
        taken_back.pc = m6502_pc;
        taken_back.latched = m6502_int;
        if (Sequences::interrupt_due()) [[unlikely]] {
            Chip::idle(m6502_pc);
            Chip::idle(m6502_pc);
            Sequences::enter_handler(Operations::pack_status() & ~M65XX_B);
        } else {
            Sequences::execute(Chip::read(m6502_pc++));
        }
        if (waiting) [[unlikely]] {
            waiting = false;
            m6502_pc = taken_back.pc;
            m6502_a = taken_back.a, m6502_x = taken_back.x, m6502_y = taken_back.y, m6502_s = taken_back.s;
            m6502_p = taken_back.p;
            Operations::unpack_status();
            m6502_int = taken_back.latched;
            break;
        }
        run_cycles += step_cycles;

        // The disc controller's byte-ready line is wired to the pin that sets V.
        m6502_byte_t -= step_cycles;
        if (m6502_byte_t <= 0 && m6502_byte_ready()) m6502_p |= M65XX_V;
    } while (run_cycles < budget);
    run_limit = NO_LIMIT;
    Operations::pack_status();
    m6502_sync(run_cycles);
}
