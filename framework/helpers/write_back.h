// How the user learns that a changed disc, card or SRAM, a recording, the settings or one of the debugger's
// files could not be written. The writer only notes the failure; the session shows it in the error box, or
// prints it at exit and ends with exit code 1.
#pragma once

#include <array>
#include <utility>

enum WriteBackMedium {
    WRITE_BACK_DISC,
    WRITE_BACK_CARTRIDGE,
    WRITE_BACK_TAPE,
    WRITE_BACK_PRINTOUT,
    WRITE_BACK_RECORDING,
    WRITE_BACK_SCREENSHOT,
    WRITE_BACK_SETTINGS,
    WRITE_BACK_DEBUG_FILE,
    WRITE_BACK_REGISTER_LOG,
    WRITE_BACK_MEDIA
};

inline constexpr std::array<const char*, WRITE_BACK_MEDIA> WRITE_BACK_MESSAGES = {
    "Cannot save disc!",     "Cannot save cartridge!", "Cannot save tape!",
    "Cannot save printout!", "Cannot save recording!", "Cannot save screenshot!",
    "Cannot save settings!", "Cannot save file!",      "Cannot save register log!",
};

inline std::array<bool, WRITE_BACK_MEDIA> write_back_failures; // those not yet told

inline void write_back_failed(WriteBackMedium medium) {
    write_back_failures[medium] = true;
}

// The message of a failure not yet told, which thereby counts as told; null when there is none.
inline const char* write_back_message() {
    for (int medium = 0; medium < WRITE_BACK_MEDIA; ++medium)
        if (std::exchange(write_back_failures[medium], false)) return WRITE_BACK_MESSAGES[medium];
    return nullptr;
}
