#pragma once
// Playing the game: the window loop (events, one frame of the engine, the picture shown, frame
// pacing) or, with --headless, a run on the virtual 60 fps clock with no display or sound
// device, optionally ending in a screenshot.

namespace zr {

class Options;

class PlayLoop {
public:
    // --headless, --frames N, --screenshot FILE, --size WxH, --scene NAME. Returns the exit code.
    static int Run(const Options& options);
    // Parses "WxH"; false when it is not two positive integers.
    static bool ParseSize(const char* text, int& width, int& height);
    // What the game says when there is no display to show a window on.
    static constexpr const char* kNoDisplay =
        "zipline: no display to open a window on. Run it on a virtual display with\n"
        "  xvfb-run -a scripts/play\n"
        "or without a window with\n"
        "  scripts/play --headless --frames 600 --screenshot /tmp/zipline.png\n";
};

}  // namespace zr
