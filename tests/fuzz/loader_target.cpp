/*
 * Powers the machine on with the input's settings, offers its file to the loaders, and if one
 * takes it, runs the machine while using tape, disc, snapshots and debugger. The dice are seeded
 * from the input, so the same bytes lead to the same choices. Media are taken out at the end,
 * before the file they came from is removed.
 */
#include <charconv>
#include <cstring>
#include <vector>

#include "devices/tape/deck.h"
#include "framework/framework.h"
#include "machines/common/machine.h"
#include "tests/fuzz/rig.h"
#include "tests/fuzz/targets.h"

namespace {

// The positions that the catalogue offers.
std::vector<int> tape_positions(std::size_t room) {
    std::vector<char> catalogue(room);
    std::vector<int> positions;
    if (tape_catalog(catalogue) < 0) return positions;
    // Each line ends in a zero and an empty line ends the list. A line that doesn't start with a
    // number still adds a position, the 0 that emplace_back puts there.
    for (const char* line = catalogue.data(); *line; line += std::strlen(line) + 1)
        std::from_chars(line, line + std::strlen(line), positions.emplace_back());
    return positions;
}

void use_tape(Dice& dice) {
    constexpr int LONGEST_PLAY_MS = 12'000, JUMPS = 3;
    // The small room is for catalogues that don't fit.
    const std::vector<int> positions = tape_positions(dice.one_in(8) ? 100 : 16 * KB);
    machine_play_tape(dice.below(LONGEST_PLAY_MS));
    for (int jump = 0; jump < JUMPS && !positions.empty() && tape; ++jump) {
        tape_select(positions[dice.below(int(positions.size()))]);
        machine_play_tape(dice.below(LONGEST_PLAY_MS / JUMPS));
    }
}

// In one of the machine's formats.
void save_snapshot(Dice& dice) {
    constexpr int PATTERN_SIZE = sizeof "*.ext";
    const std::string_view patterns = file_pattern.snapshot;
    // The terminating zero in PATTERN_SIZE stands for the separator, which makes it 6.
    // "*.abc;*.def" has 11 characters, so (11 + 1) / 6 = 2 choices, and choice 1 takes four
    // characters from position 7: ".def".
    const int choice = dice.below(int(patterns.size() + 1) / PATTERN_SIZE);
    const std::string ending(patterns.substr(choice * PATTERN_SIZE + 1, PATTERN_SIZE - 2));
    const std::string path = rig_folder().path("saved" + ending);
    if (snap_save(path.c_str()) == 0 && dice.one_in(2)) snap_load(path.c_str());
}

void use_file(Dice& dice) {
    constexpr int STOPS = 16, ACCESSES = 200;
    session_clean();
    rig_debug(dice);
    if (dice.one_in(8)) save_snapshot(dice);
    if (dice.one_in(2)) rig_run_frame(dice, STOPS);
    machine_use_media(dice);
    if (tape) use_tape(dice);
    if (dice.one_in(4)) rig_stir(dice, ACCESSES);
    rig_run_frame(dice, STOPS);
    rig_debug(dice);
    if (dice.one_in(8)) save_snapshot(dice);
}

} // namespace

bool fuzz_loader(ByteView bytes) {
    const LoaderInput input = LoaderInput::decode(bytes);
    Dice dice(input.seed);
    // Takes out all media, so it has to come before the cartridge and the file.
    rig_power_on(input.settings);
    if (dice.one_in(4)) multi_set(dice.byte());
    if (input.extension == "ips" || dice.one_in(8)) machine_insert_cartridge(dice); // a patch needs one

    // Decoding leaves only letters and digits in the extension, so the path stays in the rig's
    // folder.
    const std::string path = rig_folder().write("input." + input.extension, input.file);
    const bool loaded = any_load(path.c_str(), !dice.one_in(8)) == 0;
    if (loaded) use_file(dice);

    all_eject();
    tape_close();
    std::filesystem::remove(path);
    return loaded;
}
