#pragma once
// The real game scene (see FlowFixture) with the end panels at hand: wins and losses of a level
// handed to the game controller as its map would report them, and the advertisement stand-in's
// answers set per test.

#include <string>

#include "engine/ui/Text.h"
#include "flow/ChapterProgression.h"
#include "flow/FlowFixture.h"
#include "flow/GameOverPanel.h"
#include "flow/Get3StarController.h"
#include "flow/WinGamePanel.h"
#include "services/AdsStandIn.h"
#include "services/DevSwitch.h"
#include "services/ScreenStack.h"

namespace zr::test {

class PanelsFixture : public FlowFixture {
protected:
    using Reward = AdsStandIn::Reward;

    static void Ads(Reward reward, bool online = true) { MasterControl::SetStandIn({reward, online}); }

    // Reports a win of `stars` for the level in play and runs until the frame the win panel
    // opens; a three-star offer on the way is declined.
    void Win(int stars) {
        game->OnFinished(game->levelMap(), stars, false);
        for (int frame = 0; frame < 120 && !Shown("WinPanel"); ++frame) {
            Frame();
            if (Get3StarController::instance->isOpen()) Get3StarController::instance->OnClickBackBtn();
        }
        ASSERT_TRUE(Shown("WinPanel"));
    }
    // Reports a loss and waits for the lose panel.
    void Lose() {
        game->OnFinished(game->levelMap(), 0, false);
        Seconds(1.5);
        ASSERT_TRUE(Shown("LosePanel"));
    }
    // Plays the level again from the win panel, as its replay button does.
    void ReplayFromWin() {
        win()->OnClickReplayButton();
        Seconds(0.5);
        ASSERT_TRUE(game->isInGame);
    }

    WinGamePanel* win() const { return WinGamePanel::instance; }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<no text>"; }
    static bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
    using FlowFixture::Shown;
    template <class T>
    static bool Shown(const Ref<T>& c) {
        if constexpr (std::is_same_v<T, GameObject>)
            return c && c->activeInHierarchy();
        else
            return c && c->gameObject()->activeInHierarchy();
    }
};

}  // namespace zr::test
