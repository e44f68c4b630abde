// The options that all programs share, the usage text and the walk through the arguments.
#include "framework/session/options.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/audio/audio_output.h"
#include "framework/helpers/digits.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/text.h"
#include "framework/session/session.h"
#include "framework/ui/file_dialog.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "parameters.h"

namespace {

// One digit carries two settings: its lowest bit is the page blending and the rest is the scanline
// type. So -c5 turns blending on and picks type 2, and 0 to 7 covers types 0 to 3.
void choose_scanlines(int digit) {
    video_pageblend = digit & 1;
    video_scanline = u8(digit >> 1);
}

void force_software(int) {
    session_softblit = true;
    session_softplay = 0;
}

// The order here is free, since print_usage sorts its copy. An entry without a usage text still
// works but prints nothing: 'O' and 'T' are covered by the line of their small letter, while 's',
// 'w' and '$' are not listed.
constexpr Option COMMON_OPTIONS[] = {
    {'c', 7, choose_scanlines, "-cN\tscanline type (0..7)"},
    option_digit<video_type>('C', VIDEO_TYPE_COUNT - 1, "-CN\tcolour palette (0..4)"),
    option_flag<session_signal, SESSION_SIGNAL_DEBUG>('d', "-d\tdebug mode"),
    option_flag<session_key2joy, true>('j', "-j\tenable joystick keys"),
    option_flag<session_stick, false>('J', "-J\tdisable joystick"),
    option_flag<onscreen_flag, true>('o', "-o/O\tenable/disable onscreen status"),
    option_flag<onscreen_flag, false>('O'),
    option_digit<video_framelimit>('r', 9, "-rN\tset frameskip (0..9)"),
    option_flag<session_fast, SESSION_FAST_USER>('R', "-R\tdisable realtime"),
    option_flag<session_audio, 1>('s'),
    option_flag<session_audio, 0>('S', "-S\tdisable sound"),
    option_flag<audio_mixmode, AUDIO_MIXMODE_MAX>('t', "-t/T\tenable/disable stereo"),
    option_flag<audio_mixmode, 0>('T'),
    option_flag<session_fullblit, false>('w'),
    option_flag<session_fullblit, true>('W', "-W\tfullscreen mode"),
    {'!', Option::NO_DIGIT, force_software, "-!\tforce software render"},
    option_flag<session_zoomblit, 0>('+', "-+\tdefault window size"),
    option_flag<session_hidemenu, true>('$'),
};

// Each small letter comes before its capital, and the signs come last.
int usage_order(const Option& option) {
    // Doubling leaves room for the capital right after its small letter: 'c' gives 198, 'C' 199
    // and 'd' 200. Signs start from 246, just above the 245 of 'Z', so '!' gives 279.
    const int letter = lcase(option.letter);
    if (letter < 'a' || letter > 'z') return 2 * ('z' + 1) + letter;
    return 2 * letter + (letter != option.letter);
}

// Takes the table by value because it sorts it.
void print_usage(std::vector<Option> options) {
    std::printf("%s, an emulator of an 8-bit home computer\n\nusage: %s [option..] [file..]\n",
                session_caption, PROGRAM_NAME);
    std::ranges::sort(options, {}, usage_order);
    for (const Option& option : options) {
        // A usage text may hold several lines, and an empty one prints none.
        for (std::string_view lines = option.usage; !lines.empty();) {
            const std::string_view line = take_until(lines, '\n');
            std::printf("  %.*s\n", int(line.size()), line.data());
        }
    }
}

// The letters after a "-". Returns false at the first mistake.
bool apply_letters(std::span<const Option> options, const char* letters) {
    // The test comes last so that a lone "-" is looked up too: its closing zero matches no option
    // and counts as a mistake. In "-c3j" the first round uses up "c3" and the second "j".
    do {
        const auto option = std::ranges::find(options, *letters++, &Option::letter);
        if (option == options.end()) return false;
        int digit = 0;
        if (option->highest != Option::NO_DIGIT) {
            digit = eval_dec(*letters++);
            if (digit < 0 || digit > option->highest) return false;
        }
        // Applied at once, so the letters before a mistake have already taken effect when it is
        // found.
        option->apply(digit);
    } while (*letters);
    return true;
}

// The loader gets a copy of the path, since it may well ask for another one.
bool open_argument(const char* argument, int (*open_file)(const char* path)) {
    // No path, one that does not fit and an empty one all count as a failure to open.
    const char* absolute = puff_makebasepath(argument);
    session_string path;
    return absolute && path.assign(absolute) && !path.empty() && open_file(path.c_str()) == 0;
}

} // namespace

int session_arguments(int argc, char* argv[], std::initializer_list<std::span<const Option>> tables,
                      int (*open_file)(const char* path)) {
    std::vector<Option> options(std::begin(COMMON_OPTIONS), std::end(COMMON_OPTIONS));
    // The shared options stand first and the search takes the first match, so a machine's table
    // cannot redefine a shared letter.
    for (const auto table : tables) options.insert(options.end(), table.begin(), table.end());

    for (int index = 1; index < argc; ++index) {
        const char* argument = argv[index];
        if (argument[0] == '-' ? apply_letters(options, argument + 1) : open_argument(argument, open_file))
            continue;
        if (argument[0] != '-') {
            std::snprintf(session_scratch.data(), session_scratch.size(), "Cannot open file \"%s\"!",
                          argument);
            printferror(session_scratch.data());
        }
        print_usage(options);
        // The first failure ends the walk, and later arguments are not looked at.
        return 1;
    }
    return 0;
}
