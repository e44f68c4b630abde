// The further hooks that the Spectrum's bus needs of the flat machine.

#include "cpu/z80/machine_zx.h"
#include "devices/dandanator/protocol.h"
#include "devices/printer/printer.h"
#include "tests/cpu/z80/flat_machine.h"

void z80_trdos_enter() {
    note_call("trdos in");
}

void z80_trdos_leave() {
    note_call("trdos out");
}

void dandanator_reset() {
    note_call("card reset");
}

void dandanator_update() {
    note_call("card %d %d %d %d", dandanator_cfg[0], dandanator_cfg[1], dandanator_cfg[2], dandanator_cfg[3]);
}

// The data is ignored, so the log shows that a flash was asked for and at which base, but not what
// was to be written.
void dandanator_eeprom(std::span<const u8, DANDANATOR_SLOT_SIZE>) {
    note_call("flash %04X", dandanator_base);
}

// Bytes are logged singly, in the order they are sent.
void printer_put(u8 value) {
    note_call("print %02X", value);
}
