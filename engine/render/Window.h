#pragma once
// The game's desktop window: portrait 540x960 points by default, resizable, high-density aware
// (the picture is drawn at the real pixel size), F11 toggles fullscreen. Frames drawn by the
// renderer are shown through an SDL renderer, with vsync when the display settings ask for it.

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
    };
    // Opens the window; false (logged under RENDER:) when there is no display.
    static bool Open(const Settings& settings);
    static void Close();
    static bool isOpen();

    // Handles window events (resize, F11, close) and hands every event to handler.
    // Returns false once the player has asked to close the window.
    static bool PumpEvents(const std::function<void(const SDL_Event&)>& handler);
    // Shows a finished frame (the size of the Screen).
    static void Present(RenderTexture& frame);
    static void ToggleFullscreen();
    static bool fullscreen();
    // Real pixels per window point (pointer events arrive in points).
    static float pixelRatio();
};

}  // namespace zr
