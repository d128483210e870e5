// A press in a window of another shape than the frame: window points map through the bars and
// the pixel density to the frame, so a tap on a shown element lands on it and one on a bar
// lands on nothing.

#include <gmock/gmock.h>

#include <SDL.h>

#include <cmath>

#include "UiFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

class LetterboxInputTest : public UiFixture {
protected:
    void TearDown() override {
        Screen::SetFrameShape(0, 0);
        UiFixture::TearDown();
    }
    // A left-button press or release at a window point, as SDL reports it.
    static void Mouse(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Input::HandleSdlEvent(e);
        Frame();
    }
    static void Click(int x, int y) {
        Mouse(true, x, y);
        Mouse(false, x, y);
    }
};

TEST_F(LetterboxInputTest, ATapOnAShownElementLandsOnIt) {
    Screen::SetFrameShape(0, 9.0f / 16.0f);
    Record(Box("Button", {30, -20}, 30));
    struct Case {
        int w, h;
        float density;
    };
    for (Case c : {Case{1920, 1080, 1}, Case{3840, 2160, 2}, Case{700, 700, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at density " << c.density);
        Screen::SetSize(c.w, c.h, c.density);
        ASSERT_GT(Screen::frameX(), 0) << "bars left and right";
        Frame();
        Vector2 p;
        ASSERT_TRUE(Input::ScreenPointOf(GameObject::Find("Button"), p));
        // Frame pixels (y up) to window points (y down, from the window's corner).
        int x = static_cast<int>(std::lround((static_cast<float>(Screen::frameX()) + p.x) / c.density));
        int y = static_cast<int>(
            std::lround((static_cast<float>(Screen::frameY() + Screen::height()) - p.y) / c.density));
        events.clear();
        Click(x, y);
        EXPECT_THAT(events, ElementsAre("Button:Down", "Button:Up", "Button:Click"));
        // The same height on the left bar is outside the frame.
        events.clear();
        Click(Screen::frameX() / 2 / static_cast<int>(c.density), y);
        EXPECT_TRUE(events.empty());
    }
}

}  // namespace
