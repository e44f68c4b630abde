// The least that any of the programs must do for a frame: write every pixel of the view once, blit it to
// the window and queue a frame of sound. The benchmark measures the programs against it.
//     frame_floor WIDTH HEIGHT
#include <algorithm>
#include <vector>

#include <SDL.h>

#include "framework/audio/audio_frame.h"

namespace {

bool quit_requested() {
    for (SDL_Event event; SDL_PollEvent(&event);)
        if (event.type == SDL_QUIT) return true;
    return false;
}

SDL_AudioDeviceID open_sound() {
    SDL_AudioSpec format{};
    format.freq = AUDIO_PLAYBACK;
    format.format = AUDIO_S16LSB;
    format.channels = 2;
    return SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) return 1;
    const int width = SDL_atoi(argv[1]), height = SDL_atoi(argv[2]);
    std::vector<Pixel> pixels(std::size_t(width) * height);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, width, height, 0);
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), width, height, 32, width * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGB888);
    const SDL_AudioDeviceID sound = open_sound();
    if (!window || !view || !sound) return 1;

    for (Pixel colour = 0; !quit_requested(); ++colour) {
        std::fill(pixels.begin(), pixels.end(), colour);
        SDL_BlitSurface(view, nullptr, SDL_GetWindowSurface(window), nullptr);
        SDL_UpdateWindowSurface(window);
        SDL_QueueAudio(sound, audio_frame.data(), sizeof audio_frame);
    }
    SDL_FreeSurface(view);
    SDL_Quit();
    return 0;
}
