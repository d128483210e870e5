// The desktop window on SDL's display-less driver, fed the events a desktop sends: leaving it
// is leaving the app (focus, minimise, hide), its close button quits, and Escape reaches the
// game as the back key.

#include <gmock/gmock.h>

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/ui/KeyCode.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

struct AppEvents : Component {
    ZR_COMPONENT(AppEvents)
public:
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

class WindowTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(Window::Open({}));
        Input::Install();
        Window::PumpEvents(nullptr);  // whatever opening the window queued
    }
    void TearDown() override {
        Window::Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        RenderFixture::TearDown();
    }
    // Sends one event through the window as a desktop would; false once the window is to close.
    static bool Send(SDL_Event e) {
        SDL_PushEvent(&e);
        return Window::PumpEvents([](const SDL_Event& ev) { Input::HandleSdlEvent(ev); });
    }
    static SDL_Event WindowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Window::id();
        e.window.event = static_cast<Uint8>(what);
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = Window::id();
        e.key.keysym.sym = key;
        return e;
    }
};

TEST_F(WindowTest, LeavingTheWindowIsLeavingTheApp) {
    auto* app = GameObject::Create("App")->AddComponent<AppEvents>();
    EXPECT_EQ(Window::driver(), "dummy");
    struct Step {
        SDL_WindowEventID event;
        bool shown;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_MINIMIZED, false},   {SDL_WINDOWEVENT_MINIMIZED, false},
        {SDL_WINDOWEVENT_RESTORED, true},     {SDL_WINDOWEVENT_HIDDEN, false},
        {SDL_WINDOWEVENT_SHOWN, true},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(Send(WindowEvent(s.event)));
        EXPECT_EQ(Window::shown(), s.shown) << "after event " << static_cast<int>(s.event);
    }
    // A hide and show in one batch of events (a window being set up) says nothing.
    SDL_Event hide = WindowEvent(SDL_WINDOWEVENT_HIDDEN);
    SDL_PushEvent(&hide);
    EXPECT_TRUE(Send(WindowEvent(SDL_WINDOWEVENT_SHOWN)));
    // Each change is told once: a second minimise while minimised says nothing.
    EXPECT_THAT(app->seen, ElementsAre("focus", "blur", "pause", "resume", "pause", "resume"));
}

TEST_F(WindowTest, TheCloseButtonQuits) {
    EXPECT_TRUE(Send(WindowEvent(SDL_WINDOWEVENT_EXPOSED)));
    EXPECT_FALSE(Send(WindowEvent(SDL_WINDOWEVENT_CLOSE)));
}

TEST_F(WindowTest, EscapeIsTheBackKeyOnTheNextFrame) {
    EXPECT_TRUE(Send(Key(SDLK_ESCAPE, true)));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Send(Key(SDLK_ESCAPE, false)));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // A press and release inside one frame (a quick tap) still counts as pressed that frame.
    Send(Key(SDLK_ESCAPE, true));
    Send(Key(SDLK_ESCAPE, false));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace
