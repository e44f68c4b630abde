// A CIA's timers, serial register, clock and ports. The timers are stepped only when something is due.
#include "machines/c64/cia.h"

#include <algorithm>
#include <utility>

#include "cpu/m65xx/m6510.h"
#include "devices/disc_settings.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/decimal.h"
#include "framework/state.h"
#include "machines/c64/c1541.h"
#include "machines/c64/cycles.h"
#include "machines/c64/vicii.h"
#include "machines/common/machine.h"

namespace {

constexpr int FIRST = 0, SECOND = 1;
constexpr std::array IRQ_LINE{M6510_IRQ_CIA, M6510_IRQ_NMI};
constexpr u8 IRQ_SOURCES = 0x1F, IRQ_MASK_SET = 0x80;

constexpr u8 CONTROL_START = 0x01, CONTROL_ONE_SHOT = 0x08, CONTROL_LOAD = 0x10;
constexpr u8 CONTROL_COUNT_PIN = 0x20; // nothing drives that pin, so such a timer stands still
constexpr u8 CONTROL_B_COUNT_A = 0x40, CONTROL_B_ALARM = 0x80;

// ---- The serial register

constexpr int SERIAL_UNDERFLOWS = 16;                         // two for each bit
constexpr int TIMER_BYTES = 2, LATCH_BYTES = 2 * TIMER_BYTES; // both timers' latches, low byte first
constexpr u8 PORTS_RESET = 0xFF, LATCHES_RESET = 0xFF;
constexpr int KEYBOARD_ROWS = 8;

// Whether that was the byte's last. With nothing to send, the count runs on freely.
bool count_serial_bit(int n) {
    cia_serials[n] = int(u32(cia_serials[n]) - 1);
    if (cia_serials[n] != 0 || cia_serialz[n] == 0) return false;
    cia_serials[n] = SERIAL_UNDERFLOWS;
    --cia_serialz[n];
    return true;
}

void queue_serial_byte(int n) {
    if (cia_serialz[n] == 0) cia_serials[n] = SERIAL_UNDERFLOWS - 1;
    cia_serialz[n] = cia_serialz[n] ? 2 : 1;
}

// ---- Timers

std::array<bool, CIA_COUNT> cia_minor_a, cia_minor_b; // the timer counts cycles
std::array<bool, CIA_COUNT> cia_major_b;              // timer B counts timer A's underflows

struct Timer {
    int chip;
    u8 irq_source;
    u8& state;
    int& count;
    int& event;
    u8& control;
    ByteView latch;
    bool counts_cycles;
};

Timer timer_a(int n) {
    return {n,
            CIA_IRQ_TIMER_A,
            cia_state_a[n],
            cia_count_a[n],
            cia_event_a[n],
            cia_table(n)[CIA_CONTROL_A],
            cia_table(n).subspan(CIA_TIMER_A, TIMER_BYTES),
            cia_minor_a[n]};
}

Timer timer_b(int n) {
    return {n,
            CIA_IRQ_TIMER_B,
            cia_state_b[n],
            cia_count_b[n],
            cia_event_b[n],
            cia_table(n)[CIA_CONTROL_B],
            cia_table(n).subspan(CIA_TIMER_B, TIMER_BYTES),
            cia_minor_b[n]};
}

// The counters were right when main_t was counted_t, and from then on only count down for quiet_span cycles.
u32 counted_t = 0, quiet_span = 0;
constexpr int LONGEST_SPAN = 0x10000;

bool counts_down(const Timer& timer) {
    return timer.state == CIA_STATE_COUNTING && timer.counts_cycles;
}

int quiet_cycles(const Timer& timer) {
    if (timer.event) return 0;
    if (counts_down(timer)) return std::max(timer.count - 1, 0);
    return timer.state == CIA_STATE_STOPPED || timer.state == CIA_STATE_COUNTING ? LONGEST_SPAN : 0;
}

void catch_up() {
    const u32 passed = std::min(main_t - counted_t, quiet_span);
    counted_t = main_t;
    quiet_span -= passed;
    for (int n = 0; n < CIA_COUNT; ++n) {
        if (counts_down(timer_a(n))) cia_count_a[n] -= int(passed);
        if (counts_down(timer_b(n))) cia_count_b[n] -= int(passed);
    }
}

void load(const Timer& timer, u8 next_state) {
    timer.count = mgetii(timer.latch);
    timer.state = next_state;
}

void underflow(const Timer& timer) {
    cia_interrupt(timer.chip, timer.irq_source);
    const bool one_shot = timer.control & CONTROL_ONE_SHOT;
    load(timer, one_shot ? CIA_STATE_LOAD_STOP : CIA_STATE_LOAD_COUNT);
    if (one_shot) {
        timer.control &= ~CONTROL_START;
        timer.event &= ~CONTROL_START;
    }
}

// The first chip's bytes end only as send_control_a has it.
void clock_serial_port(int n) {
    if (n == FIRST)
        cia_serials[n] = int(u32(cia_serials[n]) - 1);
    else if (count_serial_bit(n))
        cia_interrupt(n, CIA_IRQ_SERIAL);
}

// One cycle, with or without something to count. Returns whether the counter ran out.
bool run_state(const Timer& timer, bool pulse) {
    switch (timer.state) {
    case CIA_STATE_COUNTING:
        if (!pulse || --timer.count > 0) return false;
        if (timer.irq_source == CIA_IRQ_TIMER_A) clock_serial_port(timer.chip);
        underflow(timer);
        return true;
    case CIA_STATE_STOPPING: timer.state = CIA_STATE_STOPPED; return pulse && --timer.count <= 0;
    case CIA_STATE_STARTING: timer.state = CIA_STATE_COUNTING; return false;
    case CIA_STATE_LOAD_STOP: load(timer, CIA_STATE_STOPPED); return false;
    case CIA_STATE_LOAD_COUNT: load(timer, CIA_STATE_COUNTING); return false;
    case CIA_STATE_LOAD_START:
        if (timer.count == 1) {
            underflow(timer);
            return true;
        }
        load(timer, CIA_STATE_STARTING);
        return false;
    default: return false;
    }
}

// A write to the control register takes effect at the end of the next cycle.
void take_event(const Timer& timer) {
    u8 control = u8(timer.event);
    const bool start = control & CONTROL_START, reload = control & CONTROL_LOAD;
    switch (timer.state) {
    case CIA_STATE_STOPPED:
    case CIA_STATE_LOAD_STOP:
        if (start)
            timer.state = reload ? CIA_STATE_LOAD_START : CIA_STATE_STARTING;
        else if (reload)
            timer.state = CIA_STATE_LOAD_STOP;
        break;
    case CIA_STATE_COUNTING:
        if (!start)
            timer.state = reload ? CIA_STATE_LOAD_STOP : CIA_STATE_STOPPING;
        else if (reload)
            timer.state = CIA_STATE_LOAD_START;
        break;
    case CIA_STATE_STARTING:
    case CIA_STATE_LOAD_COUNT:
        if (!start || (control & CONTROL_ONE_SHOT)) {
            timer.state = CIA_STATE_STOPPED;
            control &= ~CONTROL_START;
        } else if (reload) {
            timer.state = CIA_STATE_LOAD_START;
        }
        break;
    default: return;
    }
    timer.control = control & ~CONTROL_LOAD;
    timer.event = 0;
}

[[gnu::always_inline]] inline bool step(const Timer& timer, bool pulse) {
    const bool ran_out = run_state(timer, pulse);
    if (timer.event) take_event(timer);
    return ran_out;
}

void select_source_a(int n, u8 control) {
    cia_minor_a[n] = !(control & CONTROL_COUNT_PIN);
}

void select_source_b(int n, u8 control) {
    const u8 source = control & (CONTROL_COUNT_PIN | CONTROL_B_COUNT_A);
    cia_minor_b[n] = source == 0;
    cia_major_b[n] = source == CONTROL_B_COUNT_A;
}

void send_control_a(int n, u8 value) {
    cia_sync();
    cia_event_a[n] = CIA_EVENT + value;
    select_source_a(n, value);

    // Starting a single shot shifts the first chip's serial register by half a bit.
    constexpr u8 SINGLE_SHOT = CONTROL_START | CONTROL_ONE_SHOT;
    const bool at_rest = cia_state_a[n] & CIA_STATE_STOPPED;
    if (n == FIRST && (value & SINGLE_SHOT) == SINGLE_SHOT && cia_serialz[n] && at_rest &&
        count_serial_bit(n))
        cia_port_13[n] |= CIA_IRQ_SERIAL;
}

void send_control_b(int n, u8 value) {
    cia_sync();
    cia_event_b[n] = CIA_EVENT + value;
    select_source_b(n, value);
}

// A stopped timer takes its latch as soon as the high byte is written.
void send_latch_high(int n, int index, u8 value) {
    cia_table(n)[index] = value;
    const Timer timer = index == CIA_TIMER_A + 1 ? timer_a(n) : timer_b(n);
    if (timer.control & CONTROL_START) return;
    cia_sync();
    timer.count = mgetii(timer.latch);
}

// ---- Interrupts

u8 recv_interrupts(int n) {
    m6510_irq &= ~IRQ_LINE[n];
    if (!cia_nouveau) { // the early chip loses a count when it is read just after an underflow
        cia_sync();
        const Timer timer = timer_a(n);
        if (timer.state == CIA_STATE_COUNTING && timer.count == mgetii(timer.latch) - 1) ++timer.count;
    }
    return std::exchange(cia_port_13[n], 0);
}

void send_interrupt_mask(int n, u8 value) {
    u8& mask = cia_table(n)[CIA_INTERRUPTS];
    const u8 sources = value & IRQ_SOURCES;
    mask = value & IRQ_MASK_SET ? mask | sources : mask & ~sources;
    cia_interrupt(n, cia_port_13[n] & IRQ_SOURCES);
}

// ---- Time of day

constexpr u8 FRAMES_PER_TENTH = 5;
constexpr int CLOCK_REGISTERS = 4; // tenths, seconds, minutes and hours
constexpr u8 HOURS_PM = 0x80;
constexpr u8 TENTHS_LIMIT = 0x10, SIXTY = 0x60, HOURS_LIMIT = 0x13; // the hours run from 1 to 12
constexpr std::array<u8, CLOCK_REGISTERS> CLOCK_BITS{0x0F, 0x7F, 0x7F, HOURS_PM | 0x1F};
constexpr std::array<u8, CLOCK_REGISTERS> ONE_O_CLOCK{0, 0, 0, 1};

bool alarm_selected(int n) {
    return cia_table(n)[CIA_CONTROL_B] & CONTROL_B_ALARM;
}

void cias_alarmclock(int n) {
    if (std::ranges::equal(cia_hhmmssd[n], cia_table(n).subspan<CIA_TENTHS, CLOCK_REGISTERS>()))
        cia_interrupt(n, CIA_IRQ_ALARM);
}

// Adds one to a BCD number, which goes back to zero on reaching `limit`. Returns that carry.
bool count_bcd(u8& number, u8 limit) {
    if ((++number & DECIMAL_UNITS) > DECIMAL_LARGEST_DIGIT) number = (number & DECIMAL_TENS) + DECIMAL_TEN;
    if (number < limit) return false;
    number = 0;
    return true;
}

void cias_24hours(int n) {
    auto& [tenths, seconds, minutes, hours] = cia_hhmmssd[n];
    if (count_bcd(tenths, TENTHS_LIMIT) && count_bcd(seconds, SIXTY) && count_bcd(minutes, SIXTY)) {
        const u8 half_day = hours & HOURS_PM;
        u8 hour = hours & ~HOURS_PM;
        hours = count_bcd(hour, HOURS_LIMIT) ? (half_day ^ HOURS_PM) | 1 : half_day | hour;
    }
    cias_alarmclock(n);
}

// The clock stands still from an access to the hours to one to the tenths, so that nothing carries between.
u8& access_clock(int n, int index) {
    if (alarm_selected(n)) return cia_table(n)[index];
    if (index == CIA_HOURS) cia_port_11[n] = true;
    if (index == CIA_TENTHS) cia_port_11[n] = false;
    return cia_hhmmssd[n][index - CIA_TENTHS];
}

// ---- Ports

// The lines of one of the first chip's ports as its own outputs and the joystick pull them.
u8 pulled_lines(int port) {
    const bool has_joystick = port == (key2joy_flag ? CIA_PORT_B : CIA_PORT_A);
    return cia_port_output(FIRST, port) & ~(has_joystick ? kbd_bits[KBD_JOYSTICK_ROW] : 0);
}

// A key joins its row on port A to its column on port B, and either can pull the other low.
u8 scan_keyboard(int port) {
    const u8 rows = pulled_lines(CIA_PORT_A), columns = pulled_lines(CIA_PORT_B);
    u8 lines = port == CIA_PORT_A ? rows : columns;
    for (int row = 0; row < KEYBOARD_ROWS; ++row) {
        if (port == CIA_PORT_A && (kbd_bits[row] & ~columns)) lines &= ~(1 << row);
        if (port == CIA_PORT_B && !(rows >> row & 1)) lines &= ~kbd_bits[row];
    }
    return lines;
}

u8 recv_port(int n, int port) {
    constexpr u8 BUS_INPUTS = 0xC0;
    if (n == FIRST) return scan_keyboard(port);
    const u8 output = cia_port_output(n, port);
    if (port == CIA_PORT_B) return output;
    return (output & ~BUS_INPUTS) | (disc_disabled ? BUS_INPUTS : c64_peeks_c1541());
}

// The second chip's port A, or its directions.
void send_bank_and_bus(int index, u8 value) {
    u8& stored = cia_table(SECOND)[index];
    if (index == CIA_PORT_A && ((stored ^ value) & VICII_BANK_LINES)) vicii_bank_changing();
    if (!disc_disabled) c1541_catch_up();
    stored = value;
    vicii_setmaps();
    if (!disc_disabled) c64_pokes_c1541();
}

} // namespace

void cia_reset() {
    cia_sync();
    for (int n = 0; n < CIA_COUNT; ++n) {
        const auto registers = cia_table(n);
        std::ranges::fill(registers, 0);
        registers[CIA_PORT_A] = registers[CIA_PORT_B] = PORTS_RESET;
        std::ranges::fill(registers.subspan<CIA_TIMER_A, LATCH_BYTES>(), LATCHES_RESET);
        std::ranges::copy(ONE_O_CLOCK, &registers[CIA_TENTHS]);
        for (const Timer& timer : {timer_a(n), timer_b(n)}) {
            load(timer, CIA_STATE_STOPPED);
            timer.event = CIA_EVENT;
        }
    }
    cia_minor_a = cia_minor_b = cia_major_b = cia_port_11 = {};
    cia_port_13 = cia_serialz = {};
    cia_serials = {};
    cia_hhmmssd.fill(ONE_O_CLOCK);
    vicii_n_cia = 1;
}

void cia_restore(int n) {
    for (const Timer& timer : {timer_a(n), timer_b(n)})
        timer.state = timer.control & CONTROL_START ? CIA_STATE_COUNTING : CIA_STATE_STOPPED;
    select_source_a(n, cia_table(n)[CIA_CONTROL_A]);
    select_source_b(n, cia_table(n)[CIA_CONTROL_B]);
    quiet_span = 0; // the counters are the snapshot's, with nothing to catch up
    cycles_wake();
}

void cia_interrupt(int n, u8 source) {
    u8& flags = cia_port_13[n];
    flags |= source;
    if (!(cia_table(n)[CIA_INTERRUPTS] & source) || (flags & CIA_IRQ_RAISED)) return;
    flags |= CIA_IRQ_RAISED;
    m6510_irq |= IRQ_LINE[n];
}

int cia_quiet_cycles() {
    return int(quiet_span - std::min(main_t - counted_t, quiet_span));
}

void cia_sync() {
    catch_up();
    quiet_span = 0;
    cycles_wake();
}

void cia_step() {
    catch_up();
    int quiet = LONGEST_SPAN;
    for (int n = 0; n < CIA_COUNT; ++n) {
        const Timer a = timer_a(n), b = timer_b(n);
        const bool a_ran_out = step(a, a.counts_cycles);
        step(b, b.counts_cycles || (a_ran_out && cia_major_b[n]));
        quiet = std::min({quiet, quiet_cycles(a), quiet_cycles(b)});
    }
    counted_t = main_t + 1;
    quiet_span = u32(quiet);
}

void cia_frame() {
    if (i8(--vicii_n_cia) > 0) return;
    vicii_n_cia = FRAMES_PER_TENTH;
    for (int n = 0; n < CIA_COUNT; ++n)
        if (!cia_port_11[n]) cias_24hours(n);
}

u8 cia_recv(int n, int index) {
    switch (index) {
    case CIA_PORT_A:
    case CIA_PORT_B: return recv_port(n, index);
    case CIA_TIMER_A:
    case CIA_TIMER_A + 1:
    case CIA_TIMER_B:
    case CIA_TIMER_B + 1:
        catch_up();
        return u8((index < CIA_TIMER_B ? cia_count_a[n] : cia_count_b[n]) >> 8 * (index & 1));
    case CIA_TENTHS:
    case CIA_SECONDS:
    case CIA_MINUTES:
    case CIA_HOURS: return access_clock(n, index);
    case CIA_INTERRUPTS: return recv_interrupts(n);
    default: return cia_table(n)[index];
    }
}

void cia_send(int n, int index, u8 value) {
    if (n == SECOND && (index == CIA_PORT_A || index == CIA_DIRECTION_A)) {
        send_bank_and_bus(index, value);
        return;
    }
    switch (index) {
    case CIA_TIMER_A + 1:
    case CIA_TIMER_B + 1: send_latch_high(n, index, value); break;
    case CIA_TENTHS:
    case CIA_SECONDS:
    case CIA_MINUTES:
    case CIA_HOURS:
        access_clock(n, index) = value & CLOCK_BITS[index - CIA_TENTHS];
        if (index == CIA_TENTHS) cias_alarmclock(n);
        break;
    case CIA_SERIAL:
        cia_table(n)[index] = value;
        queue_serial_byte(n);
        break;
    case CIA_INTERRUPTS: send_interrupt_mask(n, value); break;
    case CIA_CONTROL_A: send_control_a(n, value); break;
    case CIA_CONTROL_B: send_control_b(n, value); break;
    default: cia_table(n)[index] = value; break;
    }
}
