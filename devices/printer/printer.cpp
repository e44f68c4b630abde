// The printer's buffer and its text file.
#include "devices/printer/printer.h"

#include <algorithm>

#include "framework/helpers/write_back.h"

namespace {

constexpr int BLOCK_SIZE = 256; // also the dots in a row
constexpr int LINE_START = 1;

// Writes through to the file, so that the user learns of a full disc while still printing.
void print(ByteView bytes) {
    if (!printer.ok()) return;
    printer.write(bytes);
    if (!printer.flush()) write_back_failed(WRITE_BACK_PRINTOUT);
}

} // namespace

int printer_create(const char* path) {
    printer_close();
    printer = FileWriter(path);
    return printer.is_open() ? 0 : 1;
}

void printer_close() {
    printer_flush();
    if (printer.ok() && !printer.close()) write_back_failed(WRITE_BACK_PRINTOUT);
    printer = {};
}

void printer_put(u8 value) {
    printer_t[printer_p++] = value;
    if (printer_p >= BLOCK_SIZE) printer_flush();
}

void printer_flush() {
    print(std::span(printer_t).first(printer_p));
    printer_p = 0;
}

void printer_put_in_line(u8 character) {
    printer_t[printer_p++] = character;
    if (printer_p >= LINE_START + BLOCK_SIZE) printer_writeline();
}

void printer_writeline() {
    int end = std::max(printer_p, LINE_START);
    while (end > LINE_START && printer_t[end - 1] == ' ') --end;
    printer_t[end++] = '\n';
    print(std::span(printer_t).subspan(LINE_START, end - LINE_START));
    printer_p = 0;
}

void printer_line() {
    if (printer_p) printer_writeline();
}
