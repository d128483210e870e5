// The yardstick for the game's window figures: a plain SDL window opened as the game opens its
// own (an accelerated renderer, a streaming texture of the portrait frame), one frame presented,
// then exit. Compare whole-process peak memory and time with `zipline --frames 1` on the same
// display: the game's target is at most 60 MiB above this program's peak.
//
// Run: /usr/bin/time -v build/bench/plain_window   (and the same for build/zipline --frames 1)

#include <SDL.h>

#include <cstdio>
#include <vector>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
        return 1;
    }
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* frame =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h)
                 : nullptr;
    if (!frame) {
        std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h, 0xFF7EC8F2u);
    SDL_UpdateTexture(frame, nullptr, pixels.data(), w * 4);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
