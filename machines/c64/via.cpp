// A VIA's registers, flags and timer 1.
#include "machines/c64/via.h"

#include <algorithm>

#include "framework/helpers/byte_order.h"

namespace {

// Most registers are plain bytes in the drive's memory, and the switches in via_recv and via_send
// pick out those whose access has a side effect. Flags come from timer 1 here or from outside
// through via_interrupt. Each change to the flags or the enable mask ends in via_update_irq, which
// works out the line afresh from both chips.
constexpr u8 IRQ_SOURCES = 0x7F, IRQ_RAISED = 0x80, ENABLE_SET = 0x80;

bool requesting(int n) {
    return via_table(n)[VIA_FLAGS] & via_table(n)[VIA_ENABLED] & IRQ_SOURCES;
}

void acknowledge(int n, u8 sources) {
    via_table(n)[VIA_FLAGS] &= ~sources;
    via_update_irq();
}

// The timer runs freely: the cycle after zero raises the flag and takes the latch.
void count_timer(int n, int cycles) {
    const auto registers = via_table(n);
    int count = mgetii(registers, VIA_TIMER_1) - cycles;
    if (count < 0) {
        const int latch = mgetii(registers, VIA_LATCH_1);
        // With 3 left, a latch of 10 and 5 cycles to run, count is -2 and the result 10 - 1 % 11 =
        // 9. The period is latch + 1, so a latch of 0 cannot divide by zero.
        count = latch - (-count - 1) % (latch + 1);
        via_interrupt(n, VIA_IRQ_TIMER_1);
    }
    mputii(registers, VIA_TIMER_1, count);
}

} // namespace

void via_reset() {
    for (int n = 0; n < VIA_COUNT; ++n) std::ranges::fill(via_table(n), 0);
    via_update_irq();
}

u8 via_recv(int n, int index, u8 inputs) {
    const auto registers = via_table(n);
    switch (index) {
    case VIA_PORT_B: return via_port_b_output(n) | (inputs & ~registers[VIA_DIRECTION_B]);
    case VIA_PORT_A: acknowledge(n, VIA_IRQ_CA1); return inputs;
    case VIA_PORT_A_QUIET: return inputs;
    case VIA_TIMER_1: acknowledge(n, VIA_IRQ_TIMER_1); break;
    case VIA_TIMER_2: acknowledge(n, VIA_IRQ_TIMER_2); break;
    case VIA_FLAGS: return (registers[index] & IRQ_SOURCES) | (requesting(n) ? IRQ_RAISED : 0);
    case VIA_ENABLED: return registers[index] | ENABLE_SET;
    }
    return registers[index];
}

void via_send(int n, int index, u8 value) {
    const auto registers = via_table(n);
    switch (index) {
    case VIA_PORT_A_QUIET: registers[VIA_PORT_A] = value; break;
    case VIA_TIMER_1: registers[VIA_LATCH_1] = value; break;
    case VIA_TIMER_1 + 1:
        registers[VIA_LATCH_1 + 1] = value;
        // The latch's high byte must be stored first, as the counter takes both bytes from it. A
        // write to the low byte alone leaves the counter running.
        mputii(registers, VIA_TIMER_1, mgetii(registers, VIA_LATCH_1));
        acknowledge(n, VIA_IRQ_TIMER_1);
        break;
    case VIA_TIMER_2 + 1:
        registers[index] = value;
        acknowledge(n, VIA_IRQ_TIMER_2);
        break;
    case VIA_FLAGS: acknowledge(n, value); break;
    case VIA_ENABLED:
        // Bit 7 of the value chooses between setting and clearing: 0xC0 enables timer 1, 0x40
        // disables it, and the other sources keep their state.
        registers[index] =
            (value & ENABLE_SET ? registers[index] | value : registers[index] & ~value) & IRQ_SOURCES;
        via_update_irq();
        break;
    default: registers[index] = value; break;
    }
}

void via_interrupt(int n, u8 source) {
    via_table(n)[VIA_FLAGS] |= source;
    via_update_irq();
}

void via_update_irq() {
    m6502_irq = requesting(VIA_BUS) || requesting(VIA_DISC);
}

void via_count(int cycles) {
    count_timer(VIA_BUS, cycles);
    count_timer(VIA_DISC, cycles);
}
