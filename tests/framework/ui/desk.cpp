/*
 * Runs the program's own session and dialogs inside the test, with SDL_PollEvent and SDL_WaitEvent
 * defined here so that events come from a script. user() fills the queue of steps, and
 * next_event() empties it as the program asks for input, reading the window wherever it meets a
 * capture. At the end of the script it answers SDL_QUIT, which ends run() and closes a dialog. The
 * queue and the captures are globals, because the two SDL functions have no access to the test
 * object.
 */
#include "tests/framework/ui/desk.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <map>

#include "framework/config/config.h"
#include "framework/debugger/debugger.h"
#include "framework/helpers/scratch.h"
#include "framework/session/session.h"
#include "framework/session/window.h"
#include "framework/video/colour.h"

namespace {

std::deque<ScriptStep> steps;
// Adding names leaves references from captured() valid, but a second capture of the same name
// overwrites the screen they refer to.
std::map<std::string, Screen> captures;

Screen read_window() {
    // SDL numbers its windows from 1, and the session's is the first. The pixels are read as one
    // block, which requires rows without padding.
    const SDL_Surface* const surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
    const auto* const pixels = static_cast<const Pixel*>(surface->pixels);
    return read_screen({surface->w, surface->h, {pixels, pixels + surface->w * surface->h}});
}

// A wait ends one round of polling, and means nothing to a program that is blocked.
int next_event(SDL_Event* event, bool blocked) {
    for (; !steps.empty(); steps.pop_front()) {
        const ScriptStep step = steps.front();
        if (step.kind == ScriptStep::CAPTURE) captures[step.text] = read_window();
        if (step.kind == ScriptStep::WAIT && !blocked) {
            // Counts down in the queue itself, since `step` is a copy. A wait of 3 thus ends three
            // rounds of polling.
            if (--steps.front().amount <= 0) steps.pop_front();
            return 0;
        }
        if (step.kind != ScriptStep::EVENT) continue;
        // A null pointer only asks whether an event is there, so the step has to stay in the
        // queue.
        if (!event) return 1;
        *event = step.event;
        if (event->type == SDL_KEYDOWN)
            event->key.keysym.sym = SDL_GetKeyFromScancode(event->key.keysym.scancode);
        steps.pop_front();
        return 1;
    }
    // Fails the test and lets SDL_QUIT close the dialog, where a real wait would hang.
    if (blocked && event) ADD_FAILURE() << "a dialog is still open at the end of the script";
    if (event) event->type = SDL_QUIT;
    return 1;
}

void expect_script_taken() {
    // Only key presses and button releases count; leftover text, waits or key releases may remain
    // when a dialog closes.
    const auto acts = [](const ScriptStep& step) {
        return step.event.type == SDL_KEYDOWN || step.event.type == SDL_MOUSEBUTTONUP;
    };
    EXPECT_EQ(std::ranges::count_if(steps, acts), 0) << "a dialog closed before the end of the script";
}

} // namespace

int SDL_PollEvent(SDL_Event* event) {
    return next_event(event, false);
}

int SDL_WaitEvent(SDL_Event* event) {
    return next_event(event, true);
}

void Desk::SetUp() {
    // SDL reads these when it starts, so they must be set before session_start.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", true);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", true);
    SDL_setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", true);
    // The program that the desk stands for keeps its files, its settings among them, in the test's folder,
    // and starts from there as a program starts from its own.
    session_path.assign(folder.path());
    debug_binary = debug_source = session_path;
    session_configload();
    video_praecalc();
    // After session_configload, so that loaded settings cannot turn these back on.
    session_audio = 0;
    session_stick = false;
    desk_setup();
    ASSERT_EQ(session_start("", {}), 0);
    session_redraw(SESSION_LAYER_PICTURE);
}

void Desk::TearDown() {
    expect_script_taken();
    session_byebye();
}

void Desk::user(const Script& script) {
    // Must come before the assignment, which discards whatever the last dialog left.
    expect_script_taken();
    steps.assign(script.steps().begin(), script.steps().end());
}

void Desk::run(const Script& script) {
    user(script);
    while (!session_listen()) desk_frame();
    session_event = 0;
}

const Screen& Desk::captured(const std::string& name) const {
    return captures.at(name);
}

Screen Desk::screen() const {
    return read_window();
}

Script& repeat(Script& script, SDL_Scancode key, int times) {
    while (times-- > 0) script.press(key);
    return script;
}
