// The Plus's three sound DMA channels. Each runs a list of 16-bit instructions in the machine's own
// 64 KB, one at every HSYNC, and writes the AY's registers without the processor.
#include <optional>

#include "devices/psg/psg.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/plus.h"

namespace {

// An instruction with none of the first three bits loads a register. They may be combined.
constexpr u16 OP_PAUSE = 0x1000, OP_REPEAT = 0x2000, OP_CONTROL = 0x4000, OP_COUNT = 0x0FFF;
constexpr u16 CONTROL_LOOP = 0x0001, CONTROL_INTERRUPT = 0x0010, CONTROL_STOP = 0x0020;

constexpr int LOAD_TIME = 8; // microseconds, for which the PPI is taken

std::array<std::optional<u16>, PLUS_DMA_CHANNELS> plus_dma_cache; // what each has fetched on this line

// Counts a line of the channel's pause, and tells whether that goes on.
bool pauses(int channel) {
    DmaCounters& counters = plus_dma_regs[channel];
    if (counters.pause_count == 0) return false;
    if (counters.prescaler_count) {
        --counters.prescaler_count;
    } else {
        counters.prescaler_count = plus_dma_registers(channel)[DMA_PRESCALER];
        --counters.pause_count;
    }
    return counters.pause_count != 0;
}

bool fetch(int channel) {
    plus_dma_cache[channel].reset();
    if (!(plus_bank[PLUS_BANK_DCSR] >> channel & 1) || pauses(channel)) return false;
    const ByteSpan registers = plus_dma_registers(channel);
    const u16 address = mgetii(registers, DMA_ADDRESS);
    constexpr int INSTRUCTION_SIZE = 2; // a word, at an even address
    plus_dma_cache[channel] = mgetii(mem_ram, address & ~1);
    mputii(registers, DMA_ADDRESS, address + INSTRUCTION_SIZE);
    return true;
}

void load(int index, u8 value) {
    if (index < PSG_PORT_B || (index == PSG_PORT_B && (psg_table[PSG_MIXER] & PSG_MIXER_PORT_B_OUTPUT)))
        psg_table_sendto(index, value);
}

// Returns the microseconds that it takes.
int execute(int channel, u16 instruction) {
    if (!(instruction & (OP_PAUSE | OP_REPEAT | OP_CONTROL))) {
        load(instruction >> 8, u8(instruction));
        return LOAD_TIME;
    }
    DmaCounters& counters = plus_dma_regs[channel];
    const ByteSpan registers = plus_dma_registers(channel);
    if (instruction & OP_PAUSE) counters.pause_count = instruction & OP_COUNT;
    if (instruction & OP_REPEAT) {
        counters.loop_count = instruction & OP_COUNT;
        counters.loop_address = mgetii(registers, DMA_ADDRESS);
    }
    if (instruction & OP_CONTROL) {
        if ((instruction & CONTROL_LOOP) && counters.loop_count) {
            --counters.loop_count;
            mputii(registers, DMA_ADDRESS, counters.loop_address);
        }
        if (instruction & CONTROL_INTERRUPT) z80_irq |= Z80_IRQ_DMA0 >> channel;
        if (instruction & CONTROL_STOP) plus_bank[PLUS_BANK_DCSR] &= ~(1 << channel);
    }
    return 1;
}

} // namespace

// An idle channel takes no time, and the last channel's fetch overlaps the first execution.
void plus_dma_stage() {
    while (plus_dma_index < DMA_STAGE_EXECUTE) {
        if (!fetch(plus_dma_index++)) continue;
        plus_dma_delay = 1;
        if (plus_dma_index < DMA_STAGE_EXECUTE) return;
    }
    while (plus_dma_index < DMA_STAGE_EXECUTE + PLUS_DMA_CHANNELS) {
        const int channel = plus_dma_index++ - DMA_STAGE_EXECUTE;
        const std::optional<u16> instruction = plus_dma_cache[channel];
        if (!instruction) continue;
        plus_dma_delay = execute(channel, *instruction);
        return;
    }
}
