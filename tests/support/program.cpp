/*
 * Runs a built program as a child process with a preloaded library, and gathers what it leaves
 * behind. Program::run writes the host's setup and the script into a fresh records folder, execute
 * starts the program and waits for it, and collect_records reads the results before that folder
 * goes. The program's own folder lasts as long as the Program, so a later run finds the files of
 * an earlier one.
 */
#include "tests/support/program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t PROCESSOR_SECONDS_MAX = 280; // a program that hangs does not outlive its test
constexpr int EXIT_CODE_MAX = 1;              // any above comes from the host library or a sanitizer

template <typename Record>
void write_records(std::ostream& file, std::span<const Record> records) {
    file.write(reinterpret_cast<const char*>(records.data()), std::streamsize(records.size_bytes()));
}

// False at the end of the file or on a short record, which is what ends the loop over captures.
template <typename Record>
bool read_records(std::istream& file, std::span<Record> records) {
    return bool(file.read(reinterpret_cast<char*>(records.data()), std::streamsize(records.size_bytes())));
}

// Returns the wait status.
int execute(std::vector<std::string> command, const std::string& folder, const std::string& output_path,
            const std::map<std::string, std::optional<std::string>>& environment) {
    // Output still buffered here would be copied into the child, whose freopen would write it a
    // second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [variable, value] : environment)
            value ? setenv(variable.c_str(), value->c_str(), 1) : unsetenv(variable.c_str());
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Processor time counts, not time on the clock. A program stopped by this limit dies of a
        // signal, which run() reports as a code above 128.
        const rlimit limit{PROCESSOR_SECONDS_MAX, PROCESSOR_SECONDS_MAX};
        setrlimit(RLIMIT_CPU, &limit);
        // The folder changes first, so a relative argv[0] with a "/" in it counts from there.
        if (chdir(folder.c_str()) == 0 && std::freopen(output_path.c_str(), "w", stdout))
            execvp(argv[0], argv.data());
        // Reached only if a step before it failed; 127 is above EXIT_CODE_MAX, so the test fails.
        std::_Exit(127);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

// Missing title or capture files just give no entries. The sound file is looked for first, because
// read_file would fail the test without it.
void collect_records(const TempFolder& records, Outcome& outcome) {
    std::ifstream titles(records.path(HOST_TITLES_FILE));
    for (std::string title; std::getline(titles, title);) outcome.titles.push_back(title);

    std::ifstream captures(records.path(HOST_CAPTURES_FILE), std::ios::binary);
    for (HostCapture record; read_records(captures, std::span(&record, 1));) {
        // A second capture of the same name replaces the first.
        Capture& capture = outcome.captures[record.name];
        capture = {{record.width, record.height, std::vector<Pixel>(record.width * record.height)},
                   record.counters};
        read_records<Pixel>(captures, capture.pixels);
        // Only the colour stays, so that pictures compare equal whatever the highest byte holds.
        for (Pixel& pixel : capture.pixels) pixel &= 0xFFFFFF;
    }

    const std::string sound_path = records.path(HOST_SOUND_FILE);
    if (std::filesystem::exists(sound_path)) outcome.sound = sound_from_bytes(read_file(sound_path));
}

} // namespace

// Neither way replaces a file: if the path is taken, copy_file throws.
void place_program(const std::string& executable, const std::string& path) {
    std::error_code error;
    std::filesystem::create_hard_link(executable, path, error);
    if (error) std::filesystem::copy_file(executable, path);
}

// The counters serve as indexes into the sound: captures at 4410 and 8820 pairs enclose 4410
// pairs, a tenth of a second. An unknown name throws.
Sound Outcome::sound_between(const std::string& from, const std::string& to) const {
    return sound.slice(captures.at(from).sound_pairs, captures.at(to).sound_pairs);
}

// A program takes the folder where its file lies for its own, which a symbolic link would not change.
Program::Program(std::string_view name) : name(std::filesystem::path(name).filename()) {
    // Here name is the parameter, which may include folders, while this->name is only its last
    // part.
    invoked_as = folder.path(this->name);
    started_in = folder.path();
    place_program(build_path(name), invoked_as);
}

std::string Program::install(const std::string& source, std::string_view name) const {
    return folder.write(name, read_file(source));
}

void Program::install_free_firmware() const {
    const std::string script = source_path("scripts/firmware");
    folder.run("'" + script + "' .");
}

Outcome Program::run(const std::vector<std::string>& arguments, const Script& script) const {
    const TempFolder records;
    std::ofstream script_file(records.path(HOST_SCRIPT_FILE), std::ios::binary);
    write_records(script_file, std::span(&host, 1));
    write_records<ScriptStep>(script_file, script.steps());
    // The child reads this file, so it has to be complete before execute.
    script_file.close();

    auto variables = environment;
    // insert keeps entries that exist, so what the test put in environment wins over these
    // defaults.
    variables.insert({
        {"LD_PRELOAD", build_path("libscripted_host.so")},
        {HOST_FOLDER_VARIABLE, records.path()},
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"ASAN_OPTIONS", "verify_asan_link_order=0:exitcode=98"},
        {"UBSAN_OPTIONS", "print_stacktrace=1:exitcode=98"},
    });
    std::vector<std::string> command = {invoked_as};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const int status = execute(command, started_in, records.path("output"), variables);

    Outcome outcome;
    // As in a shell, a death by signal 11 becomes 139.
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.output = read_text(records.path("output"));
    EXPECT_LE(outcome.exit_code, EXIT_CODE_MAX) << name << " did not end in order. Its output:\n"
                                                << outcome.output;
    collect_records(records, outcome);
    return outcome;
}

void Program::configure(std::string_view text) const {
    folder.write("." + name + "rc", text);
}

// The space after the key keeps "sound" from matching a line such as "sound_rate 1". The file is
// read anew at each call; the first match counts.
std::string Program::setting(std::string_view key) const {
    std::istringstream lines(read_text(folder.path("." + name + "rc")));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(std::string(key) + " ")) return line.substr(key.size() + 1);
    ADD_FAILURE() << "no key " << key;
    return {};
}
