// A machine that is nothing but 64 KB of RAM, with hooks that write down every call.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cpu/z80/z80_machine.h"
#include "framework/debugger/debug_state.h"
#include "framework/state.h"

inline std::array<u8, 64 * KB> ram;
inline int synced_time = 0;
inline u8 port_value = 0xFF;             // what z80_recv returns
inline bool log_file_fails = false;      // what debug_logbyte returns
inline std::function<void()> while_sync; // what else z80_sync does
inline std::function<void()> while_hook; // and z80_send, z80_recv and z80_magick

[[gnu::format(printf, 1, 2)]] void note_call(const char* format, ...);

// Puts bytes written as "3E 12" into memory.
void place(u16 address, const std::string& code);

// Runs a slice and returns its calls, as in "sync 8, out 12FE=12, sync 4".
std::string run(int budget = 0);

// The same for one step of new code at PC.
std::string step(const std::string& code);

// Maps the RAM and sets BC = 0x0203, DE = 0x9000, HL = 0xA000, IX = 0xB000, IY = 0xB100, SP = 0xC000,
// PC = 0x8000 and A = 0x12. F, I and R are 0 and interrupts are disabled.
void prepare_processor();

struct Z80Test : testing::Test {
    Z80Test() { prepare_processor(); }
};

struct ExpectedCalls {
    const char* code;
    const char* calls;
};

// Steps each case's code on a processor that has been prepared anew and then arranged.
void expect_calls(std::initializer_list<ExpectedCalls> cases, const std::function<void()>& arrange = {});
