// The drive's address space and its clock, and the three lines of the serial bus.
#include "machines/c64/c1541.h"

#include "framework/state.h"
#include "machines/c64/cia.h"
#include "machines/c64/disc_head.h"
#include "machines/c64/via.h"
#include "machines/common/firmware.h"
#include "machines/common/machine.h"

namespace {

bool has_firmware = false;

// ---- The drive's clock

// The drive's crystal gives it 1,000,000 cycles a second and the C64 has 985,248, so time is counted in units
// of which a C64 cycle has 31,250 and a drive cycle 30,789. The drive's cycles are mapped onto the C64's by
// that ratio, each onto the C64 cycle in which it begins, and so its gain of 1.5% is spread evenly.
constexpr int C64_CYCLE_TIME = 31'250, DRIVE_CYCLE_TIME = 30'789;

// The slots come every 16 cycles, and the last one of a line after 15.
constexpr int SLOT_CYCLES = 16, LAST_SLOT_CYCLES = 15;

// The drive's cycles are counted, in m6502_t, from the first one that begins in the C64's cycle anchor_t
// or after it, and that one begins anchor_phase into it. The anchor is the cycle of the last slot, as the
// C64's access in that cycle sees main_t.
u32 anchor_t = 0;
int anchor_phase = 0; // less than a drive cycle

// How many of the drive's cycles begin before the C64's cycle `cycle`, counted from the anchor.
int drive_cycles_before(int cycle) {
    return (cycle * C64_CYCLE_TIME - anchor_phase + DRIVE_CYCLE_TIME - 1) / DRIVE_CYCLE_TIME;
}

// Runs the drive through the cycles that begin before the C64's cycle `cycle`, counted from the anchor: an
// instruction whose access to the bus's VIA falls in a later one waits. While the tape has the slots, the
// drive's time stands still.
void run_drive_before(u32 cycle) {
    if (cycle > SLOT_CYCLES) return;
    const int due = drive_cycles_before(int(cycle));
    if (m6502_t < due) m6502_main(due - m6502_t);
}

// ---- The serial bus. A line is low while anybody pulls it, which both ends do by setting an output.

constexpr int BUS_CIA = 1;
constexpr u8 C64_PULLS_ATN = 0x08, C64_PULLS_CLOCK = 0x10, C64_PULLS_DATA = 0x20;
constexpr u8 C64_SEES_CLOCK_HIGH = 0x40, C64_SEES_DATA_HIGH = 0x80;

// Bits 5 and 6 are the jumpers that would add to the device number.
constexpr u8 DRIVE_PULLS_DATA = 0x02, DRIVE_PULLS_CLOCK = 0x08, DRIVE_ANSWERS_ATN = 0x10;
constexpr u8 DRIVE_SEES_DATA_LOW = 0x01, DRIVE_SEES_CLOCK_LOW = 0x04, DRIVE_SEES_ATN_LOW = 0x80;

bool c64_pulls(u8 line) {
    return cia_port_output(BUS_CIA, CIA_PORT_A) & line;
}

bool drive_sets(u8 output) {
    return via_port_b_output(VIA_BUS) & output;
}

bool atn_low() {
    return c64_pulls(C64_PULLS_ATN);
}

bool clock_low() {
    return c64_pulls(C64_PULLS_CLOCK) || (has_firmware && drive_sets(DRIVE_PULLS_CLOCK));
}

// A gate pulls the line until the firmware has caught up with ATN, so that even a busy drive answers at once.
bool data_low() {
    const bool unanswered = atn_low() != drive_sets(DRIVE_ANSWERS_ATN);
    return c64_pulls(C64_PULLS_DATA) || (has_firmware && (drive_sets(DRIVE_PULLS_DATA) || unanswered));
}

u8 c1541_peeks_c64() {
    return (data_low() ? DRIVE_SEES_DATA_LOW : 0) | (clock_low() ? DRIVE_SEES_CLOCK_LOW : 0) |
           (atn_low() ? DRIVE_SEES_ATN_LOW : 0);
}

bool atn_was_low = false;

// The firmware tests itself for a second before it listens for ATN, and would miss a call made meanwhile. A
// real C64 takes longer than that to start, but one with the power-up boost does not, so the call is held.
bool starting_up = false;

void pass_on_early_call() {
    if (!(via_table(VIA_BUS)[VIA_ENABLED] & VIA_IRQ_CA1)) return;
    starting_up = false;
    if (atn_low()) via_interrupt(VIA_BUS, VIA_IRQ_CA1);
}

// ---- The address space

bool is_via(u16 address) {
    return address >= VIA_START && address < C1541_IO_END;
}

int via_at(u16 address) {
    return (address - VIA_START) / VIA_SPAN;
}

u8 port_inputs(int n, int index) {
    if (index == VIA_PORT_B) return n == VIA_BUS ? c1541_peeks_c64() : c1541_peeks_disc();
    return n == VIA_BUS ? NOBODY_ANSWERS : disc_head_byte;
}

void settle() {
    via_update_irq();
    disc_head_settle();
    atn_was_low = atn_low();
    starting_up = false;
}

} // namespace

int bdos_load(const char* name) {
    const ByteSpan rom = ByteSpan(c1541_mem).subspan(C1541_ROM_START);
    has_firmware = rom_load(name, rom) == RomFile::FITS;
    return !has_firmware;
}

void c1541_reset() {
    m6502_reset();
    via_reset();
    settle();
    starting_up = true;
}

// A snapshot does not hold where the drive's cycles fall among the C64's, so they begin together.
void c1541_restore() {
    settle();
    anchor_t = main_t;
    anchor_phase = 0;
    m6502_t = 0;
}

// A slot pays the drive for the cycles that begin before it, and anchors its count there. A longer time
// since the last slot is the line's last, stretched by a faster clock, or one in which the drive stood still.
void m6510_62500hz_disc() {
    if (!has_firmware) return;
    const u32 now = main_t + 1;
    const int cycles = now - anchor_t <= SLOT_CYCLES ? int(now - anchor_t) : LAST_SLOT_CYCLES;
    const int begun = drive_cycles_before(cycles);
    anchor_phase += begun * DRIVE_CYCLE_TIME - cycles * C64_CYCLE_TIME;
    anchor_t = now;
    m6502_t -= begun;
    if (m6502_t < 0) m6502_main(-m6502_t);
}

void c1541_catch_up() {
    if (has_firmware) run_drive_before(main_t - anchor_t + 1);
}

void m6502_sync(int cycles) {
    m6502_t += cycles;
    via_count(cycles);
    if (disc_swap_t > 0) disc_swap_t -= cycles;
    if (starting_up) pass_on_early_call();
}

// Where nothing answers, the bus still holds the last byte of the instruction.
u8 m6502_recv(u16 address) {
    if (!is_via(address)) return address >> 8;
    const int n = via_at(address), index = address % VIA_REGISTERS;
    if (n == VIA_BUS && m6502_access_waits()) return 0;
    return via_recv(n, index, port_inputs(n, index));
}

void m6502_send(u16 address, u8 value) {
    if (!is_via(address)) return;
    const int n = via_at(address), index = address % VIA_REGISTERS;
    if (n == VIA_BUS && m6502_access_waits()) return;
    via_send(n, index, value);
    if (n == VIA_DISC && (index == VIA_PORT_B || index == VIA_DIRECTION_B)) c1541_pokes_disc();
}

bool c1541_motor_on() {
    return via_port_b_output(VIA_DISC) & DISC_LINE_MOTOR;
}

bool c1541_led_on() {
    return via_port_b_output(VIA_DISC) & DISC_LINE_LED;
}

u8 c64_peeks_c1541() {
    if (has_firmware) run_drive_before(main_t - anchor_t);
    return (clock_low() ? 0 : C64_SEES_CLOCK_HIGH) | (data_low() ? 0 : C64_SEES_DATA_HIGH);
}

void c64_pokes_c1541() {
    if (atn_low() && !atn_was_low) via_interrupt(VIA_BUS, VIA_IRQ_CA1);
    atn_was_low = atn_low();
}
