/*
 * Puts the disc controller through eight random rounds of seek, transfer and status read, and
 * returns at once when diskette_present(0) is false.
 */
#include "devices/wd1793/wd1793.h"
#include "tests/fuzz/z80_devices.h"

void use_wd1793(Dice& dice) {
    constexpr u8 RESTORE = 0x00, SEEK = 0x10, FIRST_TRANSFER = 0x80;
    constexpr int TRANSFERS = 8;
    if (!diskette_present(0)) return;
    diskette_drive = 0;
    diskette_motor = true;
    diskette_send_command(RESTORE);
    for (int transfer = 0; transfer < TRANSFERS; ++transfer) {
        diskette_side = dice.byte();
        diskette_send_data(dice.one_in(2) ? dice.value() : u8(diskette_tracks[0] - dice.below(2)));
        diskette_send_command(SEEK);
        diskette_send_sector(u8(dice.below(DISKETTE_SECTORS + 2)));
        // The OR keeps bit 7 set, so 0x05 becomes 0x85 and no restore or seek is sent here.
        diskette_send_command(FIRST_TRANSFER | dice.byte());
        // The count bounds the loop, as a random command need not bring diskette_length to zero.
        for (int patience = 2 * DISKETTE_TRACK_SIZE; patience > 0 && diskette_length; --patience) {
            if (diskette_target < 0)
                diskette_recv_data();
            else if (dice.one_in(64)) // at times long enough for a write to be lost
                diskette_main(dice.below(2 * DISKETTE_TRACK_SIZE));
            else
                diskette_send_data(u8(patience));
        }
        diskette_recv_status();
    }
}
