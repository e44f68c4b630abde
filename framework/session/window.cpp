// SDL's window, and the accelerated and the software way to present a layer in it.
#include "framework/session/window.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

#include "framework/debugger/debugger.h"
#include "framework/session/icon.h"
#include "framework/session/session.h"
#include "framework/ui/draw.h"
#include "framework/video/video_frame.h"
#include "parameters.h"

namespace {

// Shows one of three layers, each held in the program's own memory, in a single window.
// session_window_open has to succeed first; session_redraw then picks a layer and sends it through
// the renderer if there is one, else through the window's surface. Both ways get the picture's
// place from place_view, which also leaves it in session_r_x and its companions. session_view_x
// and session_view_y use it to turn a window position back into one in the view.
SDL_Window* session_hwnd = nullptr;

// Null on the software path. Whichever layer is presented passes through the one texture.
SDL_Renderer* session_blitter = nullptr;
// The renderer owns it: destroying the renderer frees it too, so session_window_close just clears
// the pointer.
SDL_Texture* session_texture = nullptr;

// The layers stay in the program's own memory; these surfaces only describe them.
SDL_Surface* session_dib = nullptr;
SDL_Surface* session_gui = nullptr;
SDL_Surface* session_dbg = nullptr;

constexpr int RESIZE_NEVER = -1, RESIZE_FULL_SCREEN = 0;
constexpr int LAYER_DEPTH = 32, ICON_DEPTH = 16; // bits of a pixel
constexpr int SMALLEST_HALVES = 2;               // the smallest window is the view at its own size
int session_resize_last = RESIZE_NEVER;

// The stride counts pixels, SDL's pitch bytes. The surface borrows the memory, so freeing it
// leaves the layer intact.
SDL_Surface* describe_layer(Pixel* top_left, int stride) {
    return SDL_CreateRGBSurfaceWithFormatFrom(top_left, VIDEO_VIEW_W, VIDEO_VIEW_H, LAYER_DEPTH,
                                              stride * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGB888);
}

void open_renderer() {
    session_blitter = SDL_CreateRenderer(session_hwnd, -1, SDL_RENDERER_ACCELERATED);
    if (!session_blitter) return;
    session_texture = SDL_CreateTexture(session_blitter, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        VIDEO_VIEW_W, VIDEO_VIEW_H);
    // Without a texture the renderer is of no use and would bar the way to the window's surface.
    // Once it is gone, session_redraw takes the software path.
    if (session_texture) return;
    SDL_DestroyRenderer(session_blitter);
    session_blitter = nullptr;
}

void set_icon() {
    Icon pixels = session_icon32xx16;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ICON_SIZE, ICON_SIZE, ICON_DEPTH,
                                                           ICON_SIZE * sizeof(u16), SDL_PIXELFORMAT_ARGB4444);
    SDL_SetWindowIcon(session_hwnd, icon);
    SDL_FreeSurface(icon);
}

// The view grows in steps of half its size, and may exceed the room by a sixteenth to reach the next.
int largest_step(int room, int view_size) {
    const int step = view_size / 2;
    // Multiplying before the truncating division keeps the sixteenth. For a view of 400 the step
    // is 200: a room of 565 gives 9605 / 3200 = 3 steps, or 600, while 564 gives 2, or 400.
    return room * 17 / (16 * step) * step;
}

// Centres the view in an output of this size, cropping it rather than shrinking it below 100%.
SDL_Rect place_view(int output_w, int output_h) {
    // The room takes the view's proportions first. With a 400 by 300 view, an output of 1920 by
    // 1080 leaves 1440 by 1080, which gives 1400 by 1050, placed at 260, 15.
    const int room_w = std::min(output_w, output_h * VIDEO_VIEW_W / VIDEO_VIEW_H);
    const int room_h = std::min(output_h, room_w * VIDEO_VIEW_H / VIDEO_VIEW_W);
    session_r_w = largest_step(room_w, VIDEO_VIEW_W);
    session_r_h = largest_step(room_h, VIDEO_VIEW_H);
    if (session_r_w < VIDEO_VIEW_W || session_r_h < VIDEO_VIEW_H) {
        session_r_w = VIDEO_VIEW_W;
        session_r_h = VIDEO_VIEW_H;
    }
    // Negative when the output is smaller: 300 for a view of 400 gives -50, which crops both edges
    // alike.
    session_r_x = (output_w - session_r_w) >> 1;
    session_r_y = (output_h - session_r_h) >> 1;
    return {session_r_x, session_r_y, session_r_w, session_r_h};
}

void present_accelerated(const SDL_Surface* layer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(session_blitter, &width, &height);
    if (width <= 0 || height <= 0) return;
    const SDL_Rect place = place_view(width, height);
    SDL_UpdateTexture(session_texture, nullptr, layer->pixels, layer->pitch);
    // Presenting leaves the back buffer undefined, so a border has to be painted every time.
    if (place.w < width || place.h < height) SDL_RenderClear(session_blitter);
    if (SDL_RenderCopy(session_blitter, session_texture, nullptr, &place) == 0)
        SDL_RenderPresent(session_blitter);
}

// A new window surface holds whatever its memory held before.
void clear_border(SDL_Surface* output, SDL_Rect view) {
    // The side strips fill the height between the top and bottom ones. Where the view reaches past
    // the output, a strip's size is negative and SDL skips it.
    const int right = view.x + view.w, bottom = view.y + view.h;
    const SDL_Rect sides[] = {{0, 0, output->w, view.y},
                              {0, view.y, view.x, view.h},
                              {right, view.y, output->w - right, view.h},
                              {0, bottom, output->w, output->h - bottom}};
    SDL_FillRects(output, sides, int(std::size(sides)), SDL_MapRGB(output->format, 0, 0, 0));
}

void present_in_software(SDL_Surface* layer) {
    // Asked for anew each time, because a change of the window's size makes the earlier surface
    // invalid.
    SDL_Surface* output = SDL_GetWindowSurface(session_hwnd);
    if (!output || output->w <= 0 || output->h <= 0) return;
    SDL_Rect place = place_view(output->w, output->h);
    clear_border(output, place);
    // SDL may write the clipped rectangle back into place, which is a local copy; session_r_x and
    // the rest keep the full one.
    const int status = place.w == VIDEO_VIEW_W ? SDL_BlitSurface(layer, nullptr, output, &place)
                                               : SDL_BlitScaled(layer, nullptr, output, &place);
    if (status == 0) SDL_UpdateWindowSurface(session_hwnd);
}

int window_to_view(int position, int start, int size, int view_size) {
    // Adding half the size rounds to the nearest. With a start of 100, a size of 800 and a view of
    // 400, position 301 gives (80400 + 400) / 800 = 101. Nothing is clamped, so a position in the
    // border can yield a value outside the view.
    return size > 0 ? ((position - start) * view_size + size / 2) / size : -1;
}

} // namespace

bool session_window_open() {
    session_hwnd =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, VIDEO_VIEW_W, VIDEO_VIEW_H, 0);
    if (!session_hwnd) return false;
    if (!session_softblit) open_renderer();
    set_icon();
    session_dib = describe_layer(video_view, VIDEO_FRAME_W);
    session_gui = describe_layer(menus_frame.data(), VIDEO_VIEW_W);
    session_dbg = describe_layer(debug_frame.data(), VIDEO_VIEW_W);
    return session_dib && session_gui && session_dbg;
}

void session_window_close() {
    // SDL_FreeSurface accepts null, so this also clears up after an opening that stopped halfway.
    for (SDL_Surface* layer : {session_dib, session_gui, session_dbg}) SDL_FreeSurface(layer);
    if (session_blitter) SDL_DestroyRenderer(session_blitter);
    if (session_hwnd) SDL_DestroyWindow(session_hwnd);
    session_dib = session_gui = session_dbg = nullptr;
    session_texture = nullptr;
    session_blitter = nullptr;
    session_hwnd = nullptr;
}

int session_resize() {
    const int wanted = session_fullblit ? RESIZE_FULL_SCREEN : session_zoomblit + 1;
    // Repeating the call must not centre again a window that the user has moved.
    if (wanted == session_resize_last) return wanted;
    if (session_fullblit) {
        SDL_SetWindowFullscreen(session_hwnd, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen has to be left first, as the size set below is meant for an ordinary window.
        if (session_resize_last == RESIZE_FULL_SCREEN) SDL_SetWindowFullscreen(session_hwnd, 0);
        const int halves = session_zoomblit + SMALLEST_HALVES;
        SDL_SetWindowSize(session_hwnd, halves * VIDEO_VIEW_W / 2, halves * VIDEO_VIEW_H / 2);
        SDL_SetWindowPosition(session_hwnd, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    session_dirty = true;
    return session_resize_last = wanted;
}

void session_redraw(int layer) {
    if (!session_hwnd) return;
    SDL_Surface* picture = session_signal & SESSION_SIGNAL_DEBUG ? session_dbg : session_dib;
    SDL_Surface* source = layer == SESSION_LAYER_MENU ? session_gui : picture;
    if (session_blitter)
        present_accelerated(source);
    else
        present_in_software(source);
}

bool session_window_stale(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

int session_view_x(int window_x) {
    return window_to_view(window_x, session_r_x, session_r_w, VIDEO_VIEW_W);
}

int session_view_y(int window_y) {
    return window_to_view(window_y, session_r_y, session_r_h, VIDEO_VIEW_H);
}

void session_title(const char* text) {
    char whole[2 * session_string::CAPACITY];
    // snprintf stops at the buffer's end and the title is cut again below, so a long text loses
    // its tail first.
    std::snprintf(whole, sizeof whole, "%s | %s | %s", session_caption, session_info.c_str(), text);
    session_string title;
    title.assign_truncated(whole);
    SDL_SetWindowTitle(session_hwnd, title.c_str());
}

const char* session_blitinfo() {
    return session_blitter ? "SDL" : "sdl";
}
