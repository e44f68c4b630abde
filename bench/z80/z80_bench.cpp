// The Z80 alone, on flat memory. "speed" counts how many real processors it is worth.

#include <algorithm>

#include <benchmark/benchmark.h>

#include "bench/z80/idle_machine.h"
#include "framework/debugger/debug_state.h"

namespace {

// Loads, arithmetic, prefixes, the stack, a block copy, a port, and branches on pseudo-random data.
constexpr u16 ORIGIN = 0x8000;
constexpr u8 PROGRAM[] = {
    0x31, 0x00, 0xF0,       // start: ld sp,$F000
    0x21, 0x00, 0x90,       //        ld hl,$9000
    0xDD, 0x21, 0x00, 0xA0, //        ld ix,$A000
    0x06, 0x40,             //        ld b,64
    0x7E,                   // next:  ld a,(hl)
    0x81,                   //        add a,c
    0x07,                   //        rlca
    0xEE, 0x5B,             //        xor $5B
    0x4F,                   //        ld c,a
    0x77,                   //        ld (hl),a
    0x23,                   //        inc hl
    0xDD, 0x86, 0x01,       //        add a,(ix+1)
    0xDD, 0x77, 0x01,       //        ld (ix+1),a
    0xFE, 0x20,             //        cp $20
    0x30, 0x02,             //        jr nc,$+4
    0xCB, 0x39,             //        srl c
    0xCD, 0x35, 0x80,       //        call mix
    0x10, 0xE7,             //        djnz next
    0x11, 0x00, 0xB0,       //        ld de,$B000
    0x01, 0x20, 0x00,       //        ld bc,32
    0xED, 0xB0,             //        ldir
    0xD3, 0xFE,             //        out ($FE),a
    0x22, 0x02, 0xA0,       //        ld ($A002),hl
    0xC3, 0x00, 0x80,       //        jp start
    0xE5,                   // mix:   push hl
    0x19,                   //        add hl,de
    0xCB, 0x5C,             //        bit 3,h
    0xEB,                   //        ex de,hl
    0xE1,                   //        pop hl
    0xC9,                   //        ret
};

std::array<u8, 64 * KB> ram;
i64 time_run = 0;

// The argument is the slice: nothing, for one instruction at a time, or a scanline of 64 microseconds.
void mixed_code(benchmark::State& state) {
    std::ranges::copy(PROGRAM, ram.begin() + ORIGIN);
    mmu_rom.fill({ram.data(), 0});
    mmu_ram.fill({ram.data(), 0});
    z80_pc = ORIGIN;
    time_run = 0;
    const int budget = state.range(0) * BUS_UNITS_PER_SECOND / 1e6;
    for (auto _ : state) z80_main(budget);
    state.counters["speed"] = {time_run / BUS_UNITS_PER_SECOND, benchmark::Counter::kIsRate};
}

BENCHMARK(mixed_code)->ArgName("microseconds")->Arg(0)->Arg(64);

} // namespace

void z80_sync(int time) {
    time_run += time;
}

void z80_send(u16, u8) {}
void z80_magick() {}
void mmu_update() {}

u8 z80_recv(u16) {
    return 0xFF;
}

int debug_logbyte(u8) {
    return 0;
}
