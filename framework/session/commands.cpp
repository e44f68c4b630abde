// The menu commands that all programs share, and the look-up of a code in the tables.
#include "framework/session/commands.h"

#include "framework/audio/audio_output.h"
#include "framework/debugger/debug_state.h"
#include "framework/framework.h"
#include "framework/record/record.h"
#include "framework/session/session.h"
#include "framework/session/sound.h"
#include "framework/session/window.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/menu.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "parameters.h"

namespace {

// Mixing modes count from 0, so there is one more of them than the highest number.
constexpr int STEREO_MODES = AUDIO_MIXMODE_MAX + 1, SCANLINE_MODES = 4, VIDEO_FILTER_SETS = 8;
constexpr int FRAMESKIP_MAX = 15;

void show_help() {
    session_message(session_helptext().c_str(), "Help");
}

void show_about() {
    session_aboutme(session_abouttext().c_str(), session_caption);
}

void redefine_joystick() {
    // The index of a name is also the bit that the key sets in the keyboard joystick's state. With
    // five keys the fifth is the only fire button, and the last name is not asked for.
    constexpr const char* NAMES[] = {"UP",    "DOWN", "LEFT", "RIGHT", KBD_JOY_KEYS > 5 ? "FIRE 1" : "FIRE",
                                     "FIRE 2"};
    // The answers go into a copy, so cancelling at any prompt leaves the old set of keys whole.
    auto keys = kbd_k2j;
    for (int key = 0; key < KBD_JOY_KEYS; ++key) {
        const int scancode = session_ui_scan(NAMES[key]);
        if (scancode == UI_CANCELLED) return;
        keys[key] = u8(scancode);
    }
    kbd_k2j = keys;
}

// ---- Sound

void toggle_sound() {
    // Only the user's own bit is flipped; other reasons for silence in the same variable stay as
    // they are.
    if (session_audio) audio_disabled ^= AUDIO_DISABLED_USER;
}

void next_stereo() {
    audio_mixmode = (audio_mixmode + 1) % STEREO_MODES;
}

// ---- Speed

void choose_speed(int rhythm) {
    // Choosing a speed also ends full throttle.
    session_fast &= ~SESSION_FAST_USER;
    session_rhythm = u8(rhythm);
}

void toggle_debugger() {
    // The pause is cleared either way: from a paused machine this leads to the debugger alone, and
    // a second call leaves neither bit set.
    session_signal = (session_signal & ~SESSION_SIGNAL_PAUSE) ^ SESSION_SIGNAL_DEBUG;
}

void toggle_pause() {
    // Together with toggle_debugger, which clears the pause, this keeps the two commands from
    // leaving both bits set.
    if (session_signal & SESSION_SIGNAL_DEBUG) return;
    session_please();
    session_signal ^= SESSION_SIGNAL_PAUSE;
}

void raise_frameskip() {
    if (video_framelimit < FRAMESKIP_MAX) ++video_framelimit;
}

void lower_frameskip() {
    if (video_framelimit > 0) --video_framelimit;
}

// The number is a template argument because a table row holds a plain function that takes none.
template <int frames>
void set_frameskip() {
    video_framelimit = frames;
}

// ---- Picture

void choose_palette(int variant) {
    // The remainder lets callers step past either end. From variant 0, the row for the previous
    // palette passes VIDEO_TYPE_COUNT - 1, never a negative number.
    video_type = u8(variant % VIDEO_TYPE_COUNT);
    session_palette();
}

void next_scanlines() {
    video_scanline = (video_scanline + 1) % SCANLINE_MODES;
    // Page blending flips each time the modes wrap from 3 to 0, so eight steps go through every
    // pairing and return to the start.
    if (video_scanline == 0) video_pageblend = !video_pageblend;
}

void next_video_filter() {
    video_filter = (video_filter + 1) % VIDEO_FILTER_SETS;
    // Line blending flips on the wrap from 7 to 0, which makes a full round sixteen steps.
    if (video_filter == 0) video_lineblend = !video_lineblend;
}

// ---- Window

void toggle_full_screen() {
    session_fullblit = !session_fullblit;
    session_resize();
}

void choose_zoom(int zoom) {
    session_fullblit = false;
    session_zoomblit = u8(zoom);
    session_resize();
}

// ---- Recording

void toggle_film() {
    // Closing returns 1 only if no film was open, so a single call either stops the running film
    // or shows that a new one is to start.
    if (session_closefilm()) session_createfilm();
}

void toggle_wave() {
    if (session_closewave()) session_createwave();
}

void toggle_wavedepth() {
    // A recording fixes its sample size when it is created. Refusing the change until it is closed
    // keeps the menu's mark true to the file being written.
    if (!session_wavefile) session_wavedepth = !session_wavedepth;
}

// ---- The tables

constexpr int with_ctrl(int code) {
    // Function keys pressed with Ctrl arrive with this bit cleared, so a row with such a code
    // answers to the key with Ctrl held.
    return code & ~MENU_NO_CTRL;
}

// Several codes may share an action. The extra rows for keys with Ctrl give no `checked`, so only
// the main row marks an item.
constexpr MenuCommand COMMANDS[] = {
    {MENU_HELP, show_help},
    {MENU_ABOUT, show_about},
    menu_switch<session_key2joy>(MENU_VIRTUAL_JOYSTICK),
    {MENU_REDEFINE_JOYSTICK, redefine_joystick},

    {MENU_SOUND, toggle_sound, [] { return !(audio_disabled & AUDIO_DISABLED_USER); }},
    menu_choice<audio_filter>(MENU_AUDIO_FILTER, AUDIO_FILTER_COUNT),
    menu_switch<audio_surround>(MENU_SURROUND),
    menu_choice<session_softplay>(MENU_AUDIO_ACCELERATION, SESSION_SOFTPLAY_COUNT),

    menu_switch<session_fast, SESSION_FAST_USER>(MENU_FULL_THROTTLE),
    {MENU_SPEED, SESSION_RHYTHM_MAX + 1, choose_speed, [] { return int(session_rhythm); }},
    {MENU_DEBUG, toggle_debugger, [] { return (session_signal & SESSION_SIGNAL_DEBUG) != 0; }},
    {MENU_PAUSE, toggle_pause, [] { return (session_signal & SESSION_SIGNAL_PAUSE) != 0; }},
    {with_ctrl(MENU_PAUSE), toggle_pause},

    menu_switch<onscreen_flag>(MENU_STATUS),
    menu_switch<onscreen_flag>(MENU_DEBUG | MENU_SHIFT),
    menu_switch<video_filter, VIDEO_FILTER_BLEND_X>(MENU_X_BLENDING),
    menu_switch<video_lineblend>(MENU_Y_BLENDING),
    menu_switch<video_pageblend>(MENU_GIGASCREEN),
    menu_switch<video_finemicro>(MENU_FINE_X_BLENDING),
    menu_switch<video_fineblend>(MENU_FINE_GIGASCREEN),
    {MENU_PALETTE, VIDEO_TYPE_COUNT, choose_palette, [] { return int(video_type); }},
    {MENU_NEXT_PALETTE, [] { choose_palette(video_type + 1); }},
    {MENU_NEXT_PALETTE | MENU_SHIFT, [] { choose_palette(video_type + VIDEO_TYPE_COUNT - 1); }},

    menu_inverted_switch<session_softblit>(MENU_BLITTER), // takes effect at the next start
    {MENU_FULL_SCREEN, toggle_full_screen, [] { return session_fullblit; }},
    {MENU_ZOOM, SESSION_ZOOM_MAX + 1, choose_zoom, [] { return int(session_zoomblit); }},

    {MENU_SCREENSHOT, [] { session_savebitmap(); }},
    menu_switch<session_scrn_flag>(MENU_PNG_FORMAT),
    {MENU_RECORD_FILM, toggle_film, [] { return session_filmfile != nullptr; }},
    {MENU_RECORD_WAV, toggle_wave, [] { return session_wavefile != nullptr; }},

    {MENU_RAISE_FRAMESKIP, raise_frameskip},
    {MENU_LOWER_FRAMESKIP, lower_frameskip},
    {MENU_MAX_FRAMESKIP, set_frameskip<FRAMESKIP_MAX>},
    {MENU_NO_FRAMESKIP, set_frameskip<0>},
    {with_ctrl(MENU_RAISE_FRAMESKIP), raise_frameskip},
    {with_ctrl(MENU_LOWER_FRAMESKIP), lower_frameskip},
    {with_ctrl(MENU_MAX_FRAMESKIP), set_frameskip<FRAMESKIP_MAX>},
    {with_ctrl(MENU_NO_FRAMESKIP), set_frameskip<0>},
};

// A film's format rests on these settings, so they do not change while one is being recorded.
constexpr MenuCommand FILM_FORMAT_COMMANDS[] = {
    menu_choice<audio_mixmode>(MENU_STEREO, STEREO_MODES),
    {MENU_NEXT_STEREO, next_stereo},
    menu_switch<video_filter, VIDEO_FILTER_MASK_Y>(MENU_Y_MASKING),
    menu_switch<video_filter, VIDEO_FILTER_MASK_X>(MENU_X_MASKING),
    menu_choice<video_scanline>(MENU_SCANLINES, SCANLINE_MODES),
    {MENU_NEXT_SCANLINES, next_scanlines},
    {MENU_NEXT_VIDEO_FILTER, next_video_filter},
    menu_inverted_switch<session_filmscale>(MENU_HIGH_RESOLUTION),
    menu_inverted_switch<session_filmtimer>(MENU_HIGH_FRAMERATE),
    {MENU_HIGH_WAVEDEPTH, toggle_wavedepth, [] { return !session_wavedepth; }},
};

// Returns whether the table has the code.
bool carry_out(std::span<const MenuCommand> table, int code, bool frozen = false) {
    for (const MenuCommand& command : table) {
        // A row covers `count` consecutive codes: one that starts at 100 with a count of 3 takes
        // 100 to 102. The first row that fits wins, so order matters if ranges overlap.
        if (code < command.code || code >= command.code + command.count) continue;
        // A frozen code still counts as found. The command is swallowed, and with Shift held the
        // search does not go on to the plain code.
        if (frozen) return true;
        // The constructors fill in either `choose` or `run`, so a row without the first has the
        // second.
        if (command.choose)
            command.choose(code - command.code);
        else
            command.run();
        return true;
    }
    return false;
}

// A machine's row hides a built-in one with the same code, as the search ends at the first table
// that has it.
bool carry_out_any(MenuTables tables, int code) {
    for (const auto table : tables)
        if (carry_out(table, code)) return true;
    // Only the film format table is frozen, and only while a film is open.
    return carry_out(COMMANDS, code) || carry_out(FILM_FORMAT_COMMANDS, code, session_filmfile != nullptr);
}

// Marks are read afresh from the settings, so no command here has to update the menu itself.
void mark(std::span<const MenuCommand> table) {
    for (const MenuCommand& command : table) {
        if (command.checked) session_menucheck(command.code, command.checked());
        // The chosen number counts from the row's first code: with code 100, count 4 and choice 2,
        // item 102 is marked within 100 to 103.
        if (command.chosen)
            session_menuradio(command.code + command.chosen(), command.code,
                              command.code + command.count - 1);
    }
}

} // namespace

void session_command(int code, MenuTables tables) {
    // Shift with MENU_NEXT_PALETTE finds its own row and steps back. A code without a Shift row
    // falls through to the plain search below.
    if (session_shift && carry_out_any(tables, code | MENU_SHIFT)) return;
    carry_out_any(tables, code);
}

void session_marks(MenuTables tables) {
    mark(COMMANDS);
    mark(FILM_FORMAT_COMMANDS);
    for (const auto table : tables) mark(table);
    video_resetscanline();
    debug_dirty = true;
}
