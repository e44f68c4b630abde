// Someone who works the real program with a script of keys, and the trials that all four programs go through.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "machines/common/commands.h"
#include "tests/support/program.h"

class ProgramUser : public testing::Test {
protected:
    ProgramUser(std::string name, std::string menu_text)
        : program(name), name(std::move(name)), menu_text(std::move(menu_text)) {}

    // ---- Steps of the script

    void choose(int code) { script.choose(menu_text, code); }

    // In a dialog for saving, the last entry asks for a new name.
    void save_as(int code, const std::string& file) {
        choose(code);
        script.press(SDL_SCANCODE_END).type("\n" + file + "\n");
    }

    // In a dialog for opening, files come last.
    void open_last(int code) {
        choose(code);
        script.press(SDL_SCANCODE_END).type("\n");
    }

    // The window while a menu is open, and so shows its marks.
    void capture_menu(int menu, const std::string& capture) {
        script.press(SDL_SCANCODE_F10);
        while (menu-- > 0) script.press(SDL_SCANCODE_RIGHT);
        script.capture(capture).press(SDL_SCANCODE_ESCAPE);
    }

    // ---- Whole runs

    std::string title_with(const std::vector<std::string>& arguments) const {
        return program.run(arguments, Script().wait(2)).title();
    }

    std::string configuration() const { return read_text(program.folder.path("." + name + "rc")); }

    void expect_no_firmware(const std::vector<std::string>& arguments) const {
        const Outcome run = program.run(arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, "error: Cannot load firmware!\n");
    }

    // Each mistake must print the usage, with all these passages in it.
    void expect_usage(const std::vector<const char*>& mistakes,
                      const std::vector<const char*>& passages) const {
        for (const char* mistake : mistakes) {
            SCOPED_TRACE(mistake);
            const Outcome run = program.run({mistake});
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_THAT(run.output, testing::HasSubstr("usage: " + name + " [option..] [file..]\n"));
            for (const char* passage : passages) EXPECT_THAT(run.output, testing::HasSubstr(passage));
        }
    }

    struct Medium {
        int insert, remove;     // menu codes
        const char* created;    // the name of a new file, or null to open the last one
        const char *key, *path; // the setting that remembers the file, if any, and how it ends
    };

    // Each is put in and taken out in a run of its own, and must be marked in its menu in between.
    void try_media(const std::vector<std::string>& arguments, const std::vector<Medium>& media,
                   int menu_height = 320) {
        for (const Medium& medium : media) {
            SCOPED_TRACE(testing::Message() << std::hex << medium.insert);
            const int menu = medium.insert == MENU_PRINTER ? 2 : 0;
            program.configure("");
            script = {};
            capture_menu(menu, "before");
            if (medium.created)
                save_as(medium.insert, medium.created);
            else
                open_last(medium.insert);
            capture_menu(menu, "in");
            choose(medium.remove);
            capture_menu(menu, "after");

            const Outcome run = program.run(arguments, script);
            const auto marks = [&](const char* at) {
                return run[at].crop(menu ? 110 : 14, 42, 16, menu_height);
            };
            EXPECT_NE(marks("in"), marks("before"));
            EXPECT_EQ(marks("after"), marks("before"));
            if (!medium.key) continue;
            EXPECT_THAT(program.setting(medium.key), testing::EndsWith(medium.path));
        }
    }

    // After the script so far, winds the tape to its last block and back, and watches the counter.
    void try_tape_browser(const std::vector<std::string>& arguments, int counter_y = 444) {
        script.wait(2).capture("start");
        for (const SDL_Scancode key : {SDL_SCANCODE_END, SDL_SCANCODE_HOME}) {
            choose(MENU_BROWSE_TAPE);
            script.press(key).type("\n").wait(2).capture(key == SDL_SCANCODE_END ? "wound" : "rewound");
        }
        const Outcome run = program.run(arguments, script);
        const auto counter = [&](const char* at) { return run[at].crop(56, counter_y, 24, 24); };
        EXPECT_NE(counter("wound"), counter("start"));
        EXPECT_EQ(counter("rewound"), counter("start"));
    }

    Program program;
    Script script;

private:
    const std::string name, menu_text;
};
