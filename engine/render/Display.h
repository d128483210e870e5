#pragma once
// Display settings the game sets at start-up: the frame rate it aims for, vertical sync, and
// how long the screen may stay on without input. Stored everywhere; applied where they mean
// something (a desktop window keeps the screen saver away while "never sleep" is set).

namespace zr {

class Display {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    // Frames per second the loop aims for; 0 or less: as fast as vsync (or the machine) allows.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // 0: off; 1: wait for every vertical blank.
    static int vSyncCount();
    static void setVSyncCount(int count);
    // kNeverSleep, kSystemSetting, or seconds.
    static int sleepTimeout();
    static void setSleepTimeout(int value);
};

}  // namespace zr
