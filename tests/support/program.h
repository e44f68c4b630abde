// A built program in a folder of its own, run for real with a script in place of the user and the clock.
//     Program program("quarne");
//     program.install("/usr/share/spectrum-roms/opense.rom", "spectrum.rom");
//     const Outcome run = program.run({"-m0"}, Script().wait(100).capture("ready"));
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/recordings.h"
#include "tests/support/script.h"

// The window's pixels, and the host's counters at that moment.
struct Capture : Picture, HostCounters {};

struct Outcome {
    int exit_code = -1;
    std::string output;              // the standard output
    std::vector<std::string> titles; // every title that the window has had
    std::map<std::string, Capture> captures;
    Sound sound; // everything queued on the sound device

    const Capture& operator[](const std::string& name) const { return captures.at(name); }
    std::string title() const { return titles.empty() ? "" : titles.back(); }

    // What was queued between two captures.
    Sound sound_between(const std::string& from, const std::string& to) const;
};

// Puts a program's file at a path of its own: the same file where the system allows, else a copy.
void place_program(const std::string& executable, const std::string& path);

class Program {
public:
    // The name is the executable's path in the build folder.
    explicit Program(std::string_view name);

    // Copies a file, such as a firmware image, into the folder. Returns its path there.
    std::string install(const std::string& source, std::string_view name) const;

    // Lays out the free firmware of all the machines there, as scripts/run does.
    void install_free_firmware() const;

    // Started as a shell starts a command: invoked_as is looked up in PATH unless it holds a "/".
    // The test fails if the program crashes or a sanitizer complains.
    Outcome run(const std::vector<std::string>& arguments, const Script& script = {}) const;

    // The configuration file: written whole, or the value that one key has in it.
    void configure(std::string_view text) const;
    std::string setting(std::string_view key) const;

    TempFolder folder;
    HostSetup host;
    std::string invoked_as; // argv[0]: its path in the folder, unless changed
    std::map<std::string, std::optional<std::string>> environment; // variables to set, override or unset
    std::string started_in; // the current folder: its own, unless changed

private:
    std::string name;
};
