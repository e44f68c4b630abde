// The uPD765's drives for the menu's disc commands and for the status.
#include "machines/common/dsk_drives.h"

#include "devices/fdc765/fdc765.h"
#include "machines/common/status.h"

// Wraps the uPD765's functions in the form that the common disc commands call, and reports its two
// drives to the status display from the controller's current state.
DiscSystem dsk_system() {
    return {.path = disc_path,
            .pattern = "*.dsk",
            .open = disc_open,
            .create = disc_create,
            .close = [](int drive) { disc_close(drive); },
            .loaded = [](int drive) { return disc[drive] != nullptr; }};
}

void dsk_show_status() {
    // With no transfer under way, -1 matches neither drive, so both show as idle.
    const int busy_drive = disc_transferring() ? disc_parmtr[DISC_UNIT] % DISC_DRIVES : -1;
    if (disc_transferring()) status_transfer(disc_phase == DISC_PHASE_READING, true);
    for (const int drive : {0, 1}) status_drive(drive, disc_track[drive], drive == busy_drive);
}
