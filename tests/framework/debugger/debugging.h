// The desk with its debugger open on a small program.
#pragma once

#include <algorithm>

#include "cpu/z80/z80.h"
#include "framework/debugger/debugger.h"
#include "framework/state.h"
#include "tests/framework/ui/desk.h"

class Debugger : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        store(0x8000, {0x06, 0x03});       // LD B,3
        store(0x8002, {0xCD, 0x09, 0x80}); // CALL $8009
        store(0x8005, {0x10, 0xFB});       // DJNZ $8002
        store(0x8007, {0x18, 0xFE});       // JR $8007
        store(0x8009, {0x0C, 0xC9});       // INC C, RET
        z80_pc = 0x8000;
        z80_sp = 0xF000;
        session_signal = SESSION_SIGNAL_DEBUG;
    }

    void type(std::string_view keys) { run(Script().type(keys)); }

    static void store(u16 address, const Bytes& bytes) { std::ranges::copy(bytes, &desk_memory[address]); }
    static Bytes memory(u16 address, int count) {
        return {&desk_memory[address], &desk_memory[address] + count};
    }
    static bool stopped() { return session_signal & SESSION_SIGNAL_DEBUG; }

    // Some cells of the text screen, each highlighted stretch in brackets.
    static std::string text(int row, int column, int count) {
        std::string result;
        bool bracketed = false;
        for (const char cell : std::span(debug_buffer).subspan(row * DEBUG_COLUMNS + column, count)) {
            if (bool(cell & DEBUG_INVERSE) != bracketed) result += (bracketed = !bracketed) ? '[' : ']';
            result += cell ? char(cell & ~DEBUG_INVERSE) : ' ';
        }
        return bracketed ? result + ']' : result;
    }
};
