// Someone who works a machine's menu: by the items' labels inside the test's own process, or with a
// script of keys for the real program. A label may be cut short.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/session/menu_codes.h"
#include "framework/state.h"
#include "framework/ui/menu.h"
#include "tests/support/script.h"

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

class ScriptedMenuUser {
protected:
    explicit ScriptedMenuUser(std::string menu_text) : text(std::move(menu_text)) {}

    void choose(int code) { script.choose(text, code); }

    // In a dialog for saving, the last entry asks for a new name.
    void save_as(int code, const std::string& name) {
        choose(code);
        script.press(SDL_SCANCODE_END).type("\n" + name + "\n");
    }

    // In a dialog for opening, files come last.
    void open_last(int code) {
        choose(code);
        script.press(SDL_SCANCODE_END).type("\n");
    }

    // The window while a menu is open, and so shows its marks.
    void capture_menu(int menu, const std::string& name) {
        script.press(SDL_SCANCODE_F10);
        while (menu-- > 0) script.press(SDL_SCANCODE_RIGHT);
        script.capture(name).press(SDL_SCANCODE_ESCAPE);
    }

    Script script;

private:
    const std::string text;
};
