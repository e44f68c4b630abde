// The debugger's questions, and the listings, searches and files that they lead to.
#include "framework/debugger/prompts.h"

#include <optional>
#include <string>

#include "framework/archive/puff_file.h"
#include "framework/debugger/screen.h"
#include "framework/framework.h"
#include "framework/helpers/digits.h"
#include "framework/helpers/text.h"
#include "framework/helpers/write_back.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"

namespace {

constexpr u32 ADDRESS_SPACE = 0x10000;

session_string debug_panel_string; // the last search, as it was typed
Bytes debug_panel_pattern;         // and the bytes that it stands for
// It starts at 0, which ask_length refuses, so the first question needs a typed answer before a
// file can be written.
u32 debug_length = 0;              // the last length of an output file or a listing
FileWriter debug_logfile;

// ---- The view with the cursor

u32 view_mask() {
    // This has to be an unbroken run of low bits, because it both folds addresses and, plus one,
    // gives the size of the view.
    return debug_grafx ? grafx_mask() : ADDRESS_SPACE - 1;
}

u32 view_address() {
    if (debug_grafx) return debug_grafx_i & view_mask();
    return debug_cursor().address;
}

void view_go_to(u32 address) {
    if (debug_grafx)
        debug_grafx_i = address & view_mask();
    else
        debug_cursor().jump(u16(address));
}

// In the memory panel this reads through debug_mode, so searches, dumps and output files get the
// bytes that the panel shows.
u8 view_peek(u32 address) {
    if (debug_grafx) return grafx_peek(int(address & view_mask()));
    return debug_panel == DEBUG_PANEL_MEMORY ? debug_pook(debug_mode, u16(address))
                                             : debug_peek(u16(address));
}

void view_poke(u32 address, u8 value) {
    if (debug_grafx)
        grafx_poke(int(address & view_mask()), value);
    else
        debug_poke(u16(address), value);
}

// ---- Questions

u32 take_number(std::string_view& text) {
    // Consumes the number and the spaces around it from the caller's text. Without a digit it
    // gives 0 and leaves the next character in place, which is how "-1" becomes 0 - 1.
    skip_spaces(text);
    const int base = text.starts_with('.') ? 10 : 16;
    if (base == 10) text.remove_prefix(1);
    u32 number = 0;
    for (; !text.empty(); text.remove_prefix(1)) {
        const int digit = eval_hex(text[0]);
        // A letter ends a decimal number: ".1F" gives 1 and leaves the "F".
        if (digit < 0 || digit >= base) break;
        number = number * base + digit;
    }
    skip_spaces(text);
    return number;
}

// The editor starts empty, and an empty answer is 0.
std::optional<u32> ask_number(const char* caption) {
    session_parmtr.clear();
    if (session_ui_line(caption) == UI_CANCELLED) return std::nullopt;
    return session_debug_eval(session_parmtr.view());
}

// Offers the last length for editing and replaces it only when the answer is in range. The upper
// limit is the whole view: 10000 hexadecimal where addresses have 16 bits.
bool ask_length(const char* caption) {
    session_parmtr.format("%04X", debug_length);
    if (session_ui_line(caption) == UI_CANCELLED) return false;
    const u32 length = session_debug_eval(session_parmtr.view());
    if (length < 1 || length > view_mask() + 1) return false;
    debug_length = length;
    return true;
}

// Asks for a name, and has `write` fill the file.
void save_new_file(session_string& last_path, const char* patterns, const char* caption, const auto& write) {
    if (!puff_session_newfile(last_path.c_str(), patterns, caption)) return;
    // Copied at once, since session_parmtr is the buffer that all the questions here share.
    const session_string path = session_parmtr;
    FileWriter file = FileWriter::replacing(path.c_str());
    write(file);
    // The path is remembered only after a successful close, so a failed write leaves the earlier
    // suggestion standing.
    if (file.close())
        last_path = path;
    else
        write_back_failed(WRITE_BACK_DEBUG_FILE);
}

// ---- Listings

void print_disassembly(FileWriter& file, u16 address, u32 length) {
    for (u32 covered = 0; covered < length;) {
        std::array<char, DEBUG_LINE_SIZE> line{};
        const u16 next = debug_longdasm(line, address);
        file.format("$%04X: %s\n", address, line.data());
        // The cast keeps the count right across the top of memory: from FFFE to 0001 is 3 bytes.
        // An instruction that begins within the length is printed whole, even if it ends beyond
        // it.
        covered += u16(next - address);
        address = next;
    }
}

void print_dump(FileWriter& file, u16 address, u32 length) {
    for (u32 i = 0; i < length; ++i, ++address) {
        if (i % DEBUG_DUMP_BYTES == 0) file.format("$%04X: ", address);
        // Lines are counted from the start address, not from multiples of 16: 18 bytes give a line
        // of 16 and one of 2, and the last byte ends its line in either case.
        const bool ends_line = i + 1 == length || (i + 1) % DEBUG_DUMP_BYTES == 0;
        file.format("$%02X%c", view_peek(address), ends_line ? '\n' : ',');
    }
}

// ---- Searching

Bytes compile_pattern(std::string_view text) {
    // Text without a "$" stands for its own characters. After a "$", the buffer is made for every
    // full pair and then cut by the number that hexa2byte could not read: "$C3A" makes room for 2,
    // reads C3, misses 1 and leaves one byte.
    if (!text.starts_with('$')) return {text.begin(), text.end()};
    Bytes bytes(text.size() / BYTE_DIGITS);
    bytes.resize(bytes.size() - hexa2byte(bytes, text.substr(1)));
    return bytes;
}

// The memory dump is searched for text, so letter case does not count there.
bool pattern_lies_at(u32 address) {
    for (const u8 wanted : debug_panel_pattern) {
        // view_peek folds the address, so a match may run over the end of the view and on from its
        // start.
        const u8 found = view_peek(address++);
        if (debug_panel == DEBUG_PANEL_MEMORY ? ucase(found) != ucase(wanted) : found != wanted) return false;
    }
    return true;
}

} // namespace

// No operator binds tighter than another: "10+2&F" is 12 & F, which is 2. Each turn removes at
// least the operator, so the loop ends, and an unknown one returns the value so far. Results wrap
// at 32 bits.
u32 session_debug_eval(std::string_view text) {
    u32 value = take_number(text);
    while (!text.empty()) {
        const char operation = text[0];
        text.remove_prefix(1);
        const u32 operand = take_number(text);
        switch (operation) {
        case '+': value += operand; break;
        case '-': value -= operand; break;
        case '&': value &= operand; break;
        case '|': value |= operand; break;
        case '^': value ^= operand; break;
        default: return value;
        }
    }
    return value;
}

void debug_ask_address() {
    // Five digits are needed only when a graphics view is larger than 64K.
    session_parmtr.format(view_mask() >= ADDRESS_SPACE ? "%05X" : "%04X", view_address());
    if (session_ui_line("Go to") > 0) view_go_to(session_debug_eval(session_parmtr.view()));
}

void debug_ask_input() {
    const char* const path = puff_session_filedialog(debug_binary.c_str(), nullptr, "Input file");
    const PuffFile file(path ? puff_fopen(path, "rb") : nullptr);
    if (!file) return;
    debug_binary.assign(path);
    u32 address = view_address();
    // A device has no size, and might never end.
    for (i64 left = file_size(file.get()); left > 0; --left) {
        const int byte = std::fgetc(file.get());
        // Covers a file that turns out shorter than the size taken before the loop.
        if (byte == EOF) break;
        view_poke(address++, u8(byte));
    }
}

void debug_ask_output() {
    if (!ask_length("Output length")) return;
    save_new_file(debug_binary, nullptr, "Output file", [](FileWriter& file) {
        for (u32 i = 0; i < debug_length; ++i) file.byte(view_peek(view_address() + i));
    });
}

void debug_ask_listing() {
    const bool code = debug_panel == DEBUG_PANEL_CODE;
    if (!ask_length(code ? "Disassembly length" : "Hexa dump length")) return;
    // print_disassembly and print_dump share one signature so that either can be picked here. The
    // address is passed by value, which leaves the cursor where it was.
    save_new_file(debug_source, "*.txt", code ? "Print disassembly" : "Print hexa dump",
                  [code](FileWriter& file) {
                      (code ? print_disassembly : print_dump)(file, debug_cursor().address, debug_length);
                  });
}

void debug_ask_fill() {
    // A cancelled question counts as length 0 and ends the command before the filler is asked for.
    // The filler keeps the two apart, as 0 is a valid byte.
    const u16 length = u16(ask_number("Fill length").value_or(0));
    if (length == 0) return;
    // The cursor holds a reference, so the increment moves the panel itself. It ends on the byte
    // after the last one filled.
    if (const auto filler = ask_number("Filler byte"))
        for (int i = 0; i < length; ++i) debug_poke(debug_cursor().address++, u8(*filler));
}

void debug_ask_search() {
    session_parmtr = debug_panel_string;
    if (session_ui_line("Search string") == UI_CANCELLED) return;
    debug_panel_string = session_parmtr;
    // Text and bytes are both kept: the text to be offered again, the bytes for debug_panel_search
    // to repeat without asking.
    debug_panel_pattern = compile_pattern(debug_panel_string.view());
    debug_panel_search(false);
}

void debug_panel_search(bool backwards) {
    if (debug_panel_pattern.empty()) return;
    // Starting at 1 passes over the present address, so that repeating the search finds the next
    // match. The last step comes full circle to where it began. Going back from 0 wraps to
    // FFFFFFFF, which the view's mask folds to its last address. Without a match the view stays
    // put.
    for (u32 distance = 1; distance <= ADDRESS_SPACE; ++distance) {
        const u32 address = backwards ? view_address() - distance : view_address() + distance;
        if (pattern_lies_at(address)) return view_go_to(address);
    }
}

void debug_ask_log() {
    const std::string caption = "Log register" + std::string(debug_list());
    session_parmtr.clear();
    if (session_ui_line(caption.c_str()) != 1) return;
    // The search starts at 1 to pass over the blank that stands for no register. The position
    // itself is stored: with a list of " ABC", "b" gives 2, and point_sign looks the letter up
    // again by that number.
    const std::size_t index = debug_list().find(char(ucase(session_parmtr.view()[0])), 1);
    if (index == std::string_view::npos) return;
    u8& point = debug_point[debug_panel0_w];
    // Clearing both user fields first removes a breakpoint or an earlier register, while other
    // bits of the point survive.
    point = u8((point & ~DEBUG_POINT_USER) | index);
}

// Returns 0 once the byte is written and 1 otherwise. The name is asked for at the first byte, and
// the file then stays open until debug_close.
int debug_logbyte(u8 value) {
    if (!debug_logfile.is_open()) {
        const char* const path = puff_session_newfile(debug_binary.c_str(), nullptr, "Register log file");
        if (!path) return 1;
        debug_logfile = FileWriter(path);
        if (debug_logfile.is_open()) debug_binary.assign(path);
    }
    debug_logfile.byte(value);
    if (debug_logfile.ok()) return 0;
    // Dropping the writer makes the next logged byte ask for a new file.
    debug_logfile = {};
    write_back_failed(WRITE_BACK_REGISTER_LOG);
    return 1;
}

int debug_close() {
    // The result of closing counts too, since buffered bytes may fail to reach the disk only then.
    if (!debug_logfile.is_open() || debug_logfile.close()) return 0;
    write_back_failed(WRITE_BACK_REGISTER_LOG);
    return 1;
}
