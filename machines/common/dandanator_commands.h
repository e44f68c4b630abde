// The menu of the Dandanator card, which the Spectrum and the CPC both take.
#pragma once

#include <array>

#include "devices/dandanator/card.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"
#include "machines/common/commands.h"
#include "machines/common/machine.h"

// The machine's names for card images.
extern const char* const dandanator_pattern;

inline void command_insert_dandanator() {
    const char* path =
        puff_session_filedialog(dandanator_path.c_str(), dandanator_pattern, "Insert Dandanator card");
    if (!path) return;
    // A nonzero result means that the card was refused; the error is shown and the machine runs on
    // without a reset.
    if (dandanator_load(path))
        session_error("Cannot open file!");
    else
        all_reset();
}

// Resets the machine whether or not a card was in.
inline void command_remove_dandanator() {
    dandanator_remove();
    all_reset();
}

inline constexpr int MENU_WRITEABLE_DANDANATOR = 0x0510;

// The card takes over the cartridge slot's menu numbers, and with them its shortcuts. The insert
// line is ticked for as long as mem_dandanator points to a card.
inline constexpr std::array<MenuCommand, 3> DANDANATOR_COMMANDS{{
    {MENU_INSERT_CARTRIDGE, command_insert_dandanator, [] { return mem_dandanator != nullptr; }},
    {MENU_REMOVE_CARTRIDGE, command_remove_dandanator},
    menu_switch<dandanator_canwrite>(MENU_WRITEABLE_DANDANATOR),
}};

// These numbers must stay equal to the constants in the table above.
inline constexpr std::string_view MENU_LINES_DANDANATOR = "0xC500 Insert Dandanator..\tShift-F5\n"
                                                          "0x4500 Remove Dandanator\tCtrl-Shift-F5\n"
                                                          "0x0510 Writeable Dandanator\n";
