// The Gate Array's registers and its interrupt timer.
#include "machines/cpc/gate_array.h"

#include "machines/common/machine.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/palette.h"
#include "machines/cpc/plus.h"

namespace {

// The top two bits of a value say which register it is for.
enum Register { PEN_SELECT, PEN_COLOUR, MODE_AND_ROMS, RAM_CONFIGURATION };
constexpr int REGISTER_SHIFT = 6; // the top two bits of the value
constexpr u8 RAM_CONFIGURATION_BITS = 0x3F, MCR_RESTARTS_TIMER = 0x10, MCR_IS_RMR2 = 0x20;

constexpr u16 GATE_ARRAY_LINE = 0x4000;

// A firmware begins by writing the mode register with an instruction that ends here.
constexpr u16 FIRMWARE_RESTART_PC = 5;

constexpr int IRQ_PERIOD = 52, IRQ_VSYNC_DELAY = 2;

void mode_and_roms_send(u8 value) {
    if (value & MCR_RESTARTS_TIMER) {
        z80_irq &= ~Z80_IRQ_RASTER;
        irq_timer = 0;
    }
    gate_mcr = value & (MCR_MODE | MCR_LOWER_ROM_OFF | MCR_UPPER_ROM_OFF);
    if (!(value & MCR_LOWER_ROM_OFF) && z80_pc == FIRMWARE_RESTART_PC) {
        ram_dirty = RAM_BLOCK_KBYTES;
        snap_done = false;
        plus_8k_bug = 0;
    }
}

// The Plus's raster interrupt, once programmed, takes the place of this one.
void raise_interrupt() {
    if (!plus_raster_line()) z80_irq |= Z80_IRQ_RASTER;
}

} // namespace

void gate_reset() {
    irq_delay = irq_timer = 0;
    gate_index = gate_rom = gate_ram = gate_mcr = 0;
    gate_table = {};
    ram_dirty = RAM_BLOCK_KBYTES;
    mmu_update();
    video_xlat_clut();
}

void gate_send(u16 port, u8 value) {
    const int target = value >> REGISTER_SHIFT;
    if (target == RAM_CONFIGURATION) {
        // A8 and A9, inverted, choose among the quarters of the largest expansions.
        constexpr int A8_TO_BIT_6 = 2;
        gate_ram = (value & RAM_CONFIGURATION_BITS) | (~port >> A8_TO_BIT_6 & ram_extra());
        mmu_update();
    } else if (!(port & GATE_ARRAY_LINE)) {
        return;
    } else if (target == PEN_SELECT) {
        gate_table_select(value);
    } else if (target == PEN_COLOUR) {
        gate_table_send(value);
    } else {
        if (plus_fitted() && plus_gate_enabled && (value & MCR_IS_RMR2))
            plus_gate_mcr = value & (RMR2_PAGE | RMR2_PLACE);
        else
            mode_and_roms_send(value);
        mmu_update();
    }
}

// VSYNC puts the timer in step with the frame, with an interrupt unless the last one was too recent.
void gate_irq_step() {
    ++irq_timer;
    if (irq_delay) {
        if (irq_delay++ < IRQ_VSYNC_DELAY) return;
        if (irq_timer >= IRQ_TIMER_LATE) raise_interrupt();
        irq_timer = irq_delay = 0;
    } else if (irq_timer >= IRQ_PERIOD) {
        raise_interrupt();
        irq_timer = 0;
    }
}
