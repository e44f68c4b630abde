// The ZX Printer's stylus, and the bits of the RS232 line.
#include "machines/zx/printers.h"

#include "cpu/z80/machine_zx.h"
#include "devices/printer/printer.h"
#include "devices/psg/psg.h"
#include "machines/common/machine.h"

namespace {

constexpr u8 ZX_PRINTER_MOTOR_OFF = 0x04, ZX_PRINTER_STYLUS = 0x80;
constexpr u8 ZX_PRINTER_ABSENT = 0x40; // when read

constexpr u8 RS232_SENDING = 0x04, RS232_DATA = 0x08;
constexpr u32 RS232_COMPLETE = 1 << 9; // after the start bit and eight of data

u32 printer_1 = 0; // where the next serial bit goes
u32 printer_8 = 0; // the bits so far

} // namespace

void zx_printer_send(u8 value) {
    if (value & ZX_PRINTER_MOTOR_OFF)
        printer_line();
    else
        printer_put_in_line(value & ZX_PRINTER_STYLUS ? '#' : ' ');
}

u8 zx_printer_recv() {
    return printer.is_open() ? u8(~ZX_PRINTER_ABSENT) : NOBODY_ANSWERS;
}

bool rs232_selected() {
    return psg_index == PSG_PORT_A && printer.is_open() && (type_id == TYPE_128K || type_id == TYPE_PLUS2);
}

bool rs232_send(u8 value) {
    if (!(value & RS232_SENDING)) return false;
    if (value & RS232_DATA) printer_8 |= printer_1;
    printer_1 <<= 1;
    if (printer_1 == RS232_COMPLETE) printer_put(u8(printer_8 >> 1));
    return true;
}

// The firmware asks before each byte whether the printer is ready, and it always is.
u8 rs232_recv() {
    printer_1 = 1;
    printer_8 = 0;
    return 0;
}
