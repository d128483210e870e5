#pragma once
// The size of what the player sees, in real pixels, and how many of them make one window point
// (the pixel density). The output (the window's drawable area, or a picture's size) holds the
// game's frame: all of it, or, when a frame shape is set, the largest centred rectangle of that
// shape, with bars around it. Cameras, canvases and pointer positions use the frame.

namespace zr {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // The frame the game draws and the pointer lives in, in pixels.
    static int width();
    static int height();
    // Real pixels per window point (2 on a typical high-density display, 1 headless).
    static float density();
    // Sets the output size in pixels; set by the window on start and resize, by the headless
    // runner (--size) and by captures of another size.
    static void SetSize(int width, int height, float density = 1.0f);
    // The whole output in pixels, and where the frame's top-left corner lies in it (y down).
    static int outputWidth();
    static int outputHeight();
    static int frameX();
    static int frameY();

    // Limits the frame's width / height ratio to [narrowest, widest]; 0 leaves that side open.
    // An output wider than widest gets bars left and right, one narrower than narrowest gets
    // them above and below. Both 0 (the default): the frame is the whole output.
    static void SetFrameShape(float narrowest, float widest);
    // The widest ratio set (0: none): the shape the frame's content is designed for, so a camera
    // in a narrower frame keeps this width and shows more above and below.
    static float designAspect();

    // Bumped on every size change, so layout caches know to recompute.
    static int version();
};

}  // namespace zr
