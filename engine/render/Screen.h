#pragma once
// The size of what the player sees, in real pixels (the drawable size of the window, or the
// headless size), and how many of them make one window point (the pixel density).

namespace zr {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    // Real pixels per window point (2 on a typical high-density display, 1 headless).
    static float density();
    // Set by the window on start and resize, or by the headless runner (--size).
    static void SetSize(int width, int height, float density = 1.0f);
    // Bumped on every size change, so layout caches know to recompute.
    static int version();
};

}  // namespace zr
