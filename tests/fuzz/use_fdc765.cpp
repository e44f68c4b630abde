/*
 * Talks to the floppy controller as a program would, byte by byte through its data register. Each
 * command sends its parameters, moves the data, and collects the result. The sector that a READ_ID
 * finds supplies the parameters of the transfer after it, so transfers aim at sectors that the
 * disc has. The controller is left idle after each command, ready for the next one's first byte.
 */
#include "devices/fdc765/fdc765.h"
#include "tests/fuzz/z80_devices.h"

namespace {

// The bit 0x40 asks for double density: 0x46 is the command 0x06 with it.
enum Command : u8 {
    READ_TRACK = 0x42,
    SENSE_DRIVE = 0x04,
    WRITE_DATA = 0x45,
    READ_DATA = 0x46,
    SENSE_INTERRUPT = 0x08,
    WRITE_DELETED_DATA = 0x49,
    READ_ID = 0x4A,
    READ_DELETED_DATA = 0x4C,
    FORMAT_TRACK = 0x4D,
    SEEK = 0x0F,
    SCAN_EQUAL = 0x51,
};
constexpr u8 SKIP_DELETED = 0x20, MULTI_TRACK = 0x80, SECOND_HEAD = 0x04, GAP = 0x2A;

using Result = std::array<u8, 7>;

// A long transfer is left to overrun.
Result command(Dice& dice, std::initializer_list<u8> bytes) {
    constexpr int LONG_WAIT = 1'000'000;
    for (const u8 byte : bytes) disc_data_send(byte);
    // Patience counts the bytes moved, which bounds a transfer that would go on for longer.
    for (int patience = dice.one_in(16) ? 40 * KB : 2 * KB; patience > 0 && disc_transferring(); --patience) {
        disc_data_info();
        if (disc_phase == DISC_PHASE_READING)
            disc_data_recv();
        else
            disc_data_send(u8(patience));
    }
    disc_main(LONG_WAIT);

    Result result{};
    // Commands differ in how many result bytes they have, so the phase is checked for each; those
    // not sent stay 0.
    for (u8& byte : result)
        if (disc_phase == DISC_PHASE_RESULT) byte = disc_data_recv();
    // A command still unfinished would take the next one's bytes for its own.
    if (disc_phase != DISC_PHASE_IDLE) disc_reset();
    return result;
}

void use_track(Dice& dice, u8 unit) {
    constexpr std::array TRANSFERS{READ_DATA,  READ_DATA,          READ_DELETED_DATA, READ_TRACK,
                                   WRITE_DATA, WRITE_DELETED_DATA, SCAN_EQUAL};
    command(dice, {SENSE_DRIVE, unit});
    for (int sector = 0; sector < 3; ++sector) {
        const auto [status0, status1, status2, c, h, r, n] = command(dice, {READ_ID, unit});
        const u8 code =
            TRANSFERS[dice.below(TRANSFERS.size())] | (dice.byte() & (SKIP_DELETED | MULTI_TRACK));
        // The last sector is up to two after the first: 0xC1 with a roll of 2 reads through to
        // 0xC3.
        command(dice, {code, unit, c, h, r, n, u8(r + dice.below(3)), GAP, dice.value()});
    }
    // Comes last, as it replaces the sectors used above. The size code stands for 128 << n bytes,
    // so 7 means 16 KB.
    if (dice.one_in(8))
        command(dice, {FORMAT_TRACK, unit, u8(dice.below(8)), dice.value(), GAP, dice.byte()});
}

} // namespace

void use_fdc765(Dice& dice) {
    if (!disc[0]) return;
    disc_reset();
    disc_motor_set(true);
    disc_flip[0] = dice.one_in(8);
    // The third cylinder may lie far beyond the disc's end; the last goes back to the start.
    for (const u8 cylinder : {u8(0), u8(dice.below(3)), dice.value(), u8(0)}) {
        command(dice, {SEEK, 0, cylinder});
        // The controller reports the end of a seek only through this command.
        command(dice, {SENSE_INTERRUPT});
        use_track(dice, dice.one_in(3) ? SECOND_HEAD : 0);
    }
}
