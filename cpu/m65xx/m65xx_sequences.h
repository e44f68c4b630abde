// Every instruction of the NMOS 6502 as its sequence of bus cycles, written once for both cores:
// the 6510 performs each cycle on the C64's bus, while the drive's 6502 only counts the idle ones.
#pragma once

#include <utility>

#include "cpu/m65xx/m65xx_operations.h"

inline constexpr u16 M65XX_VECTOR_NMI = 0xFFFA, M65XX_VECTOR_RESET = 0xFFFC, M65XX_VECTOR_IRQ = 0xFFFE;

// `Chip` has only static members:
//   pc, a, x, y, s, p, latched, ram      the registers, the latched request lines, the stack's memory
//   latch()                              samples the request lines
//   read, write, zero_read, zero_write   one cycle with its access
//   idle(address)                        one cycle whose read is thrown away
//   read_tick(), write_tick()            one cycle alone
//   modify(address, change)              the last three cycles of a read-modify-write
//   store_high(base, address, value)     the last two of SHA, SHS, SHX and SHY
//   take_vector(), ane_constant(), jam() where the chips differ
//   on_return(), on_absolute_store(), on_break_opcode()   occasions to end the run
template <typename Chip>
class M65xxSequences {
    using enum M65xxOperation;
    using enum M65xxMode;
    using Operations = M65xxOperations<Chip>;

public:
    static void reset(u16 start) {
        pc = start;
        a = x = y = 0;
        s = STACK_AT_RESET;
        p = M65XX_ONE | M65XX_B | M65XX_I;
        Chip::latched = 0;
    }

    // The maskable lines are all worth less than the I flag, and the NMI is worth more.
    static bool interrupt_due() { return (p & M65XX_I) < Chip::latched; }

    // The last five cycles of an interrupt entry or of BRK.
    static void enter_handler(u8 status) {
        push_pc();
        push(status);
        p |= M65XX_I;
        pc = Chip::take_vector();
        Chip::read_tick();
        Chip::latch();
        Chip::read_tick();
    }

    // Runs an instruction from its second cycle on.
    [[gnu::always_inline]] static void execute(u8 opcode) {
        dispatch(opcode, std::make_integer_sequence<int, M65XX_OPCODES.size()>());
    }

private:
    static constexpr u16& pc = Chip::pc;
    static constexpr u8 &a = Chip::a, &x = Chip::x, &y = Chip::y, &s = Chip::s, &p = Chip::p;

    static constexpr u8 STACK_AT_RESET = 0xFF;
    static constexpr u8 OPCODE_SEI = 0x78;
    static constexpr u8 OPCODE_BREAK = 0xFA; // a NOP that the debugger can stop at

    // The compiler makes one jump table of these comparisons.
    template <int... OPCODE>
    [[gnu::always_inline]] static void dispatch(int opcode, std::integer_sequence<int, OPCODE...>) {
        static_cast<void>(((opcode == OPCODE ? (instruction<OPCODE>(), true) : false) || ...));
    }

    template <int OPCODE>
    [[gnu::always_inline]] static void instruction() {
        constexpr M65xxOperation OPERATION = M65XX_OPCODES[OPCODE].operation;
        constexpr M65xxMode MODE = M65XX_OPCODES[OPCODE].mode;
        if constexpr (OPCODE == OPCODE_BREAK) Chip::on_break_opcode();

        if constexpr (OPERATION <= SBX) {
            Operations::template consume<OPERATION>(read_operand<MODE>());
        } else if constexpr (OPERATION <= SRE) {
            modify_operand<OPERATION, MODE>();
        } else if constexpr (OPERATION <= STY) {
            write_operand<MODE>(Operations::template stored<OPERATION>());
            if constexpr (MODE == ABS && OPERATION != SAX) Chip::on_absolute_store();
        } else if constexpr (OPERATION <= SHY) {
            const u16 base = base_address<MODE>();
            Chip::store_high(base, base + index<MODE>(), Operations::template stored<OPERATION>());
        } else if constexpr (OPERATION <= BVS) {
            branch(Operations::template taken<OPERATION>());
        } else if constexpr (OPERATION <= TYA) {
            last_idle(pc);
            Operations::template implied<OPERATION>();
        } else if constexpr (OPERATION == NOP) {
            skip_operand<MODE>();
        } else if constexpr (OPERATION == JMP) {
            jump<MODE>();
        } else {
            control<OPERATION>();
        }
    }

    // ---- Single cycles. The request lines are sampled just before an instruction's last.

    static u8 fetch() { return Chip::read(pc++); }

    static u8 last_read(u16 address) {
        Chip::latch();
        return Chip::read(address);
    }

    static void last_idle(u16 address) {
        Chip::latch();
        Chip::idle(address);
    }

    static void push(u8 value) {
        Chip::write_tick();
        Chip::ram[M65XX_STACK + s--] = value;
    }

    static u8 pull() {
        Chip::read_tick();
        return Chip::ram[M65XX_STACK + ++s];
    }

    static void push_pc() {
        push(pc >> 8);
        push(pc & 0xFF);
    }

    // ---- Addressing

    static constexpr bool in_zero_page(M65xxMode mode) { return mode == ZPG || mode == ZPX || mode == ZPY; }

    // The address on the bus before a carry reaches its high byte.
    static u16 uncarried(u16 base, u16 address) { return (base & 0xFF00) | (address & 0x00FF); }

    template <M65xxMode MODE>
    static u8 index() {
        return MODE == ZPX || MODE == IZX || MODE == ABX ? x : y;
    }

    template <M65xxMode MODE>
    static u8 zero_page_address() {
        const u8 base = fetch();
        if constexpr (MODE == ZPG || MODE == IZY) return base;
        Chip::idle(pc);
        return base + index<MODE>();
    }

    // The two bytes of an absolute operand or of a zero-page pointer.
    template <M65xxMode MODE>
    static u16 base_address() {
        if constexpr (MODE == IZX || MODE == IZY) {
            const u8 pointer = zero_page_address<MODE>();
            const u8 low = Chip::zero_read(pointer);
            return Chip::zero_read(pointer + 1) << 8 | low;
        } else {
            const u8 low = fetch();
            return fetch() << 8 | low;
        }
    }

    // A read spends a cycle on the index's carry only when there is one; a write always does.
    template <M65xxMode MODE, bool WRITES>
    static u16 effective_address() {
        const u16 base = base_address<MODE>();
        if constexpr (MODE == ABS || MODE == IZX) return base;
        const u16 address = base + index<MODE>();
        const u16 early = uncarried(base, address);
        if (WRITES || early != address) Chip::idle(early);
        return address;
    }

    template <M65xxMode MODE>
    static u8 read_operand() {
        if constexpr (MODE == IMM) {
            return last_read(pc++);
        } else if constexpr (in_zero_page(MODE)) {
            const u8 address = zero_page_address<MODE>();
            Chip::latch();
            return Chip::zero_read(address);
        } else {
            return last_read(effective_address<MODE, false>());
        }
    }

    template <M65xxMode MODE>
    static void write_operand(u8 value) {
        if constexpr (in_zero_page(MODE)) {
            const u8 address = zero_page_address<MODE>();
            Chip::latch();
            Chip::zero_write(address, value);
        } else {
            const u16 address = effective_address<MODE, true>();
            Chip::latch();
            Chip::write(address, value);
        }
    }

    template <M65xxOperation OPERATION, M65xxMode MODE>
    static void modify_operand() {
        const auto change = [](u8 value) { return Operations::template modified<OPERATION>(value); };
        if constexpr (MODE == ACC) {
            last_idle(pc);
            a = change(a);
        } else if constexpr (in_zero_page(MODE)) {
            const u8 address = zero_page_address<MODE>();
            const u8 result = change(Chip::zero_read(address));
            Chip::write_tick();
            Chip::latch();
            Chip::zero_write(address, result);
        } else {
            Chip::modify(effective_address<MODE, true>(), change);
        }
    }

    // The NOPs take as long as a read in their mode.
    template <M65xxMode MODE>
    static void skip_operand() {
        if constexpr (MODE == IMP) {
            last_idle(pc);
        } else if constexpr (MODE == IMM) {
            last_idle(pc++);
        } else if constexpr (in_zero_page(MODE)) {
            Chip::idle(pc++);
            if constexpr (MODE == ZPX) Chip::idle(pc);
            last_idle(pc);
        } else {
            last_idle(effective_address<MODE, false>());
        }
    }

    // ---- Flow and stack

    // A branch within the page does not sample the lines again, and so delays an interrupt.
    static void branch(bool taken) {
        const auto offset = i8(last_read(pc++));
        if (!taken) return;
        const u16 next = pc;
        Chip::idle(next);
        pc = next + offset;
        if (uncarried(next, pc) != pc) last_idle(uncarried(next, pc));
    }

    // The pointer of an indirect jump wraps within its page.
    template <M65xxMode MODE>
    static void jump() {
        const u16 source = MODE == IND ? base_address<ABS>() : pc;
        const u8 low = Chip::read(source);
        pc = last_read(MODE == IND ? uncarried(source, source + 1) : source + 1) << 8 | low;
    }

    static void call() {
        const u8 low = fetch();
        Chip::read_tick();
        push_pc();
        pc = last_read(pc) << 8 | low;
    }

    static void begin_pull() {
        Chip::idle(pc);
        Chip::idle(pc);
    }

    static void pull_status() {
        p = pull();
        Operations::unpack_status();
    }

    static void return_from_call() {
        begin_pull();
        const u8 low = pull();
        pc = (pull() << 8 | low) + 1;
        Chip::latch();
        Chip::read_tick();
        Chip::on_return();
    }

    static void return_from_interrupt() {
        begin_pull();
        pull_status();
        const u8 low = pull();
        Chip::latch();
        pc = pull() << 8 | low;
        Chip::on_return();
    }

    // One more instruction runs before a waiting request is taken, unless it would shut the request out.
    static void allow_interrupts() {
        if (last_read(pc) != OPCODE_SEI) Chip::latched = 0;
        p &= ~M65XX_I;
    }

    template <M65xxOperation OPERATION>
    static void control() {
        switch (OPERATION) {
        case JSR: call(); break;
        case RTS: return_from_call(); break;
        case RTI: return_from_interrupt(); break;
        case CLI: allow_interrupts(); break;
        case JAM: Chip::jam(); break;
        case BRK:
            Chip::idle(pc++);
            enter_handler(Operations::pack_status());
            break;
        case PHA:
        case PHP:
            Chip::idle(pc);
            Chip::latch();
            push(OPERATION == PHA ? a : Operations::pack_status());
            break;
        case PLA:
            begin_pull();
            Chip::latch();
            a = Operations::tested(pull());
            break;
        case PLP:
            begin_pull();
            Chip::latch();
            pull_status();
            break;
        }
    }
};
