// The library that is preloaded into a program under test. It stands in for SDL's clock, event queue,
// joysticks and sound device, so that a script runs the same way every time and never really waits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>

#include "tests/support/script_step.h"

namespace {

constexpr int PAIR_BYTES = 4, PAIRS_PER_SECOND = 44100;
constexpr int IDLE_FRAME_MS = 20;     // how long a scripted frame lasts while the program waits for events
constexpr int QUIT_REQUESTS_MAX = 50; // each open dialog takes one
constexpr int EXIT_HOST_FAILURE = 99;

HostSetup setup;
std::vector<ScriptStep> steps;
std::size_t next_step = 0;
int frame_cost = 0;
int quit_requests = 0;

HostCounters counters;
bool counting_allocations = true;
std::FILE *titles, *captures, *sound;

SDL_Window* window = nullptr;
bool sound_playing = false;
i64 queued_thousandths = 0; // of a sample pair

[[noreturn]] void fail(const char* reason) {
    std::fprintf(stderr, "scripted host: %s\n", reason);
    std::_Exit(EXIT_HOST_FAILURE);
}

template <auto function>
auto real(const char* name) {
    static const auto address = reinterpret_cast<decltype(function)>(dlsym(RTLD_NEXT, name));
    return address;
}

std::FILE* open_record(const char* name, const char* mode) {
    const char* folder = std::getenv(HOST_FOLDER_VARIABLE);
    std::FILE* file = folder ? std::fopen((std::string(folder) + name).c_str(), mode) : nullptr;
    if (!file) fail("cannot open its files");
    return file;
}

void load_script() {
    std::FILE* script = open_record(HOST_SCRIPT_FILE, "rb");
    if (std::fread(&setup, sizeof setup, 1, script) != 1) fail("no script");
    for (ScriptStep step; std::fread(&step, sizeof step, 1, script) == 1;) steps.push_back(step);
    std::fclose(script);
    titles = open_record(HOST_TITLES_FILE, "wb");
    captures = open_record(HOST_CAPTURES_FILE, "wb");
    sound = open_record(HOST_SOUND_FILE, "wb");
}

void pass_time(u64 milliseconds) {
    counters.milliseconds += milliseconds;
    if (sound_playing)
        queued_thousandths = std::max<i64>(0, queued_thousandths - milliseconds * PAIRS_PER_SECOND);
}

// Unlike getrusage, this does not count what the process held before it became the program.
u64 peak_kilobytes() {
    constexpr std::string_view FIELD = "VmHWM:";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(FIELD)) return std::stoull(line.substr(FIELD.size()));
    return 0;
}

void capture(const char* name) {
    counting_allocations = false;
    const SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown || shown->format->BytesPerPixel != sizeof(Pixel)) fail("cannot read the window");
    HostCapture record{{}, counters, shown->w, shown->h};
    record.counters.processor_seconds = double(std::clock()) / CLOCKS_PER_SEC;
    record.counters.peak_kilobytes = peak_kilobytes();
    SDL_strlcpy(record.name, name, sizeof record.name);
    std::fwrite(&record, sizeof record, 1, captures);
    for (int y = 0; y < shown->h; ++y)
        std::fwrite(static_cast<const u8*>(shown->pixels) + y * shown->pitch, sizeof(Pixel), shown->w,
                    captures);
    counting_allocations = true;
}

// On a real desktop the new surface is not cleared.
void resize_window(int width, int height) {
    constexpr Pixel LEFTOVERS = 0x123456;
    SDL_SetWindowSize(window, width, height);
    SDL_FillRect(SDL_GetWindowSurface(window), nullptr, LEFTOVERS);
}

void deliver(const ScriptStep& step, SDL_Event& event) {
    event = step.event;
    if (event.type == SDL_DROPFILE) event.drop.file = SDL_strdup(step.text);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        SDL_SetModState(SDL_Keymod(event.key.keysym.mod));
    }
}

// Follows the script to its next event, which stays pending if `event` is null. A program that polls
// learns once for every frame of a wait that there is none; for one that is blocked, the time just passes.
int next_event(SDL_Event* event, bool blocked) {
    for (; next_step < steps.size(); ++next_step) {
        ScriptStep& step = steps[next_step];
        switch (step.kind) {
        case ScriptStep::EVENT:
            if (event) deliver(steps[next_step++], *event);
            return 1;
        case ScriptStep::WAIT:
            if (blocked) pass_time(step.amount * IDLE_FRAME_MS);
            if (blocked || step.amount-- <= 0) break;
            ++counters.frames;
            pass_time(frame_cost);
            if (step.amount == 0) ++next_step;
            return 0;
        case ScriptStep::FRAME_COST: frame_cost = step.amount; break;
        case ScriptStep::WINDOW_SIZE: resize_window(step.amount, step.height); break;
        case ScriptStep::CAPTURE: capture(step.text); break;
        }
    }
    if (++quit_requests > QUIT_REQUESTS_MAX) fail("the program does not quit");
    if (event) *event = SDL_Event{SDL_QUIT};
    return 1;
}

} // namespace

extern "C" {

int SDL_Init(Uint32 subsystems) {
    load_script();
    return real<SDL_Init>("SDL_Init")(subsystems & SDL_INIT_VIDEO);
}

// ---- Clock and events

Uint32 SDL_GetTicks() {
    return u32(setup.clock_start + counters.milliseconds);
}

void SDL_Delay(Uint32 milliseconds) {
    pass_time(milliseconds);
}

int SDL_PollEvent(SDL_Event* event) {
    return next_event(event, false);
}

int SDL_WaitEvent(SDL_Event* event) {
    return next_event(event, true);
}

// ---- Window

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int width, int height, Uint32 flags) {
    return window = real<SDL_CreateWindow>("SDL_CreateWindow")(title, x, y, width, height, flags);
}

void SDL_SetWindowTitle(SDL_Window*, const char* title) {
    std::fprintf(titles, "%s\n", title);
}

// SDL's software renderer plays the accelerated one. It draws into the window's surface.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* target, int index, Uint32) {
    if (!setup.accelerated_renderer) return nullptr;
    return real<SDL_CreateRenderer>("SDL_CreateRenderer")(target, index, SDL_RENDERER_SOFTWARE);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    ++counters.presented;
    SDL_RenderFlush(renderer);
}

int SDL_UpdateWindowSurface(SDL_Window*) {
    ++counters.presented;
    return 0;
}

// ---- Joystick. Its handle is never looked into.

int SDL_NumJoysticks() {
    return setup.stick != HostStick::NONE;
}

SDL_bool SDL_IsGameController(int) {
    return SDL_bool(setup.stick == HostStick::CONTROLLER);
}

SDL_Joystick* SDL_JoystickOpen(int) {
    return reinterpret_cast<SDL_Joystick*>(&setup);
}

SDL_GameController* SDL_GameControllerOpen(int) {
    return reinterpret_cast<SDL_GameController*>(&setup);
}

// ---- Sound device, which plays in virtual time

SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* format, SDL_AudioSpec*, int) {
    if (format->freq != PAIRS_PER_SECOND || format->format != AUDIO_S16LSB || format->channels != 2)
        fail("the sound is not in 16-bit stereo at 44100 Hz");
    return setup.sound_card ? 2 : 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID, int paused) {
    sound_playing = !paused;
}

int SDL_QueueAudio(SDL_AudioDeviceID, const void* samples, Uint32 size) {
    std::fwrite(samples, 1, size, sound);
    counters.sound_pairs += size / PAIR_BYTES;
    queued_thousandths += size / PAIR_BYTES * 1000;
    return 0;
}

Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID) {
    return u32(queued_thousandths / 1000 * PAIR_BYTES);
}

// ---- Allocations

#ifdef __SANITIZE_ADDRESS__
void __sanitizer_malloc_hook(const volatile void*, std::size_t) {
    counters.allocations += counting_allocations;
}
#else
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
    counters.allocations += counting_allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    counters.allocations += counting_allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
    counters.allocations += counting_allocations;
    return __libc_realloc(block, size);
}
#endif

} // extern "C"
