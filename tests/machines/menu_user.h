// Someone who works a machine's menu inside the test's own process, by the items' labels.
// A label may be cut short.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "devices/disc_settings.h"
#include "devices/tape/deck.h"
#include "devices/ym3/ym3.h"
#include "framework/framework.h"
#include "framework/session/menu_codes.h"
#include "framework/session/session.h"
#include "framework/state.h"
#include "framework/ui/menu.h"
#include "machines/common/machine.h"

class MenuUser {
protected:
    explicit MenuUser(std::string menu_text) : text(std::move(menu_text)) { session_ui_makemenu(text); }

    int code_of(const std::string& label) const {
        constexpr int CODE_SIZE = 6;
        const std::size_t position = text.find(' ' + label);
        EXPECT_NE(position, text.npos) << label;
        return std::stoi(text.substr(position - CODE_SIZE, CODE_SIZE), nullptr, 16);
    }

    bool marked(const std::string& label) const { return session_menumarked(code_of(label)); }

    static void command(int code) {
        session_shift = code & MENU_SHIFT;
        session_user(code & ~MENU_SHIFT);
        session_clean();
    }

    void choose(const std::string& label) const { command(code_of(label)); }

    struct Switch {
        const char* label;
        bool at_first;
        bool (*in_force)();
    };

    // Turns each one over and back, and expects its setting and its mark to follow.
    void try_switches(const std::vector<Switch>& switches) const {
        for (const auto& [label, at_first, in_force] : switches) {
            for (const bool expected : {at_first, !at_first}) {
                EXPECT_EQ(in_force(), expected) << label;
                EXPECT_EQ(marked(label), expected) << label;
                choose(label);
            }
            EXPECT_EQ(in_force(), at_first) << label;
        }
    }

    // Those that all four machines have.
    void try_common_switches() const {
        try_switches({
            {"Flip tape polarity", false, [] { return tape_polarity; }},
            {"Virtual joystick", false, [] { return session_key2joy; }},
            {"Strict snapshots", false, [] { return !snap_extended; }},
            {"Strict disc writes", true, [] { return !(disc_filemode & DISC_FILEMODE_LENIENT); }},
            {"Read-only disc by default", true, [] { return bool(disc_filemode & DISC_FILEMODE_READ_ONLY); }},
            {"Tape speed-up", true, [] { return tape_skipload; }},
            {"Tape analysis", false, [] { return tape_fastload; }},
            {"Tape auto-rewind", false, [] { return tape_rewind; }},
            {"Power-up boost", true, [] { return power_boost; }},
            {"Record YM file", false, [] { return ym3_file.is_open(); }},
        });
    }

    // Chooses each one, and expects `chosen` to tell its number and no other to be marked.
    void try_choices(const std::vector<std::string>& labels, int (*chosen)()) const {
        for (int choice = int(labels.size()); choice-- > 0;) {
            choose(labels[choice]);
            EXPECT_EQ(chosen(), choice);
            for (const std::string& label : labels) EXPECT_EQ(marked(label), label == labels[choice]);
        }
    }

private:
    const std::string text;
};
