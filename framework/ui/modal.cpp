// The backdrop and the event loops of the dialogs.
#include "framework/ui/modal.h"

#include <SDL.h>

#include <algorithm>

#include "framework/debugger/debugger.h"
#include "framework/session/input.h"
#include "framework/session/sound.h"
#include "framework/session/window.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"

namespace {

// The next event other than a call to present the window again, which is seen to here.
bool wait_for(SDL_Event& event) {
    // Ends with an event for the caller, or with false when SDL reports a failure; the event then
    // holds nothing to act on.
    while (SDL_WaitEvent(&event)) {
        if (!session_window_stale(event)) return true;
        session_ui_show();
    }
    return false;
}

// Goes from window pixels to view pixels, to cells, and to cells from the box's corner. With the
// picture at window column 100 and twice as wide as the view, column 356 gives view column 256 / 2
// = 128. The result is not clamped, because session_ui_maus_inside has to recognise positions
// outside the box.
void track_mouse(int window_x, int window_y) {
    const int view_x = (window_x - session_r_x) * VIDEO_VIEW_W / std::max(session_r_w, 1);
    const int view_y = (window_y - session_r_y) * VIDEO_VIEW_H / std::max(session_r_h, 1);
    session_ui_maus_x = view_x / UI_CELL_W - session_ui_base_x;
    session_ui_maus_y = view_y / UI_CELL_H - session_ui_base_y;
}

// The font ends at U+00FF, which two bytes of UTF-8 reach.
int latin1_of(const char* text) {
    constexpr u8 ONE_BYTE_END = 0x80;                   // below it, characters stand for themselves
    constexpr int TRAIL_BITS = 6, TRAIL_PAYLOAD = 0x3F; // of the second byte
    const u8 lead = text[0];
    // The lowest bit of the lead byte is bit 6 of the character: for the bytes C3 A9, 0x80 | 0x40
    // | 0x29 gives 0xE9.
    return lead < ONE_BYTE_END ? lead : ONE_BYTE_END | (lead & 1) << TRAIL_BITS | (text[1] & TRAIL_PAYLOAD);
}

// The function keys and the modifiers belong to the program, and the key table has 256 entries.
bool assignable(const SDL_Keysym& key) {
    const bool function_key = key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12;
    // Caps Lock and Num Lock are not among these modifiers, so keys can be assigned while they are
    // on.
    return !function_key && key.scancode <= 0xFF &&
           !(key.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI));
}

} // namespace

void session_backupvideo(ViewLayer& layer) {
    for (int y = 0; y < VIDEO_VIEW_H; ++y)
        std::copy_n(video_view + y * VIDEO_FRAME_W, VIDEO_VIEW_W, &layer[y * VIDEO_VIEW_W]);
}

void session_ui_init() {
    // The event loops below drop key releases, so a key held now would otherwise stay down for the
    // machine.
    session_kbdclear();
    session_please();
    session_ui_loop();
}

void session_ui_loop() {
    if (session_signal & SESSION_SIGNAL_DEBUG)
        menus_frame = debug_frame;
    else
        session_backupvideo(menus_frame);
}

void session_ui_show() {
    session_redraw(SESSION_LAYER_MENU);
}

void session_ui_exit() {
    session_redraw(SESSION_LAYER_PICTURE);
}

void session_ui_drawbox(std::string_view caption, int x, int y, int w, int h) {
    // track_mouse and session_ui_maus_inside work from these four. The mouse position is not
    // recounted for the new box until the next mouse event.
    session_ui_base_x = x;
    session_ui_base_y = y;
    session_ui_size_x = w;
    session_ui_size_y = h;
    session_ui_drawborder(x, y, w, h);
    session_ui_drawcaption(caption, x, y, w - 2);
}

bool session_ui_maus_inside() {
    return session_ui_maus_x >= 0 && session_ui_maus_x < session_ui_size_x && session_ui_maus_y >= 0 &&
           session_ui_maus_y < session_ui_size_y;
}

int session_ui_exchange() {
    session_ui_char = 0;
    for (SDL_Event event; wait_for(event);) {
        switch (event.type) {
        case SDL_QUIT: return SDL_SCANCODE_ESCAPE;
        case SDL_KEYDOWN:
            session_ui_char0 = false;
            session_ui_shift = event.key.keysym.mod & KMOD_SHIFT;
            return event.key.keysym.mod & KMOD_ALT ? UI_EVENT_NO_KEY : int(event.key.keysym.scancode);
        case SDL_TEXTINPUT:
            // SDL sends a key's text after its key press. If session_ui_redefine took the key, the
            // flag is still set and that text is dropped, once, instead of being typed into the
            // next dialog.
            if (!session_ui_char0) session_ui_char = latin1_of(event.text.text);
            session_ui_char0 = false;
            return UI_EVENT_NO_KEY;
        case SDL_MOUSEMOTION: track_mouse(event.motion.x, event.motion.y); return UI_EVENT_MOTION;
        case SDL_MOUSEBUTTONUP:
            track_mouse(event.button.x, event.button.y);
            return event.button.button == SDL_BUTTON_RIGHT ? UI_EVENT_RIGHT_CLICK : UI_EVENT_CLICK;
        case SDL_MOUSEWHEEL: {
            const int up = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // A purely horizontal turn gives 0 and is no event for the caller: the break leaves
            // only the switch, and the loop waits on.
            if (up) return up > 0 ? SDL_SCANCODE_PAGEUP : SDL_SCANCODE_PAGEDOWN;
            break;
        }
        }
    }
    return UI_EVENT_NO_KEY;
}

int session_ui_redefine() {
    for (SDL_Event event; wait_for(event);) {
        switch (event.type) {
        case SDL_QUIT: return UI_CANCELLED;
        case SDL_KEYDOWN:
            session_ui_char0 = true;
            // A key that is still held has answered the question before.
            if (event.key.repeat || !assignable(event.key.keysym)) break;
            return event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? UI_CANCELLED
                                                                    : event.key.keysym.scancode;
        case SDL_MOUSEBUTTONUP:
            track_mouse(event.button.x, event.button.y);
            // The position was updated just before, so this tests the click itself. Inside the box
            // the answer is 0, and the caller decides whether to ask again.
            return session_ui_maus_inside() ? 0 : UI_CANCELLED;
        }
    }
    return 0;
}
