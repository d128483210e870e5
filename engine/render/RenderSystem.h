#pragma once
// Draws the frame: every camera in depth order, each drawing the renderers its culling mask
// sees in one list sorted by sorting layer, order, depth (z) and scene order (canvases are
// renderers too, so UI and sprites interleave), then post effects and screen overlays.
// With a window it draws every frame; headless it draws only when a picture is asked for.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderTexture.h"

namespace zr {

class Camera;
class Renderer;

class RenderSystem {
public:
    // Hooks drawing into the frame loop's render stage (once; safe to call again).
    static void Install();
    // EveryFrame: draw (and present) every frame. OnDemand: draw only for captures (headless).
    enum class Mode { EveryFrame, OnDemand };
    static void SetMode(Mode mode);
    static Mode mode();

    // The screen's picture, as large as the Screen.
    static RenderTexture& Frame();
    // Draws every camera into its target and the screen's frame now.
    static void RenderFrame();
    // Draws one camera into its target (or the frame) now.
    static void RenderCamera(Camera& camera);

    // A picture of the scene for an output of width x height pixels (0: the screen's output),
    // drawn now with every sprite rasterised at its exact scale: the frame centred, with bars
    // of the letterbox colour where the output is of another shape. The screen's size is
    // restored afterwards.
    static std::unique_ptr<RenderTexture> Capture(int width = 0, int height = 0);
    // As Capture, written to a PNG file; false (logged) on failure.
    static bool CaptureToFile(const std::string& path, int width = 0, int height = 0);
    // Applied to every picture CaptureToFile writes, after it is drawn (null: none). A tool's
    // look at the pictures (a colour-vision check); the window never sees it.
    static void SetCaptureFilter(std::function<void(RenderTexture&)> filter);

    // What fills the output around the frame (a dark fill by default).
    static Color letterboxColor();
    static void SetLetterboxColor(Color c);

    // Work done before drawing each frame and before pointer hit tests (UI layout).
    static int AddPreRender(std::function<void()> fn);
    static void RemovePreRender(int id);
    static void RunPreRender();
    // Called with the finished frame when drawing every frame (the window shows it).
    static void SetPresenter(std::function<void(RenderTexture&)> present);

    // What the last frame cost.
    struct Stats {
        int renderers = 0;
        int drawCalls = 0;
        int cameras = 0;
        double milliseconds = 0;
    };
    static const Stats& lastStats();
};

}  // namespace zr
