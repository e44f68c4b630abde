/*
 * Sets the machine up in a temporary folder, powers it on, and runs it by frames or single
 * instructions. The state that ties this together is session_signal: running raises it, and
 * answer_signals handles it after each run, sending a stopped processor elsewhere or finishing a
 * frame. Both ways of powering on go through rig_folder first, as nothing works before the set-up.
 */
#include "tests/fuzz/rig.h"

#include "devices/tape/deck.h"
#include "framework/config/config.h"
#include "framework/debugger/screen.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/pacing.h"
#include "framework/state.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"
#include "machines/common/machine.h"

namespace {

void set_up(const TempFolder& folder) {
    // Assigned first, so that a call to rig_folder during the set-up finds the path in place and
    // doesn't start another.
    session_path.assign(folder.path());
    machine_install_firmware(folder);
    video_praecalc();
    all_setup();
    session_palette();
}

// Returns whether a frame has ended.
bool answer_signals(Dice& dice) {
    if (session_signal & SESSION_SIGNAL_DEBUG) debug_jump(dice.word());
    // Drops every signal but the frame's, so that a stop that has been answered isn't seen again.
    session_signal &= SESSION_SIGNAL_FRAME;
    if (!session_signal) return false;
    frame_end();
    session_nextframe();
    return true;
}

} // namespace

const TempFolder& rig_folder() {
    static const TempFolder folder;
    // Compared at each call, so a session_path that was changed in the meantime leads to a new
    // set-up.
    if (session_path.view() != folder.path()) set_up(folder);
    return folder;
}

void rig_power_on() {
    rig_folder();
    all_eject();
    tape_close();
    multi_set(0);
    machine_power_on();
    session_clean();
    session_speedup(false);
    // Stops left over from the previous run would otherwise be answered in this one.
    session_signal = 0;
    session_nextframe();
}

void rig_power_on(const LoaderInput::Settings& settings) {
    rig_folder();
    for (std::size_t index = 0; index < settings.size(); ++index) {
        const char* const key = LoaderInput::KEYS[index];
        session_configreadmore(key, "0"); // in case the key ignores the digit
        session_configreadmore(key, config_digit_text(settings[index]));
    }
    // Comes after the settings, since the model among them decides which firmware is loaded.
    rig_power_on();
}

void rig_run_frame(Dice& dice, int stops) {
    // Runs at least once: 0 stops allow one call of frame_run, 16 allow up to 17.
    do {
        frame_run();
    } while (!answer_signals(dice) && stops-- > 0);
}

void rig_run_steps(Dice& dice, int instructions) {
    while (instructions-- > 0) {
        machine_step();
        answer_signals(dice);
    }
}

void rig_stir(Dice& dice, int accesses) {
    // One pace from 1 to 32 holds for the whole call, so some calls crowd their accesses together
    // and others spread them out.
    const int pace = 1 << dice.below(6);
    while (accesses-- > 0) {
        machine_access(dice);
        answer_signals(dice);
        rig_run_steps(dice, 1 + dice.below(pace));
    }
}

void rig_debug(Dice& dice) {
    constexpr int PAGES = 8, SLOW_SCREEN_ODDS = 32;
    for (int page = 0; page < PAGES; ++page) debug_info(page);
    if (!dice.one_in(SLOW_SCREEN_ODDS)) return;
    debug_mode = dice.one_in(2);
    debug_grafx = dice.one_in(2);
    debug_grafx_i = dice.word() * dice.byte();
    // Goes from 1 up to the longest line, and is never 0.
    debug_grafx_l = 1 + dice.below(DEBUG_GRAFX_LONGEST_LINE);
    debug_grafx_v = dice.byte();
    session_debug_show();
}
