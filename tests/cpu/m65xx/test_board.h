// The least that both cores need around them: plain RAM, and hooks that write down what they see.
#pragma once

#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "cpu/m65xx/m6502.h"
#include "cpu/m65xx/m6510.h"
#include "cpu/m65xx/m6510_bus.h"
#include "cpu/m65xx/reu_dma.h"
#include "framework/debugger/debug_state.h"
#include "framework/state.h"

inline constexpr u16 CODE = 0x0200, IRQ_HANDLER = 0x0600, NMI_HANDLER = 0x0700, DRIVE_START = 0xC000;

struct Board {
    int cycles = 0;
    bool tracing = false;
    // A word for each tick, "r" or "w" by its kind, joined by "1234" for a read and "1234=56" for a write
    // that reached the hooks. The drive has no ticks: its accesses bring their own letter.
    std::string trace;
    std::function<void()> on_cycle, on_trap;
    std::function<void(u16)> on_send;
    std::function<bool()> on_byte;
    int map_updates = 0, drive_resets = 0;
    bool tape = false, log_fails = false;
    bool drive_timed = false; // the drive's accesses to $1000-$1FFF wait for their cycle
    Bytes log;
};
inline Board board;

class BoardTest : public testing::Test {
protected:
    BoardTest();

    // Puts code before both processors, and starts the count and the trace afresh.
    static void load(const Bytes& code, u16 address = CODE);

    // One step; both return its cycles.
    static int step();
    static int step_drive();

    static void trace_every_access();
    static bool debugger_open() { return session_signal & SESSION_SIGNAL_DEBUG; }
};
