#pragma once
// The game's desktop window: portrait 540x960 points by default, resizable, high-density aware
// (the picture is drawn at the real pixel size), F11 toggles fullscreen. Frames drawn by the
// renderer are shown through an SDL renderer, with vsync when the display settings ask for it,
// centred with bars when the window is of another shape than the frame (see Screen).
// Leaving the window is what leaving the app is on a phone: losing focus sends the application's
// focus event, minimising or hiding it the pause event, and while it is not shown the game loop
// should run no frames (see shown()).

#include <functional>
#include <string>

union SDL_Event;

namespace zr {

class RenderTexture;

class Window {
public:
    struct Settings {
        int width = 540, height = 960;  // window points
        bool resizable = true;
        bool fullscreen = false;
        std::string title = "Zipline Rescue";
        // An SVG file drawn as the window's icon (empty: none).
        std::string iconSvg;
    };
    // Opens the window; false (logged under RENDER:) when there is no display.
    static bool Open(const Settings& settings);
    static void Close();
    static bool isOpen();
    // SDL's id of the window (its events carry it); 0 when closed.
    static unsigned id();

    // Handles window events (resize, F11, focus, minimise, close) and hands every event to
    // handler. Returns false once the player has asked to close the window.
    static bool PumpEvents(const std::function<void(const SDL_Event&)>& handler);
    // Waits up to milliseconds for the next event (what a loop does while the window is not
    // shown), leaving it queued for PumpEvents.
    static void WaitForEvent(int milliseconds);
    // Shows a finished frame (the size of the Screen's frame) at its place in the window.
    static void Present(RenderTexture& frame);
    static void ToggleFullscreen();
    static bool fullscreen();
    // False while the window is minimised or hidden: nothing is drawn and no frame should run.
    static bool shown();
    static bool focused();
    // Real pixels per window point (pointer events arrive in points).
    static float pixelRatio();
    // The video driver SDL picked ("x11", "wayland", ...; "dummy" or "offscreen" show nothing);
    // empty before Open.
    static std::string driver();
};

}  // namespace zr
