// The status of the WD1793's first two drives, as the Spectrum and the MSX show it.
#pragma once

#include "devices/wd1793/wd1793.h"
#include "machines/common/status.h"

inline void diskette_show_status() {
    const int busy_drive = diskette_length ? diskette_drive % DISKETTE_DRIVES : -1;
    if (diskette_length) status_transfer(diskette_target < 0, false);
    for (const int drive : {0, 1}) status_drive(drive, diskette_cursor[drive], drive == busy_drive);
}
