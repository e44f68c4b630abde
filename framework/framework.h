// The way back up: every function that the framework calls in the program built on it.
// Each machine and each processor core defines its share under these names, and the linker binds them.
#pragma once

#include <string>
#include <string_view>

#include "framework/helpers/file.h"
#include "framework/helpers/types.h"

// ---- The machine: session

// Carries out a menu code, whose Shift bit has moved into session_shift.
void session_user(int code);

// Refreshes the menu marks, the status text and whatever else follows from the settings.
void session_clean();

// Maps the host's keys and joystick onto the machine's own.
void session_kbjoy();

// Passes the machine's colours through the palette variant, at start and whenever that changes.
void session_palette();

// What the help box and the about box say. The icon is declared in framework/session/icon.h.
std::string session_helptext();
std::string session_abouttext();

// Is offered every line of the configuration file; the value is empty when the framework took it.
void session_configreadmore(std::string_view key, std::string_view value);

// Writes the machine's lines of the configuration file.
void session_configwritemore(FileWriter& file);

// ---- The machine: debugger

// Writes one page of hardware state into debug_buffer. Every page number is valid.
void debug_info(int page);

// A byte as the memory dump shows it in either of its modes.
u8 debug_pook(bool mode, u16 address);

// Stores the byte that debug_pook(true, address) shows. Only machines with DEBUG_DUMPS_VIDEO_RAM define it.
void debug_poke_video(u16 address, u8 value);

// The graphics view: its address mask, its memory, and the pixels that `count` bytes take.
int grafx_mask();
u8 grafx_peek(int address);
void grafx_poke(int address, u8 value);
int grafx_size(int count);

// Draws `count` bytes, moving on by `stride` pixels for each, and returns the address after them.
int grafx_show(Pixel* pixels, int stride, int count, int address, int mode);

// Draws the palette and the like, leftwards and downwards from the view's top right corner.
void grafx_info(Pixel* pixels, int stride, int mode);

// ---- The processor: debugger

// Room for any one line that the processor writes, with its closing NUL.
inline constexpr int DEBUG_LINE_SIZE = 64;
using DebugLine = std::span<char, DEBUG_LINE_SIZE>;

// The letters of the registers that can be logged, after a blank that stands for none.
std::string_view debug_list();

u16 debug_where(); // the program counter
void debug_jump(u16 address);
u16 debug_this(); // the anchor of the disassembly panel
u16 debug_that(); // the anchor of the stack panel

// Memory as the processor sees it, without side effects.
u8 debug_peek(u16 address);
void debug_poke(u16 address, u8 value);
u16 debug_pull(u16 address); // sets debug_match at the top of the stack
void debug_push(u16 address, u16 value);

void debug_step();            // one instruction
void debug_leap();            // one instruction, running through a call or a repetition
void debug_fall();            // run until the routine returns
void debug_drop(u16 address); // run to an address
void debug_reset();           // drop the temporary stops and anchor the panels again
void debug_clean();           // the user leaves the debugger

// One line of the register panel, and a hexadecimal digit typed into it.
void debug_regs(DebugLine text, int line);
void debug_regz(int digit);

// One instruction, without and with its bytes. Both return the next address and set debug_match.
u16 debug_dasm(DebugLine text, u16 address);
u16 debug_longdasm(DebugLine text, u16 address);

// Scroll the disassembly panel by whole instructions.
void debug_panel0_rewind(int count);
void debug_panel0_fastfw(int count);
