// The state of one call of z80_main, and what the instructions ask of a bus. One of the bus_*.h headers
// defines these functions; all of it is inlined into the loop, where a Slice lives in host registers.
#pragma once

#include "cpu/z80/z80_machine.h"

struct Slice {
    u32 clock = 0;    // the present, in the bus's time unit
    u32 synced = 0;   // how far the devices have been run
    u32 deadline = 0; // no step begins from here on
    u16 pc = 0;       // z80_pc, which is up to date only while a hook runs
    u8 r = 0;         // the refresh counter; bit 7 of R stays in z80_ir
    int slack = 0;    // T-states already paid for, on a bus that counts in larger units

    int time_left() const { return int(deadline - clock); }
};

// Buses tell these writes apart to decide whether the machine is to see them.
enum class Store {
    BYTE,
    WORD, // either half of a pair
    PUSH_HIGH,
    PUSH_LOW,
    EXCHANGE, // either half of EX (SP),HL
    RETURN,   // either half of the address that a call or an interrupt leaves
};

// How an instruction reaches its port, which decides when in it the devices see the access.
enum class Port { IMMEDIATE, OUT_C, IN_C, BLOCK_OUT, BLOCK_IN };

// Moments at which hardware that watches the processor acts, or a bus departs from its usual timing.
enum class Event {
    STORED_A_AT_HL,     // LD (HL),A, with the address
    STORED_A_AT_DE,     // LD (DE),A, with the address
    STORED_A_DIRECT,    // LD (nn),A, with the address
    LOADED_A_DIRECT,    // LD A,(nn), with the address
    STORED_INDEXED,     // LD (IX+d),r, with the register's code
    LONE_PREFIX,        // with the byte after it
    LOOP_ENDED,         // DJNZ has fallen through
    ENABLED_INTERRUPTS, // EI
    PLAIN_RETURN,       // the unconditional RET, before JUMPED
    INTERRUPT_RETURN,   // RETI or RETN, before the address is popped
    JUMPED,             // an absolute jump, a call or a return
    HALTED,             // HALT
    PREFIXED_INC_DEC,   // DD or FD before INC or DEC of BC, DE or SP
    PREFIXED_RETURN,    // DD or FD before RET cc
    ED_77_OR_7F,        // the two gaps beside RRD and RLD
    ACKNOWLEDGED,       // a maskable interrupt, with its target, before PC is pushed
};

// Around the machine's code: hand over whatever the bus keeps in the slice, and take it back.
inline void bus_publish(const Slice& slice);
inline void bus_resume(Slice& slice);

// Kept out of line so that the machine's code does not crowd the loop.
template <auto FUNCTION, typename... Arguments>
[[gnu::noinline]] auto call_out_of_line(Arguments... arguments) {
    return FUNCTION(arguments...);
}

// The only way out of a slice, since a hook may read and change anything.
template <auto HOOK, typename... Arguments>
auto call_hook(Slice& slice, Arguments... arguments) {
    struct Outside {
        Slice& slice;
        ~Outside() {
            slice.pc = z80_pc;
            bus_resume(slice);
        }
    } outside{slice};
    z80_pc = slice.pc;
    bus_publish(slice);
    return call_out_of_line<HOOK>(arguments...);
}

// Runs the devices up to `offset` units from now. The next call makes up the difference.
inline void synchronise(Slice& slice, int offset = 0) {
    const int time = int(slice.clock - slice.synced) + offset;
    slice.synced += time;
    call_hook<z80_sync>(slice, time);
}

// ---- What every bus defines, beside BUS_HAS_NMI and BUS_IDLES_IN_HALT

// The processor is being reset.
inline void bus_reset();

// The time of an opcode fetch, and of any other read.
inline void bus_fetch_cycle(Slice& slice, u16 address);
inline void bus_read_cycle(Slice& slice, u16 address);

// Internal T-states with `address` on the bus, and the single one that lengthens the read before it.
template <int T_STATES>
void bus_idle(Slice& slice, u16 address);
inline void bus_lengthen_read(Slice& slice, u16 address);

// Data accesses, time included.
inline u8 bus_read(Slice& slice, u16 address);
template <Store KIND>
void bus_write(Slice& slice, u16 address, u8 value);

// A port cycle up to the access, ending with the z80_sync, and the rest of it.
template <Port KIND>
void bus_begin_port(Slice& slice, u16 port);
inline void bus_end_port(Slice& slice, u16 port);
inline bool bus_is_sound_port(u16 port);

// The five T-states in which a block output moves PC back.
inline void bus_repeat_output(Slice& slice);

// The cycle that begins an interrupt, and the byte that the devices put on the bus in it.
inline void bus_acknowledge_cycle(Slice& slice);
inline u8 bus_interrupt_vector(const Slice& slice);
inline constexpr u8 BUS_UNDRIVEN = 0xFF; // when none does

template <Event EVENT>
void bus_notice(Slice& slice, u16 detail = 0);

// Whether the machine has done the work of RST 0x10 in its place.
inline bool bus_captures_print(Slice& slice);

// Where makes of the chip differ: what OUT (C),0 sends, and whether SCF and CCF ignore Q.
inline u8 bus_zero_output();
inline bool bus_ignores_q();
