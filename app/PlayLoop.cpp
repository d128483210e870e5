#include "app/PlayLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/AppCommand.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "services/DevSwitch.h"

namespace zr {
namespace {

// Taken while the executable's statics are set up, just before main: the start of the clock for
// the "first frame shown" line (the dynamic loader's own time comes before it).
const std::chrono::steady_clock::time_point gProcessStart = std::chrono::steady_clock::now();

bool LoadStartScene(const Options& opt) {
    std::string scene = opt.get("--scene", "");
    if (!scene.empty()) return GameScenes::LoadNamed(scene);
    // The developer switch: free boosters and skips, open locks, the level map's key C.
    if (opt.has("--dev")) DevSwitch::RequestAtStart();
    // A player's run: the loading screen first, which brings the game scene in.
    return GameScenes::LoadLoading();
}

int Headless(const Options& opt, long long frames, const std::string& shot) {
    int w = Screen::kDefaultWidth, h = Screen::kDefaultHeight;
    if (auto size = opt.get("--size"); size && !size->empty() && !PlayLoop::ParseSize(size->c_str(), w, h)) {
        std::fprintf(stderr, "zipline: --size wants WxH (like 540x960), got %s\n", size->c_str());
        return 2;
    }
    Screen::SetSize(w, h, 1.0f);
    RenderSystem::Install();
    // Pictures are drawn only when asked for, unless a screenshot wants every frame drawn.
    RenderSystem::SetMode(shot.empty() ? RenderSystem::Mode::OnDemand : RenderSystem::Mode::EveryFrame);
    Input::Install();
    if (!LoadStartScene(opt)) return 1;
    FrameLoop::RunFrames(static_cast<int>(frames));
    if (!shot.empty()) {
        if (!RenderSystem::CaptureToFile(shot, w, h)) return 1;
        std::printf("zipline: wrote %s (%dx%d) after %lld frames\n", shot.c_str(), w, h, frames);
    }
    return 0;
}

int Windowed(const Options& opt, long long frames, const std::string& shot) {
    Window::Settings ws;
    if (auto size = opt.get("--size");
        size && !size->empty() && !PlayLoop::ParseSize(size->c_str(), ws.width, ws.height)) {
        std::fprintf(stderr, "zipline: --size wants WxH (like 540x960), got %s\n", size->c_str());
        return 2;
    }
    ws.fullscreen = opt.has("--fullscreen");
    ws.iconSvg = Paths::Asset("art/app/window_icon.svg");
    // A video driver that shows nothing would run the game silently without a window.
    std::string driver;
    if (!Window::Open(ws) || (driver = Window::driver()) == "dummy" || driver == "offscreen") {
        Window::Close();
        std::fprintf(stderr, "%s", PlayLoop::kNoDisplay);
        return 1;
    }
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::EveryFrame);
    RenderSystem::SetPresenter([](RenderTexture& frame) { Window::Present(frame); });
    Input::Install();
    // Sound only where there is a player to hear it; a missing device leaves the channels virtual.
    if (!AudioMixer::OpenDevice()) Log::Warning("AUDIO: no sound device; playing silently");
    if (!LoadStartScene(opt)) {
        AudioMixer::CloseDevice();
        Window::Close();
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int shotCount = 0;
    bool homeLogged = false;
    for (long long n = 0; frames < 0 || n < frames;) {
        bool open = Window::PumpEvents([&](const SDL_Event& e) {
            // F12: the developer capture (Shift: a full-resolution portrait picture).
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                bool big = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                std::string path = Paths::Data("shot-" + std::to_string(++shotCount) + ".png");
                if (RenderSystem::CaptureToFile(path, big ? 1080 : 0, big ? 1920 : 0))
                    Log::Info("RENDER: screenshot ", path);
            }
            Input::HandleSdlEvent(e);
        });
        if (!open || Application::quitRequested()) break;
        // Minimised or hidden, as a phone's app in the background: no frame runs, nothing is
        // drawn, and the time away is not handed to the game.
        if (!Window::shown()) {
            Window::WaitForEvent(100);
            last = Clock::now();
            continue;
        }
        ++n;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        FrameLoop::RunFrame(dt);
        if (n == 1)
            Log::Info("ENGINE: first frame shown ",
                      std::chrono::duration<double, std::milli>(Clock::now() - gProcessStart).count(),
                      " ms after start-up began");
        // The home screen takes taps from here on (after the loading screen, on a player's start).
        if (!homeLogged && Controller::Instance && Controller::Instance->startedUp) {
            homeLogged = true;
            Log::Info("ENGINE: home ready ",
                      std::chrono::duration<double, std::milli>(Clock::now() - gProcessStart).count(),
                      " ms after start-up began (frame ", n, ")");
        }
        // Pace to the target frame rate (vsync alone may not wait, as on a virtual display).
        int fps = Display::targetFrameRate();
        if (fps > 0) {
            auto next =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    int code = 0;
    if (!shot.empty()) {
        if (RenderSystem::CaptureToFile(shot))
            std::printf("zipline: wrote %s (%dx%d)\n", shot.c_str(), Screen::width(), Screen::height());
        else
            code = 1;
    }
    AudioMixer::CloseDevice();
    Window::Close();
    return code;
}

}  // namespace

bool PlayLoop::ParseSize(const char* text, int& width, int& height) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

int PlayLoop::Run(const Options& opt) {
    long long frames = opt.getInt("--frames", -1);
    std::string shot = opt.get("--screenshot", "");
    if (opt.has("--headless")) {
        // No display and no sound device: SDL must not go looking for either.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        int code = Headless(opt, frames < 0 ? 180 : frames, shot);
        std::printf("zipline: ran %lld frames, %.2f s of game time\n",
                    static_cast<long long>(Time::frameCount()), Time::time());
        return code;
    }
    return Windowed(opt, frames, shot);
}

}  // namespace zr
