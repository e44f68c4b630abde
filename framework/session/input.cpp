// The handlers of SDL's events while the machine or the debugger has the keyboard.
#include "framework/session/input.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "framework/debugger/debugger.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/menu_codes.h"
#include "framework/session/session.h"
#include "framework/session/sound.h"
#include "framework/session/window.h"
#include "framework/ui/menu.h"
#include "framework/ui/modal.h"
#include "framework/video/video_frame.h"
#include "parameters.h"

namespace {

// F10 is not among them: it opens the menu bar.
constexpr KeyBinding FUNCTION_KEYS[] = {
    {SDL_SCANCODE_F1, 0x81},        {SDL_SCANCODE_F2, 0x82},       {SDL_SCANCODE_F3, 0x83},
    {SDL_SCANCODE_F4, 0x84},        {SDL_SCANCODE_F5, 0x85},       {SDL_SCANCODE_F6, 0x86},
    {SDL_SCANCODE_F7, 0x87},        {SDL_SCANCODE_F8, 0x88},       {SDL_SCANCODE_F9, 0x89},
    {SDL_SCANCODE_F11, 0x8B},       {SDL_SCANCODE_F12, 0x8C},      {SDL_SCANCODE_PAUSE, 0x8F},
    {SDL_SCANCODE_KP_PLUS, 0x91},   {SDL_SCANCODE_KP_MINUS, 0x92}, {SDL_SCANCODE_KP_MULTIPLY, 0x93},
    {SDL_SCANCODE_KP_DIVIDE, 0x94},
};

constexpr int JOY_BUTTONS = 4;
constexpr int ROW_SHIFT = 3; // of a key code: its row in the matrix above its bit
constexpr int BIT_IN_ROW = 0x07;
constexpr u8 ASCII_END = 0x80; // the debugger takes only plain characters
constexpr int JOY_AXIS_THRESHOLD = 16384;

std::array<u8, 256> kbd_map; // the key code of each scancode
u8 joy_kbd = 0;              // the keyboard joystick's bits
u8 session_joybits = 0;      // the real joystick's
bool session_pad = false;    // which is a game controller

bool debugging() {
    return session_signal & SESSION_SIGNAL_DEBUG;
}

void set_bits(u8& byte, int mask, bool on) {
    byte = u8(on ? byte | mask : byte & ~mask);
}

// ---- Keyboard

u8 key_code(SDL_Scancode scancode) {
    return std::size_t(scancode) < kbd_map.size() ? kbd_map[scancode] : KBD_UNMAPPED;
}

// Presses or releases a key of the keyboard joystick or of the matrix. False for any other key.
bool move_machine_key(SDL_Scancode scancode, bool down) {
    for (int key = 0; session_key2joy && key < KBD_JOY_KEYS; ++key) {
        if (kbd_k2j[key] != int(scancode)) continue;
        set_bits(joy_kbd, 1 << key, down);
        return true;
    }
    const u8 code = key_code(scancode);
    if (code >= KBD_FUNCTION) return false;
    set_bits(kbd_bit[code >> ROW_SHIFT], 1 << (code & BIT_IN_ROW), down);
    return true;
}

// The menu code of a function key, or 0.
int function_code(const SDL_Keysym& key) {
    const u8 code = key_code(key.scancode);
    if (code < KBD_FUNCTION) return 0;
    return key.mod & KMOD_CTRL ? code << 8 & ~MENU_NO_CTRL : code << 8;
}

void change_zoom(int step) {
    if (session_fullblit) return;
    session_zoomblit = u8(std::clamp(session_zoomblit + step, 0, SESSION_ZOOM_MAX));
    session_resize();
}

void change_speed(int step) {
    const int rhythm = session_rhythm + step;
    if (rhythm < 0 || rhythm > SESSION_RHYTHM_MAX) return;
    session_rhythm = u8(rhythm);
    session_dirty = true;
    session_wait = true;
}

void alt_key_down(SDL_Keycode key, bool repeated) {
    switch (key) {
    case SDLK_RETURN:
        if (repeated) break; // or a held key would flip the screen to and fro
        session_fullblit = !session_fullblit;
        session_resize();
        break;
    case SDLK_UP: change_zoom(+1); break;
    case SDLK_DOWN: change_zoom(-1); break;
    case SDLK_RIGHT: change_speed(+1); break;
    case SDLK_LEFT: change_speed(-1); break;
    }
}

void key_down(const SDL_Keysym& key, bool repeated) {
    session_ui_char0 = false;
    session_shift = key.mod & KMOD_SHIFT;
    if (key.mod & KMOD_ALT) {
        alt_key_down(key.sym, repeated);
    } else if (key.sym == SDLK_F10) {
        session_event = MENU_OPEN_BAR;
    } else if (debugging()) {
        session_event = debug_xlat(key.scancode);
        if (!session_event) session_event = function_code(key);
    } else if (!move_machine_key(key.scancode, true)) {
        session_event = function_code(key);
    }
}

void key_up(const SDL_Keysym& key) {
    session_shift = key.mod & KMOD_SHIFT;
    move_machine_key(key.scancode, false);
}

void text_typed(u8 first_byte) {
    if (std::exchange(session_ui_char0, false)) return;
    if (debugging() && first_byte > ' ' && first_byte < ASCII_END) session_event = first_byte;
}

// ---- Mouse

void mouse_moved(int window_x, int window_y) {
    session_maus_x = session_view_x(window_x);
    session_maus_y = session_view_y(window_y);
}

// The trigger is let go wherever the button is: a click in the debugger must not leave it held.
void mouse_button_up(const SDL_MouseButtonEvent& event) {
    if (event.button == SDL_BUTTON_RIGHT) session_event = MENU_OPEN_BAR;
    if (event.button != SDL_BUTTON_LEFT) return;
    session_maus_z = false;
    if (debugging()) {
        mouse_moved(event.x, event.y);
        session_event = DEBUG_KEY_CLICK;
    }
}

void wheel_turned(const SDL_MouseWheelEvent& event) {
    const int upwards = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (upwards != 0) session_event = upwards > 0 ? DEBUG_KEY_PAGE_UP : DEBUG_KEY_PAGE_DOWN;
}

// ---- Joystick

void axis_moved(int axis, int value) {
    if (axis > 1) return;
    set_bits(session_joybits, axis == 0 ? JOY_LEFT : JOY_UP, value < -JOY_AXIS_THRESHOLD);
    set_bits(session_joybits, axis == 0 ? JOY_RIGHT : JOY_DOWN, value >= JOY_AXIS_THRESHOLD);
}

u8 session_pad2bit(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return JOY_FIRE_1;
    case SDL_CONTROLLER_BUTTON_B: return JOY_FIRE_2;
    case SDL_CONTROLLER_BUTTON_X: return JOY_FIRE_3;
    case SDL_CONTROLLER_BUTTON_Y: return JOY_FIRE_4;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return JOY_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return JOY_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return JOY_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return JOY_RIGHT;
    default: return 0;
    }
}

// ---- Events

// A name that does not fit leaves an empty path, which the machine then fails to open.
void file_dropped(char* name) {
    if (!session_parmtr.assign(name)) session_parmtr.clear();
    SDL_free(name);
    session_shift = SDL_GetModState() & KMOD_SHIFT; // and not what the last menu item left there
    session_event = MENU_OPEN_DROPPED;
}

void handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: session_event = MENU_QUIT; break;
    case SDL_WINDOWEVENT:
        if (session_window_stale(event)) session_redraw(SESSION_LAYER_PICTURE);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) session_kbdclear();
        break;
    case SDL_KEYDOWN: key_down(event.key.keysym, event.key.repeat); break;
    case SDL_KEYUP: key_up(event.key.keysym); break;
    case SDL_TEXTINPUT: text_typed(u8(event.text.text[0])); break;
    case SDL_MOUSEMOTION:
        if constexpr (MACHINE_HAS_LIGHT_GUN) mouse_moved(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (MACHINE_HAS_LIGHT_GUN && event.button.button == SDL_BUTTON_LEFT) session_maus_z = true;
        break;
    case SDL_MOUSEBUTTONUP: mouse_button_up(event.button); break;
    case SDL_MOUSEWHEEL: wheel_turned(event.wheel); break;
    case SDL_JOYAXISMOTION: axis_moved(event.jaxis.axis, event.jaxis.value); break;
    case SDL_CONTROLLERAXISMOTION: axis_moved(event.caxis.axis, event.caxis.value); break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (!session_pad && event.jbutton.button < JOY_BUTTONS)
            set_bits(session_joybits, JOY_FIRE_1 << event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        set_bits(session_joybits, session_pad2bit(event.cbutton.button),
                 event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_DROPFILE: file_dropped(event.drop.file); break;
    }
}

// Carries out session_event, if there is one. Returns true to quit.
bool dispatch() {
    if (session_event == MENU_OPEN_BAR && session_ui_menusize) session_ui_menubar();
    const int code = session_event;
    if (code == MENU_QUIT) return true;
    if (code && !(debugging() && session_debug_user(code))) {
        session_dirty = true;
        session_user(code);
    }
    session_event = 0;
    return false;
}

} // namespace

void session_kbdsetup(std::span<const KeyBinding> keys) {
    session_kbdclear();
    kbd_map.fill(KBD_UNMAPPED);
    for (const KeyBinding key : FUNCTION_KEYS) kbd_map[key.scancode] = key.code;
    for (const KeyBinding key : keys) kbd_map[key.scancode] = key.code;
}

// The light gun's trigger too: its release may go to another window, or to a dialog.
void session_kbdclear() {
    session_joybits = joy_bit = joy_kbd = 0;
    kbd_bit.fill(0);
    session_maus_z = false;
}

KeyMatrix session_kbdmatrix(std::span<const u8, 8> joystick_codes) {
    KeyMatrix matrix = kbd_bit;
    for (int bit = 0; bit < 8; ++bit)
        if (joy_bit >> bit & 1)
            matrix[joystick_codes[bit] >> ROW_SHIFT] |= u8(1 << (joystick_codes[bit] & BIT_IN_ROW));
    return matrix;
}

// Of several devices, the one with the highest index that opens is kept.
void session_joyopen() {
    int index = session_stick ? SDL_NumJoysticks() : 0;
    session_stick = false;
    while (!session_stick && --index >= 0) {
        session_pad = SDL_IsGameController(index);
        session_stick =
            session_pad ? SDL_GameControllerOpen(index) != nullptr : SDL_JoystickOpen(index) != nullptr;
    }
}

void session_joyframe() {
    if (!session_key2joy) {
        joy_bit = session_stick ? session_joybits : 0;
        return;
    }
    // No real stick points two ways at once.
    joy_bit = joy_kbd;
    for (const int opposites : {JOY_UP | JOY_DOWN, JOY_LEFT | JOY_RIGHT})
        if ((joy_bit & opposites) == opposites) set_bits(joy_bit, opposites, false);
}

bool session_queue() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        handle(event);
        if (dispatch()) return true;
    }
    return false;
}
