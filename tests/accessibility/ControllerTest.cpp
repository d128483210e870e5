// A game controller as SDL delivers it: d-pad presses move the focus ring through home's buttons,
// A presses the focused one and B goes back; in a level the left stick steers the rope's head to
// the target and X holds the people's sending, to a win.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Input.h"
#include "flow/FlowFixture.h"

namespace zr::test {
namespace {

class ControllerTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        LevelGenerator::SetLevelsDir("");
        Boot();
        ASSERT_TRUE(Play(R"({"until": "shown:Home", "timeout": 5}, {"wait": 1})")) << Output();
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        Input::HandleSdlEvent(e);
    }
    // A press and, a few frames later, its release.
    void Press(SDL_GameControllerButton button) {
        Button(button, true);
        Seconds(0.05);
        Button(button, false);
        Seconds(0.1);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        Input::HandleSdlEvent(e);
    }
    static std::string Focused() {
        zr::Button* b = FocusNavigator::focused();
        return b ? b->gameObject()->name() : "(none)";
    }
};

TEST_F(ControllerTest, TheDpadMovesTheRingAPressesAndBGoesBack) {
    // The same walk the arrow keys make.
    struct Step {
        SDL_GameControllerButton button;
        const char* focused;
    } steps[] = {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "SettingButton"},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "ChaptersButton"},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "ChallengeButton"}};
    for (const Step& s : steps) {
        Press(s.button);
        EXPECT_EQ(Focused(), s.focused);
    }
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Play(R"({"until": "shown:ChallengeMenu", "timeout": 3}, {"wait": 0.5})")) << Output();
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Play(R"({"until": "shown:Home", "timeout": 3})")) << Output();
}

TEST_F(ControllerTest, TheStickSteersTheRopeAndXSendsThePeopleToAWin) {
    ASSERT_TRUE(Play(R"({"start": {"family": "Normal", "level": 1}})")) << Output();
    // Level 1's target lies right of the hand and below it: the keyboard's route, on the stick.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Seconds(1.1);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // SDL's y grows downwards
    Seconds(0.85);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    ASSERT_TRUE(Play(R"({"until": "rope_connected", "timeout": 3})")) << Output();
    Button(SDL_CONTROLLER_BUTTON_X, true);
    Seconds(2.0);
    Button(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_TRUE(Play(R"({"until": "level_done", "timeout": 15},
                        {"expect": {"result": "won", "stars": 3, "saved": 3}})"))
        << Output();
}

}  // namespace
}  // namespace zr::test
