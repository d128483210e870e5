/*
 * Owns the one SDL window, its renderer and the streaming texture that carries finished frames to
 * the screen. Open must succeed before anything can be shown; after that the caller pumps events,
 * which update the shared state, and presents frames, which are skipped while the window is
 * minimised or hidden. Changes in visibility and focus are gathered during the pump and passed to
 * the game once the queue is empty. Close releases everything and resets the state, so the window
 * can be opened again.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"

namespace zr {
namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    bool fullscreen = false;
    // The vSync count last applied to the renderer; -1 until a renderer exists.
    int vsync = -1;
    bool minimized = false, hidden = false, focused = false;
    // What the game was last told.
    bool toldShown = true, toldFocused = false;
};
State& S() {
    static State s;
    return s;
}

// Needs both window and renderer. Density is output pixels per window unit: 2880 pixels across a
// 1440-wide window gives 2. A zero width falls back to 1.
void UpdateScreenSize() {
    State& s = S();
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(s.renderer, &pw, &ph);
    SDL_GetWindowSize(s.window, &ww, &wh);
    float density = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    Screen::SetSize(pw, ph, density);
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The icon is drawn from its SVG at 128 pixels; SDL wants straight alpha, the raster is premultiplied.
void SetIcon(SDL_Window* window, const std::string& path) {
    SpritePtr art = Sprite::FromSvgFile("window icon", path);
    if (!art) return;
    constexpr int kSide = 128;
    Vector2 px = art->pixelSize();
    bool exact = false;
    // The two axes are scaled separately, so art of 64 x 32 asks for factors 2 and 4 and fills the
    // square.
    const Sprite::Raster& r = art->Acquire(kSide / px.x, kSide / px.y, exact, true);
    if (!r.texture) return;
    const Texture& tex = *r.texture;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, tex.width(), tex.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) {
        Log::Warning("RENDER: no window icon: ", SDL_GetError());
        return;
    }
    for (int y = 0; y < tex.height(); ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) +
                                              static_cast<size_t>(y) * icon->pitch);
        for (int x = 0; x < tex.width(); ++x) {
            // Undoing the premultiplication keeps half-transparent edges from darkening when the
            // icon is blended.
            Color c = ColorFromPremultiplied(tex.texel(x, y));
            out[x] = (Uint32{Channel(c.a)} << 24) | (Uint32{Channel(c.r)} << 16) |
                     (Uint32{Channel(c.g)} << 8) | Uint32{Channel(c.b)};
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Leaving the window is leaving the app: losing focus is told as the focus event, minimised or
// hidden pauses the app and back resumes it. What changed is told once per batch of events, so
// the hide-and-show a window goes through while it is being set up tells nothing.
void TellChanges() {
    State& s = S();
    bool shown = !s.minimized && !s.hidden;
    // Comparing with what was last told makes a minimise and restore within one batch cancel out,
    // so the game sees neither.
    if (shown != s.toldShown) {
        s.toldShown = shown;
        Log::Info(shown ? "RENDER: window shown again; frames resume"
                        : "RENDER: window not shown; frames stop");
        World::SendApplicationPause(!shown);
    }
    if (s.focused != s.toldFocused) {
        s.toldFocused = s.focused;
        World::SendApplicationFocus(s.focused);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& w) {
    State& s = S();
    switch (w.event) {
        // One resize can raise both events; measuring twice does no harm because the size is read
        // afresh each time.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            s.focused = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            s.minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back straight to maximised, so either event ends the
        // minimised state.
        case SDL_WINDOWEVENT_MAXIMIZED:
            s.minimized = false;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_SHOWN:
            s.hidden = w.event == SDL_WINDOWEVENT_HIDDEN;
            break;
        default:
            break;
    }
}
}  // namespace

bool Window::Open(const Settings& settings) {
    State& s = S();
    // Opening twice keeps the existing window and ignores the new settings.
    if (s.window) return true;
    // Game controllers are optional: without them the keyboard, mouse and touch still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info("INPUT: no game controller support: ", SDL_GetError());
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
    if (!settings.iconSvg.empty()) SetIcon(s.window, settings.iconSvg);
    // Any count above zero turns on waiting for the display; the renderer flag is only on or off.
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (Display::vSyncCount() > 0 ? SDL_RENDERER_PRESENTVSYNC : 0);
    s.renderer = SDL_CreateRenderer(s.window, -1, rflags);
    // Without a GPU (a virtual display) SDL's own software renderer presents just as well.
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        Log::Error("RENDER: cannot draw into the window: ", SDL_GetError());
        SDL_DestroyWindow(s.window);
        // Clearing the pointer makes isOpen() report false and lets a later Open try again.
        s.window = nullptr;
        return false;
    }
    s.vsync = Display::vSyncCount();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) Log::Info("RENDER: window presents through ", info.name);
    Uint32 now = SDL_GetWindowFlags(s.window);
    s.focused = (now & SDL_WINDOW_INPUT_FOCUS) != 0;
    s.minimized = false;
    s.hidden = false;
    // The starting focus is recorded as already told, so the first pump sends a focus event only
    // if it has changed since.
    s.toldFocused = s.focused;
    // Comes after the renderer is made, because the toggle measures the renderer's output. The
    // flag starts false, so one toggle turns fullscreen on.
    if (settings.fullscreen) ToggleFullscreen();
    UpdateScreenSize();
    Display::setSleepTimeout(Display::sleepTimeout());
    return true;
}

void Window::Close() {
    State& s = S();
    // The texture belongs to the renderer and the renderer to the window, so they are destroyed in
    // that order.
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s = State{};
}

bool Window::isOpen() {
    return S().window != nullptr;
}

unsigned Window::id() {
    return S().window ? SDL_GetWindowID(S().window) : 0;
}

// Empties the whole queue even after a quit request, and returns false if one was seen. The
// handler gets each event after the window state has taken it in, but before the game is told of
// pause or focus changes.
bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& handler) {
    State& s = S();
    bool keepOpen = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keepOpen = false;
        // Window events carry an id; those for other windows must not alter this one's state.
        if (e.type == SDL_WINDOWEVENT && s.window && e.window.windowID == SDL_GetWindowID(s.window)) {
            // The window's close button.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) keepOpen = false;
            HandleWindowEvent(e.window);
        }
        // Key repeats are ignored, otherwise holding F11 would flip the mode back and forth.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        if (handler) handler(e);
    }
    TellChanges();
    // The setting can change while running; comparing with the applied count avoids a renderer
    // call on every pump.
    if (s.vsync != Display::vSyncCount() && s.renderer) {
        SDL_RenderSetVSync(s.renderer, Display::vSyncCount() > 0 ? 1 : 0);
        s.vsync = Display::vSyncCount();
    }
    return keepOpen;
}

void Window::WaitForEvent(int milliseconds) {
    // With a null event SDL leaves what arrived in the queue, so the next PumpEvents still handles
    // it. Zero or negative waits become 1 ms.
    SDL_WaitEventTimeout(nullptr, std::max(1, milliseconds));
}

void Window::Present(RenderTexture& frame) {
    State& s = S();
    if (!s.renderer || !shown()) return;
    // The streaming texture is kept between frames and remade when the frame's size changes. If
    // creation fails the pointer stays null, so the next Present tries again.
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
        // The frame is premultiplied; blending is off because the frame covers its place.
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    }
    frame.BeginDirect();
    PixelView v = frame.view();
    // SDL wants the row length in bytes, while the view's stride counts 4-byte pixels.
    SDL_UpdateTexture(s.texture, nullptr, v.pixels, v.stride * 4);
    Color bar = RenderSystem::letterboxColor();
    SDL_SetRenderDrawColor(s.renderer, Channel(bar.r), Channel(bar.g), Channel(bar.b), 255);
    // Clearing the whole output paints the bars around the frame, and is needed each time because
    // the back buffer's contents are not kept after presenting.
    SDL_RenderClear(s.renderer);
    SDL_Rect place{Screen::frameX(), Screen::frameY(), frame.width(), frame.height()};
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &place);
    SDL_RenderPresent(s.renderer);
}

void Window::ToggleFullscreen() {
    State& s = S();
    if (!s.window) return;
    s.fullscreen = !s.fullscreen;
    SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Measured at once, so the new size is in place without waiting for a resize event.
    UpdateScreenSize();
}

bool Window::fullscreen() {
    return S().fullscreen;
}

bool Window::shown() {
    return !S().minimized && !S().hidden;
}

bool Window::focused() {
    return S().focused;
}

float Window::pixelRatio() {
    return Screen::density();
}

std::string Window::driver() {
    // With video not started there is no driver name; null becomes an empty string because a
    // std::string cannot be built from null.
    const char* d = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

}  // namespace zr
