// The uPD765 floppy controller, wired as in the CPC and the Spectrum +3: two drives, no interrupt line
// and no terminal count, so programs poll it and every transfer runs to its command's last sector.
#pragma once

#include <array>

#include "devices/fdc765/dsk_image.h"

enum DiscPhase : u8 {
    DISC_PHASE_IDLE,
    DISC_PHASE_PARAMETERS,
    DISC_PHASE_WRITING, // data come from the processor
    DISC_PHASE_READING, // data go to it
    DISC_PHASE_RESULT,
};
inline DiscPhase disc_phase = DISC_PHASE_IDLE;

// The command and its parameters, in the order of the commands that transfer sectors.
enum DiscParameter { DISC_COMMAND, DISC_UNIT, DISC_C, DISC_H, DISC_R, DISC_N, DISC_EOT, DISC_GPL, DISC_DTL };
inline std::array<u8, DISC_DTL + 1> disc_parmtr{};

inline bool disc_motor = false; // the ports change it through disc_motor_set

inline bool disc_transferring() {
    return disc_phase == DISC_PHASE_WRITING || disc_phase == DISC_PHASE_READING;
}

// The machine's reset. The discs and the heads stay where they are.
void disc_reset();

void disc_motor_set(bool on);
u8 disc_data_info(); // the main status register
void disc_data_send(u8 value);
u8 disc_data_recv();

// Lets the processor's time pass: a byte that it does not take or give in time is lost.
void disc_transfer_wait(int ticks);
inline void disc_main(int ticks) {
    if (disc_transferring()) disc_transfer_wait(ticks);
}

// Looks on a loaded track for the sector that DISC_C to DISC_N of disc_parmtr name.
// Returns its position, for disc_sector_seek, or -1.
int disc_sector_find(int unit_head);
