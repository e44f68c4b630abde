// What keys, typed characters and clicks do while the debugger is open.

#include <SDL_scancode.h>

#include <algorithm>

#include "framework/debugger/prompts.h"
#include "framework/debugger/screen.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/helpers/text.h"
#include "framework/state.h"
#include "framework/ui/dialogs.h"
#include "framework/video/video_frame.h"

namespace {

constexpr char HELP[] = "Cursors\tNavigate panel\n"
                        "Tab\tNext panel (shift: prev. panel)\n"
                        "0-9,A-F\tEdit hexadecimal value\n"
                        "G\tGo to ADDRESS ('.'+number: decimal)\n"
                        "H\tThis help\n"
                        "I\tInput bytes from FILE\n"
                        "J\tJump to cursor\n"
                        "K\tClose log file (see L)\n"
                        "L\tLog 8-bit REGISTER into FILE\n"
                        "M\tToggle memory dump R/W mode\n"
                        "N\tNext search (shift: prev. search; see S)\n"
                        "O\tOutput LENGTH bytes into FILE\n"
                        "P\tPrint disassembly of LENGTH bytes into FILE\n"
                        "Q\tRun to interrupt\n"
                        "R\tRun to cursor\n"
                        "S\tSearch for STRING ('$'+string: hexadecimal)\n"
                        "T\tReset timer\n"
                        "U\tRun to return\n"
                        "V\tToggle appearance\n"
                        "W\tToggle debug/graphics mode\n"
                        "X\tToggle hardware info panels\n"
                        "Y\tFill LENGTH bytes with BYTE\n"
                        "Z\tDelete all breakpoints\n"
                        ",\tToggle BREAK opcode\n"
                        ".\tToggle breakpoint\n"
                        "Space\tStep into (shift: skip scanline)\n"
                        "Return\tStep over (shift: skip frame)\n"
                        "Escape\tExit debugger\n";

struct KeyCodes {
    int scancode;
    DebugKey plain, shifted;
};
constexpr KeyCodes KEYS[] = {
    {SDL_SCANCODE_RETURN, DEBUG_KEY_RETURN, DEBUG_KEY_SHIFT_RETURN},
    {SDL_SCANCODE_KP_ENTER, DEBUG_KEY_RETURN, DEBUG_KEY_SHIFT_RETURN},
    {SDL_SCANCODE_ESCAPE, DEBUG_KEY_ESCAPE, DEBUG_KEY_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, DEBUG_KEY_LEFT, DEBUG_KEY_RIGHT},
    {SDL_SCANCODE_TAB, DEBUG_KEY_TAB, DEBUG_KEY_SHIFT_TAB},
    {SDL_SCANCODE_SPACE, DEBUG_KEY_SPACE, DEBUG_KEY_SHIFT_SPACE},
    {SDL_SCANCODE_HOME, DEBUG_KEY_HOME, DEBUG_KEY_HOME},
    {SDL_SCANCODE_END, DEBUG_KEY_END, DEBUG_KEY_END},
    {SDL_SCANCODE_PAGEDOWN, DEBUG_KEY_PAGE_DOWN, DEBUG_KEY_PAGE_DOWN},
    {SDL_SCANCODE_PAGEUP, DEBUG_KEY_PAGE_UP, DEBUG_KEY_PAGE_UP},
    {SDL_SCANCODE_RIGHT, DEBUG_KEY_RIGHT, DEBUG_KEY_RIGHT},
    {SDL_SCANCODE_LEFT, DEBUG_KEY_LEFT, DEBUG_KEY_LEFT},
    {SDL_SCANCODE_DOWN, DEBUG_KEY_DOWN, DEBUG_KEY_DOWN},
    {SDL_SCANCODE_UP, DEBUG_KEY_UP, DEBUG_KEY_UP},
    {-1, DEBUG_KEY_CLICK, DEBUG_KEY_CLICK},
};

constexpr int FIRST_REGISTER_LINE = 1, LAST_REGISTER_LINE = DEBUG_PANEL_ROWS - 1;

// ---- The cursor

void move_nibble(int step) {
    const DebugCursor cursor = debug_cursor();
    const int nibbles = BYTE_DIGITS * cursor.bytes;
    cursor.nibble += step;
    if (cursor.nibble >= 0 && cursor.nibble < nibbles) return;
    cursor.nibble -= step * nibbles;
    cursor.address = u16(cursor.address + step * cursor.bytes);
}

void move_lines(int lines) {
    if (debug_panel == DEBUG_PANEL_MEMORY)
        debug_panel2_w = u16(debug_panel2_w + lines * DEBUG_DUMP_BYTES);
    else if (debug_panel == DEBUG_PANEL_STACK)
        debug_panel3_w = u16(debug_panel3_w + lines * DEBUG_STACK_WORD);
    else if (lines < 0)
        debug_panel0_rewind(-lines);
    else
        debug_panel0_fastfw(lines);
}

// From here on, a function that returns a bool tells whether the key or the click was for it.

bool move_in_memory(int key) {
    // The status line hides the disassembly's last instruction.
    const int page = debug_panel == DEBUG_PANEL_CODE ? DEBUG_PANEL_ROWS - 1 : DEBUG_PANEL_ROWS;
    switch (key) {
    case DEBUG_KEY_DOWN: move_lines(1); break;
    case DEBUG_KEY_UP: move_lines(-1); break;
    case DEBUG_KEY_RIGHT: move_nibble(1); break;
    case DEBUG_KEY_LEFT: move_nibble(-1); break;
    case DEBUG_KEY_HOME: debug_cursor().jump(0); break;
    case DEBUG_KEY_END:
        debug_cursor().jump(debug_panel == DEBUG_PANEL_STACK ? debug_that() : debug_this());
        break;
    case DEBUG_KEY_PAGE_DOWN: move_lines(page); break;
    case DEBUG_KEY_PAGE_UP: move_lines(-page); break;
    default: return false;
    }
    return true;
}

bool move_in_registers(int key) {
    switch (key) {
    case DEBUG_KEY_DOWN: debug_panel1_w = u16(std::min(debug_panel1_w + 1, LAST_REGISTER_LINE)); break;
    case DEBUG_KEY_UP: debug_panel1_w = u16(std::max(debug_panel1_w - 1, FIRST_REGISTER_LINE)); break;
    case DEBUG_KEY_RIGHT: debug_panel1_x = std::min(debug_panel1_x + 1, DEBUG_LAST_NIBBLE); break;
    case DEBUG_KEY_LEFT: debug_panel1_x = std::max(debug_panel1_x - 1, 0); break;
    case DEBUG_KEY_HOME: debug_panel1_x = 0; break;
    case DEBUG_KEY_END: debug_panel1_x = DEBUG_LAST_NIBBLE; break;
    case DEBUG_KEY_PAGE_DOWN: debug_panel1_w = LAST_REGISTER_LINE; break;
    case DEBUG_KEY_PAGE_UP: debug_panel1_w = FIRST_REGISTER_LINE; break;
    default: return false;
    }
    return true;
}

bool focus_clicked() {
    // Rounding towards zero lets the first row and column reach a little beyond the grid.
    const int column = (session_maus_x - DEBUG_GRID_X) / FONT_W,
              row = (session_maus_y - DEBUG_GRID_Y) / FONT_H;
    if (column < 0 || column >= DEBUG_COLUMNS || row < 0 || row >= DEBUG_ROWS) return false;
    const bool upper = row < DEBUG_PANEL_ROWS;
    const int dump_nibble = column - DEBUG_DUMP_COLUMN, side_nibble = column - DEBUG_SIDE_VALUE_COLUMN;

    if (upper && column < DEBUG_CODE_WIDTH) {
        debug_panel = DEBUG_PANEL_CODE;
        move_lines(row);
        debug_panel0_x = 0;
    } else if (upper && column >= DEBUG_SIDE_COLUMN) {
        debug_panel = DEBUG_PANEL_REGISTERS;
        debug_panel1_w = u16(row);
        debug_panel1_x = std::max(side_nibble, 0);
    } else if (!upper && dump_nibble >= 0 && dump_nibble < BYTE_DIGITS * DEBUG_DUMP_BYTES) {
        debug_panel = DEBUG_PANEL_MEMORY;
        debug_panel2_w = u16(debug_dump_address(row) + dump_nibble / BYTE_DIGITS);
        debug_panel2_x = dump_nibble % BYTE_DIGITS;
    } else if (!upper && column >= DEBUG_SIDE_COLUMN) {
        debug_panel = DEBUG_PANEL_STACK;
        move_lines(row - DEBUG_PANEL_ROWS);
        debug_panel3_x = side_nibble & DEBUG_LAST_NIBBLE;
    } else {
        return false;
    }
    return true;
}

// ---- Editing

void poke_dump(u16 address, u8 value) {
    if constexpr (DEBUG_DUMPS_VIDEO_RAM)
        if (debug_mode) return debug_poke_video(address, value);
    debug_poke(address, value);
}

void type_digit(int digit) {
    if (debug_panel == DEBUG_PANEL_REGISTERS) return debug_regz(digit);
    const DebugCursor cursor = debug_cursor();
    const int shift = NIBBLE_BITS * (BYTE_DIGITS * cursor.bytes - 1 - cursor.nibble);
    const auto edited = [&](int value) { return (value & ~(NIBBLE << shift)) | digit << shift; };
    if (debug_panel == DEBUG_PANEL_CODE)
        debug_poke(cursor.address, u8(edited(debug_peek(cursor.address))));
    else if (debug_panel == DEBUG_PANEL_MEMORY)
        poke_dump(cursor.address, u8(edited(debug_pook(debug_mode, cursor.address))));
    else
        debug_push(cursor.address, u16(edited(debug_pull(cursor.address))));
    move_nibble(1);
}

void toggle_breakpoint() {
    u8& point = debug_point[debug_panel0_w];
    point = point & DEBUG_POINT_USER ? point & ~DEBUG_POINT_USER : point | DEBUG_POINT_BREAK;
}

void delete_breakpoints() {
    for (u8& point : debug_point) point &= DEBUG_POINT_TRAP;
}

// ---- Commands

void resume() {
    session_signal &= ~SESSION_SIGNAL_DEBUG;
}

bool command_in_either_mode(int key) {
    switch (key) {
    case DEBUG_KEY_ESCAPE:
        resume();
        debug_clean();
        break;
    case DEBUG_KEY_SHIFT_SPACE:
        session_signal_scanlines |= SESSION_SIGNAL_DEBUG;
        resume();
        break;
    case DEBUG_KEY_SHIFT_RETURN:
        session_signal_frames |= SESSION_SIGNAL_DEBUG;
        resume();
        break;
    case 'Q':
        debug_inter = true;
        resume();
        break;
    case DEBUG_KEY_SPACE: debug_step(); break;
    case DEBUG_KEY_RETURN: debug_leap(); break;
    case 'H': session_message(HELP, "Debugger help"); break;
    case 'M': debug_mode = !debug_mode; break;
    case 'R': debug_drop(debug_panel0_w); break;
    case 'U': debug_fall(); break;
    case 'V': debug_config = u8(debug_config + (session_shift ? -1 : 1)); break;
    case 'W': debug_grafx = !debug_grafx; break;
    default: return false;
    }
    return true;
}

bool command_in_graphics(int key) {
    constexpr int PAGE = 16; // lines
    switch (key) {
    case DEBUG_KEY_TAB: ++debug_grafx_v; break;
    case DEBUG_KEY_SHIFT_TAB: --debug_grafx_v; break;
    case DEBUG_KEY_DOWN: debug_grafx_i += debug_grafx_l; break;
    case DEBUG_KEY_UP: debug_grafx_i -= debug_grafx_l; break;
    case DEBUG_KEY_RIGHT: ++debug_grafx_i; break;
    case DEBUG_KEY_LEFT: --debug_grafx_i; break;
    case DEBUG_KEY_END: debug_grafx_l = std::min(debug_grafx_l + 1, DEBUG_GRAFX_LONGEST_LINE); break;
    case DEBUG_KEY_HOME: debug_grafx_l = std::max(debug_grafx_l - 1, 1); break;
    case DEBUG_KEY_PAGE_DOWN: debug_grafx_i += PAGE * debug_grafx_l; break;
    case DEBUG_KEY_PAGE_UP: debug_grafx_i -= PAGE * debug_grafx_l; break;
    case 'G': debug_ask_address(); break;
    case 'I': debug_ask_input(); break;
    case 'O': debug_ask_output(); break;
    default: return false;
    }
    return true;
}

// The commands that only some panels carry out, one bit for each. The other panels swallow the key.
struct PanelCommand {
    char key;
    int panels;
    void (*run)();
};
constexpr int IN_CODE = 1 << DEBUG_PANEL_CODE, IN_CODE_AND_MEMORY = IN_CODE | 1 << DEBUG_PANEL_MEMORY;
constexpr PanelCommand PANEL_COMMANDS[] = {
    {'G', IN_CODE_AND_MEMORY | 1 << DEBUG_PANEL_STACK, debug_ask_address},
    {'I', IN_CODE_AND_MEMORY, debug_ask_input},
    {'N', IN_CODE_AND_MEMORY, [] { debug_panel_search(session_shift); }},
    {'O', IN_CODE_AND_MEMORY, debug_ask_output},
    {'P', IN_CODE_AND_MEMORY, debug_ask_listing},
    {'S', IN_CODE_AND_MEMORY, debug_ask_search},
    {'Y', IN_CODE_AND_MEMORY, debug_ask_fill},
    {'.', IN_CODE, toggle_breakpoint},
};

bool command_in_panels(int key) {
    for (const PanelCommand& command : PANEL_COMMANDS) {
        if (command.key != key) continue;
        if (command.panels & 1 << debug_panel) command.run();
        return true;
    }
    if (const int digit = eval_hex(key); digit >= 0) {
        type_digit(digit);
        return true;
    }
    switch (key) {
    case DEBUG_KEY_TAB: debug_panel = (debug_panel + 1) % DEBUG_PANELS; break;
    case DEBUG_KEY_SHIFT_TAB: debug_panel = (debug_panel + DEBUG_PANELS - 1) % DEBUG_PANELS; break;
    case DEBUG_KEY_CLICK: return focus_clicked();
    case 'J': debug_jump(debug_panel0_w); break;
    case 'K': debug_close(); break;
    case 'L': debug_ask_log(); break;
    case 'T': stop_t = main_t; break;
    case 'X': ++debug_page; break;
    case 'Z': delete_breakpoints(); break;
    case ',': debug_break = !debug_break; break;
    default: return debug_panel == DEBUG_PANEL_REGISTERS ? move_in_registers(key) : move_in_memory(key);
    }
    return true;
}

} // namespace

int debug_xlat(int scancode) {
    for (const KeyCodes& key : KEYS)
        if (key.scancode == scancode) return session_shift ? key.shifted : key.plain;
    return 0;
}

bool session_debug_user(int code) {
    const int key = ucase(code);
    const bool consumed =
        command_in_either_mode(key) || (debug_grafx ? command_in_graphics(key) : command_in_panels(key));
    debug_dirty |= consumed;
    return consumed;
}
