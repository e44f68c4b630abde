// The VDP's commands, and what each costs.
// The engine keeps a balance of time. It does a unit of work whenever the balance is not negative and pays
// for it afterwards; while it is idle or waits for the processor, it saves nothing up.
#include "machines/msx/vdp_commands.h"

#include "framework/helpers/byte_order.h"

namespace {

// What a unit of work costs, and the end of a row on top of that.
struct Cost {
    int unit, row;
};
constexpr Cost LMMV_COST = {192, 128}, LMMM_COST = {240, 128};
constexpr Cost HMMV_COST = {96, 112}, HMMM_COST = {176, 128}, YMMM_COST = {128, 0};
constexpr Cost TRANSFER_COST = {16, 0};
constexpr int LINE_COST = 224, LINE_MINOR_COST = 64;

constexpr int Y_REGISTER_MASK = 0x3FF, LINE_MAJOR_MASK = 0x3FF, LINE_MINOR_MASK = 0x1FF;

enum Operation { OPERATION_COPY, OPERATION_AND, OPERATION_OR, OPERATION_XOR }; // the others are NOT

// How the dots of a mode lie in vdp_ram, where a row is 128 bytes in one half or in both.
struct Layout {
    int xl, yl;     // the largest coordinates, which are also their masks
    int step, bits; // dots in a byte, and bits in a dot
    int x_shift;    // from an X to its byte in the row
    int upper_half; // the bit of an X that selects that half, if any

    int mask() const { return (1 << bits) - 1; }
};
constexpr Layout GRAPHIC4_LAYOUT = {255, 1023, 2, 4, 1, 0}, GRAPHIC5_LAYOUT = {511, 1023, 4, 2, 2, 0};
constexpr Layout GRAPHIC6_LAYOUT = {511, 511, 2, 4, 2, 2}, GRAPHIC7_LAYOUT = {255, 511, 1, 8, 1, 1};

// These stay as they were at the command's start.
Layout layout = GRAPHIC7_LAYOUT;
int vdp_blit_ax = 1, vdp_blit_ay = 1; // the directions

int vdp_blit_t = 0; // the balance

// ---- Registers and flags

int pair(VdpRegister number) {
    return mgetii(vdp_table, number);
}

int x_in(VdpRegister number) {
    return pair(number) & layout.xl;
}

int y_in(VdpRegister number) {
    return pair(number) & layout.yl;
}

bool x_outside(int x) {
    return x & ~layout.xl;
}

bool executing() {
    return vdp_state[VDP_STATUS2] & S2_EXECUTING;
}

void finish() {
    vdp_state[VDP_STATUS2] &= ~S2_EXECUTING;
}

// Leaves a debt of 1 to 16 units, which any few T-states pay.
void forfeit_balance() {
    constexpr int LOW_BITS_KEPT = 15;
    vdp_blit_t |= ~LOW_BITS_KEPT;
}

// Moves SY or DY on by a row. The command ends at the edge.
void next_y(VdpRegister number) {
    const int y = y_in(number) + vdp_blit_ay;
    mputii(vdp_table, number, y & Y_REGISTER_MASK);
    if (y & ~layout.yl) finish();
}

// ---- Dots and bytes

u8& vdp_blit_offs(int x, int y) {
    return vdp_ram[y * VDP_ROW_BYTES + (x >> layout.x_shift) + (x & layout.upper_half ? VDP_RAM_HALF : 0)];
}

// The leftmost dot has the highest bits.
int shift_of(int x) {
    return (~x & (layout.step - 1)) * layout.bits;
}

u8 source_dot() {
    return u8(vdp_blit_offs(vdp_blit_sx, y_in(VDP_SY)) >> shift_of(vdp_blit_sx) & layout.mask());
}

u8& destination_byte() {
    return vdp_blit_offs(vdp_blit_dx, y_in(VDP_DY));
}

// Writes the destination's dot through the logical operation.
void vdp_blit_logo(u8 colour) {
    const int shift = shift_of(vdp_blit_dx);
    const int mask = layout.mask() << shift, dot = colour << shift & mask;
    if (dot == 0 && vdp_table[VDP_CMR] & R46_TRANSPARENT) return;
    u8& byte = destination_byte();
    switch (vdp_table[VDP_CMR] & R46_OPERATION) {
    case OPERATION_COPY: byte = u8((byte & ~mask) | dot); break;
    case OPERATION_AND: byte &= dot | ~mask; break;
    case OPERATION_OR: byte |= dot; break;
    case OPERATION_XOR: byte ^= dot; break;
    default: byte = u8((byte | mask) ^ dot); break;
    }
}

// ---- Rectangles

// The coordinates that a command moves.
constexpr int SOURCE = 1, DESTINATION = 2;

template <int SIDES>
void next_row(Cost cost) {
    vdp_blit_t -= cost.row;
    if (SIDES & SOURCE) next_y(VDP_SY);
    if (SIDES & DESTINATION) next_y(VDP_DY);
    const int rows = (pair(VDP_NY) - 1) & layout.yl;
    mputii(vdp_table, VDP_NY, rows);
    if (rows == 0) finish();
}

// Pays for a unit of `dots` dots and moves past it. A row that is shorter than one unit from the start
// wraps the unsigned count, and so runs to the edge.
template <int SIDES>
void next_unit(int dots, Cost cost) {
    vdp_blit_t -= cost.unit;
    vdp_blit_nx -= dots;
    bool row_ends = vdp_blit_nx < u32(dots);
    if (SIDES & SOURCE) row_ends |= x_outside(vdp_blit_sx += dots * vdp_blit_ax);
    if (SIDES & DESTINATION) row_ends |= x_outside(vdp_blit_dx += dots * vdp_blit_ax);
    if (!row_ends) return;

    if (SIDES & SOURCE) vdp_blit_sx = x_in(VDP_SX);
    if (SIDES & DESTINATION) vdp_blit_dx = x_in(VDP_DX);
    vdp_blit_nx = x_in(VDP_NX);
    next_row<SIDES>(cost);
}

void fill_dot(Cost cost) {
    vdp_blit_logo(vdp_table[VDP_CLR]);
    next_unit<DESTINATION>(1, cost);
}

void fill_byte(Cost cost) {
    destination_byte() = vdp_table[VDP_CLR];
    next_unit<DESTINATION>(layout.step, cost);
}

// ---- One pass of each command

void pass_test() {
    vdp_state[VDP_COLOUR_READ] = source_dot();
    finish();
}

void pass_pset() {
    vdp_blit_logo(vdp_table[VDP_CLR]);
    finish();
}

void pass_srch() {
    const bool equal = source_dot() == (vdp_table[VDP_CLR] & layout.mask());
    const bool found = equal != bool(vdp_table[VDP_ARG] & R45_UNTIL_OTHER);
    if (!found) {
        vdp_blit_sx += vdp_blit_ax;
        if (!x_outside(vdp_blit_sx)) return;
    }
    mputii(vdp_state, VDP_FOUND_X, vdp_blit_sx | STATUS_X_PADDING << 8);
    vdp_state[VDP_STATUS2] &= ~(S2_EXECUTING | S2_FOUND | S2_TRANSFER_READY);
    if (found) vdp_state[VDP_STATUS2] |= S2_FOUND;
}

// NX is the length along the major axis, and NY along the other.
void pass_line() {
    vdp_blit_t -= LINE_COST;
    vdp_blit_logo(vdp_table[VDP_CLR]);
    if (vdp_blit_nx == 0) return finish();

    vdp_blit_nz -= pair(VDP_NY) & LINE_MINOR_MASK;
    const bool diagonal = vdp_blit_nz < 0;
    if (diagonal) {
        vdp_blit_t -= LINE_MINOR_COST;
        vdp_blit_nz += pair(VDP_NX) & LINE_MAJOR_MASK;
    }
    const bool steep = vdp_table[VDP_ARG] & R45_MAJOR_Y;
    if (steep || diagonal)
        next_y(VDP_DY);
    else
        mputii(vdp_table, VDP_DY, y_in(VDP_DY));
    if (!steep || diagonal) {
        vdp_blit_dx += vdp_blit_ax;
        if (x_outside(vdp_blit_dx)) finish();
    }
    if (executing()) --vdp_blit_nx;
}

void pass_lmmv() {
    fill_dot(LMMV_COST);
}

void pass_lmmm() {
    vdp_blit_logo(source_dot());
    next_unit<SOURCE | DESTINATION>(1, LMMM_COST);
}

void pass_hmmv() {
    fill_byte(HMMV_COST);
}

void pass_hmmm() {
    destination_byte() = vdp_blit_offs(vdp_blit_sx, y_in(VDP_SY));
    next_unit<SOURCE | DESTINATION>(layout.step, HMMM_COST);
}

// Both sides use DX, and each row runs to the edge.
void pass_ymmm() {
    vdp_blit_t -= YMMM_COST.unit;
    destination_byte() = vdp_blit_offs(vdp_blit_dx, y_in(VDP_SY));
    vdp_blit_dx += layout.step * vdp_blit_ax;
    if (!x_outside(vdp_blit_dx)) return;
    vdp_blit_dx = x_in(VDP_DX);
    next_row<SOURCE | DESTINATION>(YMMM_COST);
}

// The dots themselves move when S#7 is read.
void pass_lmcm() {
    vdp_state[VDP_STATUS2] |= S2_TRANSFER_READY;
    forfeit_balance();
}

// LMMC and HMMC. Their first byte is the one that R#44 holds at the start.
template <void FILL(Cost)>
void pass_from_processor() {
    if (vdp_blit_nz) return forfeit_balance();
    FILL(TRANSFER_COST);
    if (executing()) vdp_blit_nz = vdp_state[VDP_STATUS2] |= S2_TRANSFER_READY;
}

template <void PASS()>
[[gnu::flatten]] void run() {
    do PASS();
    while (vdp_blit_t >= 0 && executing());
}

void run_command() {
    using enum VdpCommand;
    switch (vdp_blit_command()) {
    case TEST: return pass_test();
    case PSET: return pass_pset();
    case SRCH: return run<pass_srch>();
    case LINE: return run<pass_line>();
    case LMMV: return run<pass_lmmv>();
    case LMMM: return run<pass_lmmm>();
    case LMCM: return pass_lmcm();
    case LMMC: return run<pass_from_processor<fill_dot>>();
    case HMMV: return run<pass_hmmv>();
    case HMMM: return run<pass_hmmm>();
    case YMMM: return run<pass_ymmm>();
    case HMMC: return run<pass_from_processor<fill_byte>>();
    default: return finish();
    }
}

// Takes the directions and the mode's layout. A mode without one turns the command into STOP.
void vdp_blit_update() {
    vdp_blit_ax = vdp_table[VDP_ARG] & R45_LEFTWARDS ? -1 : 1;
    vdp_blit_ay = vdp_table[VDP_ARG] & R45_UPWARDS ? -1 : 1;
    const int mode = vdp_screen_mode();
    if (mode == MODE_GRAPHIC4) {
        layout = GRAPHIC4_LAYOUT;
    } else if (mode == MODE_GRAPHIC5) {
        layout = GRAPHIC5_LAYOUT;
    } else if (mode == MODE_GRAPHIC6) {
        layout = GRAPHIC6_LAYOUT;
    } else if (mode == MODE_GRAPHIC7 || mode == MODE_GRAPHIC7_ALIAS ||
               vdp_table[VDP_MODE25] & R25_COMMANDS_ANYWHERE) {
        layout = GRAPHIC7_LAYOUT;
    } else {
        vdp_table[VDP_CMR] &= ~R46_COMMAND;
        vdp_state[VDP_STATUS2] &= ~(S2_EXECUTING | S2_TRANSFER_READY);
    }
}

bool transfer_ready() {
    return vdp_state[VDP_STATUS2] & S2_TRANSFER_READY;
}

} // namespace

void vdp_blit_main(int time) {
    vdp_blit_t += time * vdp_blit_budget;
    if (vdp_blit_t >= 0 && executing()) run_command();
    if (vdp_blit_t < 0) return;
    forfeit_balance();
    vdp_table[VDP_CMR] &= ~R46_COMMAND;
}

void vdp_blit_launch() {
    vdp_blit_update();
    vdp_state[VDP_STATUS2] &= ~(S2_FOUND | S2_TRANSFER_READY);
    vdp_state[VDP_STATUS2] |= S2_EXECUTING;
    vdp_blit_sx = x_in(VDP_SX);
    vdp_blit_dx = x_in(VDP_DX);
    if (vdp_blit_command() > VdpCommand::LINE) {
        vdp_blit_nx = x_in(VDP_NX);
        vdp_blit_nz = 0;
    } else {
        vdp_blit_nx = pair(VDP_NX) & LINE_MAJOR_MASK;
        vdp_blit_nz = int((vdp_blit_nx - 1) >> 1);
    }
}

void vdp_blit_receive() {
    const VdpCommand command = vdp_blit_command();
    if (transfer_ready() && (command == VdpCommand::LMMC || command == VdpCommand::HMMC)) vdp_blit_nz = 0;
}

void vdp_blit_lmcm() {
    if (!transfer_ready() || vdp_blit_command() != VdpCommand::LMCM) return;
    vdp_state[VDP_STATUS2] &= ~S2_TRANSFER_READY;
    vdp_state[VDP_COLOUR_READ] = source_dot();
    next_unit<SOURCE>(1, Cost{});
}

void vdp_blit_restore() {
    vdp_blit_update();
    vdp_blit_sx &= layout.xl;
    vdp_blit_dx &= layout.xl;
}
