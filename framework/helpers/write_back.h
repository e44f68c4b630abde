// How the user learns that a changed disc, card or SRAM, or a recorded tape, could not be written. The device
// only notes the failure; the session shows it in the error box, or prints it at exit and ends with code 1.
#pragma once

#include <array>
#include <utility>

enum WriteBackMedium { WRITE_BACK_DISC, WRITE_BACK_CARTRIDGE, WRITE_BACK_TAPE, WRITE_BACK_MEDIA };

inline std::array<bool, WRITE_BACK_MEDIA> write_back_failures; // those not yet told

inline void write_back_failed(WriteBackMedium medium) {
    write_back_failures[medium] = true;
}

// The message of a failure not yet told, which thereby counts as told; null when there is none.
inline const char* write_back_message() {
    if (std::exchange(write_back_failures[WRITE_BACK_DISC], false)) return "Cannot save disc!";
    if (std::exchange(write_back_failures[WRITE_BACK_CARTRIDGE], false)) return "Cannot save cartridge!";
    if (std::exchange(write_back_failures[WRITE_BACK_TAPE], false)) return "Cannot save tape!";
    return nullptr;
}
