// A program's start-up, its wait for the host's events, and its shutdown.
#include "framework/session/session.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include <SDL.h>

#include "framework/archive/puff_file.h"
#include "framework/audio/audio_frame.h"
#include "framework/config/config.h"
#include "framework/debugger/debugger.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/text.h"
#include "framework/helpers/utf8.h"
#include "framework/helpers/write_back.h"
#include "framework/record/record.h"
#include "framework/session/sound.h"
#include "framework/session/window.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/menu.h"
#include "framework/video/colour.h"
#include "framework/video/video_frame.h"
#include "parameters.h"

namespace {

constexpr auto CAPTION = [] {
    constexpr char VERSION[] = " " PROJECT_VERSION;
    std::array<char, sizeof PROGRAM_NAME + sizeof VERSION> text{};
    std::ranges::copy(VERSION, std::ranges::copy(std::string_view(PROGRAM_NAME), text.begin()).out);
    return text;
}();

constexpr u8 SIGNALS_THAT_STOP = SESSION_SIGNAL_DEBUG | SESSION_SIGNAL_PAUSE;

// SDL falls back on these when it finds no display. They show nothing, so they serve only those who ask
// for them by name.
constexpr std::string_view BLIND_VIDEO_DRIVERS[] = {"offscreen", "dummy", "evdev"};

int session_last_signal = -1;

// SDL's own copy of the text does not outlive it.
const char* give_up() {
    static session_string error;
    error.assign_truncated(SDL_GetError());
    session_byebye();
    return error.c_str();
}

bool has_no_display() {
    const char* const asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* const driver = SDL_GetCurrentVideoDriver();
    return (!asked || !*asked) && driver &&
           std::ranges::find(BLIND_VIDEO_DRIVERS, driver) != std::end(BLIND_VIDEO_DRIVERS);
}

void wait_while_stopped() {
    session_signal_frames &= ~SIGNALS_THAT_STOP;
    session_signal_scanlines &= ~SIGNALS_THAT_STOP;
    if (session_signal & SESSION_SIGNAL_DEBUG && debug_dirty) {
        session_please();
        session_debug_show();
        session_redraw(SESSION_LAYER_PICTURE);
        debug_dirty = false;
    }
    if (!std::exchange(session_paused, true)) {
        session_title("PAUSED");
        session_please();
    }
    SDL_WaitEvent(nullptr);
}

// The folder of the running program, which the system knows whether the program was started through PATH,
// through a link or from anywhere else; the folder in the path that started it where the system does not.
// Returns false if the folder's path does not fit: no other folder may stand in for it.
bool find_program_folder(const char* program_path) {
    char* const found = SDL_GetBasePath();
    const bool fits = found ? session_path.assign(found) : session_path.assign(path_folder(program_path));
    SDL_free(found);
    return fits;
}

} // namespace

const char* const session_caption = CAPTION.data();

int session_prae(const char* program_path) {
    if (!find_program_folder(program_path ? program_path : ""))
        return printferror("Cannot find the program's folder!");
    debug_binary = debug_source = session_path;
    session_configload();
    video_praecalc();
    return 0;
}

const char* session_create(std::string_view menu_text) {
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                 SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) < 0)
        return SDL_GetError();
    if (has_no_display()) {
        SDL_SetError("there is no display");
        return give_up();
    }
    if (!session_window_open()) return give_up();
    SDL_StartTextInput();

    session_ui_makemenu(menu_text);
    session_ui_makechrs();
    if (session_hidemenu) session_ui_invertcolours();

    session_joyopen();
    session_soundopen();
    session_clean();
    session_please();
    return nullptr;
}

int session_start(std::string_view menu_text, std::span<const KeyBinding> keys) {
    if (const char* error = session_create(menu_text)) {
        std::snprintf(session_scratch.data(), session_scratch.size(), "Cannot create session: %s!", error);
        return printferror(session_scratch.data());
    }
    session_kbdsetup(keys);
    audio_target = audio_frame.data();
    audio_pos_z = 0;
    video_seek(video_pos_x, video_pos_y);
    session_palette();
    session_resize();
    audio_disabled = session_audio ? 0 : AUDIO_DISABLED_USER;
    return 0;
}

int printferror(const char* text) {
    std::printf("error: %s\n", utf8_printable(text).c_str());
    return 1;
}

bool session_listen() {
    if (std::exchange(session_last_signal, session_signal) != session_signal)
        debug_dirty = session_dirty = true;
    if (session_signal & SIGNALS_THAT_STOP) wait_while_stopped();
    if (session_queue()) return true;
    while (const char* failure = write_back_message()) session_error(failure);
    if (std::exchange(session_dirty, false)) session_clean();
    session_kbjoy();
    return false;
}

void session_byebye() {
    session_window_close();
    SDL_Quit();
}

int session_post() {
    puff_byebye();
    session_closefilm();
    session_closewave();
    session_configsave();
    debug_close();

    int exit_code = 0;
    while (const char* failure = write_back_message()) exit_code = printferror(failure);
    return exit_code;
}
