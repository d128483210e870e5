#include "engine/render/Display.h"

#include <SDL.h>

#include <algorithm>

namespace zr {
namespace {
int gFrameRate = 60;
int gVSync = 1;
int gSleep = Display::kSystemSetting;
}  // namespace

int Display::targetFrameRate() {
    return gFrameRate;
}
void Display::setTargetFrameRate(int fps) {
    gFrameRate = std::clamp(fps, -1, 1000);
}
int Display::vSyncCount() {
    return gVSync;
}
void Display::setVSyncCount(int count) {
    gVSync = std::clamp(count, 0, 4);
}
int Display::sleepTimeout() {
    return gSleep;
}

void Display::setSleepTimeout(int value) {
    gSleep = value;
    // Only meaningful with a video subsystem running (a window); headless it is only stored.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (value == kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

}  // namespace zr
