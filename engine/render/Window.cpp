#include "engine/render/Window.h"

#include <SDL.h>
#include <cairo.h>

#include "engine/base/Log.h"
#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace zr {
namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    bool fullscreen = false;
    int vsync = -1;
};
State& S() {
    static State s;
    return s;
}

void UpdateScreenSize() {
    State& s = S();
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(s.renderer, &pw, &ph);
    SDL_GetWindowSize(s.window, &ww, &wh);
    float density = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    Screen::SetSize(pw, ph, density);
}
}  // namespace

bool Window::Open(const Settings& settings) {
    State& s = S();
    if (s.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("RENDER: cannot start video: ", SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (!s.window) {
        Log::Error("RENDER: cannot open a window: ", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 180, 320);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (Display::vSyncCount() > 0 ? SDL_RENDERER_PRESENTVSYNC : 0);
    s.renderer = SDL_CreateRenderer(s.window, -1, rflags);
    // Without a GPU (a virtual display) SDL's own software renderer presents just as well.
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        Log::Error("RENDER: cannot draw into the window: ", SDL_GetError());
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    s.vsync = Display::vSyncCount();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) Log::Info("RENDER: window presents through ", info.name);
    if (settings.fullscreen) ToggleFullscreen();
    UpdateScreenSize();
    Display::setSleepTimeout(Display::sleepTimeout());
    return true;
}

void Window::Close() {
    State& s = S();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s = State{};
}

bool Window::isOpen() {
    return S().window != nullptr;
}

bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& handler) {
    State& s = S();
    bool keepOpen = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keepOpen = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateScreenSize();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        if (handler) handler(e);
    }
    if (s.vsync != Display::vSyncCount() && s.renderer) {
        SDL_RenderSetVSync(s.renderer, Display::vSyncCount() > 0 ? 1 : 0);
        s.vsync = Display::vSyncCount();
    }
    return keepOpen;
}

void Window::Present(RenderTexture& frame) {
    State& s = S();
    if (!s.renderer) return;
    if (!s.texture || s.texW != frame.width() || s.texH != frame.height()) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      frame.width(), frame.height());
        s.texW = frame.width();
        s.texH = frame.height();
        if (!s.texture) {
            Log::Error("RENDER: cannot make the window's picture: ", SDL_GetError());
            return;
        }
        // The frame is premultiplied; blending is off because the frame covers the window.
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    }
    frame.BeginDirect();
    PixelView v = frame.view();
    SDL_UpdateTexture(s.texture, nullptr, v.pixels, v.stride * 4);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
}

void Window::ToggleFullscreen() {
    State& s = S();
    if (!s.window) return;
    s.fullscreen = !s.fullscreen;
    SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

bool Window::fullscreen() {
    return S().fullscreen;
}

float Window::pixelRatio() {
    return Screen::density();
}

}  // namespace zr
