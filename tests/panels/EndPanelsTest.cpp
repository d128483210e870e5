// The lose panel's replay and skip, the timed family's continue offer and the three-star offer:
// each answers exactly once and hands over to what follows.

#include <gmock/gmock.h>

#include <vector>

#include "PanelsFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "flow/ChapterProgression.h"
#include "flow/ContinuePanel.h"
#include "flow/GameUI.h"
#include "services/DevSwitch.h"
#include "services/PrefInfo1.h"
#include "services/ScreenStack.h"

using namespace zr;
using namespace zr::test;

namespace {

// Plays levels to their end, then answers the panels that come up by calling their button
// handlers, with simulated seconds run in between. The losing tests go through Lose(). The
// three-star tests hand the result to the game controller themselves, because Win() declines that
// offer as soon as it opens. The continue offer is opened directly with a recording callback, so
// no timed level has to be played for it. Results are read back from what is visible, the screen
// stack, the stored progress and the event counts.
class EndPanelsTest : public PanelsFixture {};

TEST_F(EndPanelsTest, TheLosePanelSaysTryAgainAndReplaysTheLevel) {
    Boot();
    Start(3);
    Lose();
    GameOverPanel* lose = GameOverPanel::instance;
    EXPECT_EQ(TextOf(lose->levelText), "TRY AGAIN");
    EXPECT_EQ(ScreenStack::Top(), screen::gameover);
    EXPECT_FALSE(Shown("HUD"));
    lose->OnClickReplayButton();
    // The replay handler starts the closing; half a second covers it before the panel is expected
    // gone.
    Seconds(0.5);
    EXPECT_FALSE(Shown("LosePanel"));
    EXPECT_TRUE(game->isInGame);
    EXPECT_EQ(game->currentLevel, 3);
    EXPECT_EQ(Analytics::Count("Replay_Lose"), 1);
}

// The advertisement's answer decides everything here: an earned reward stores level 3 as passed
// and starts level 4, while a failed or closed one leaves the lose panel up and the progress at
// zero.
TEST_F(EndPanelsTest, SkippingALostLevelNeedsAWatchedAdvertisement) {
    struct Case {
        const char* name;
        Reward reward;
        bool skipped;
    };
    for (Case c : {Case{"watched", Reward::Earned, true}, Case{"no advertisement", Reward::Failed, false},
                   Case{"closed early", Reward::Closed, false}}) {
        SCOPED_TRACE(c.name);
        // A granted skip leaves stored progress, a skip total and an event count behind, so each
        // case starts from an empty world and empty preferences. The reset has to come before
        // Boot(), which builds the scene the case uses.
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        Analytics::Reset();
        Ads(c.reward);
        Boot();
        // The watched case ends in level 4, so that level is added before play begins.
        AddLevel(4);
        Start(3);
        Lose();
        GameOverPanel::instance->OnClickSkipButton();
        Seconds(0.6);
        // The press is counted whatever the advertisement answers, so this is 1 in all three
        // cases.
        EXPECT_EQ(Analytics::Count("Skip_Lose"), 1);
        EXPECT_EQ(Shown("LosePanel"), !c.skipped);
        PrefInfo1* progress = PrefInfo1::Instance();
        EXPECT_EQ(progress->GetStateLevel(3), c.skipped ? 1 : 0);
        // After a skip this is 3, the level passed over, although level 4 is the one now in play.
        EXPECT_EQ(progress->GetCurrentLevel(GameMode::Normal), c.skipped ? 3 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalSkip", 0), c.skipped ? 1 : 0);
        if (c.skipped) {
            EXPECT_TRUE(game->isInGame);
            EXPECT_EQ(game->currentLevel, 4);
        }
    }
}

class ContinueOfferTest : public PanelsFixture {
protected:
    // Opens the offer in the booted scene; every answer lands in `answers`.
    ContinuePanel* Open() {
        ContinuePanel* offer = ContinuePanel::instance;
        offer->SetUp([this](bool yes) { answers.push_back(yes); });
        return offer;
    }
    // A list rather than a flag, so that a repeated answer shows up as a second element. Open()
    // does not empty it, so a test that opens the offer again clears it first.
    std::vector<bool> answers;
};

// The waits add up to 4.9 seconds with no answer yet, then 5.1 seconds with exactly one, which
// brackets the five-second limit from both sides.
TEST_F(ContinueOfferTest, LeftAloneItAnswersFalseOnceAfterFiveSeconds) {
    Boot();
    ContinuePanel* offer = Open();
    Frame();
    EXPECT_TRUE(Shown(offer->noBtn)) << "the refusal shows from the first frame";
    Seconds(2.5);
    // Half of five seconds gives a fill of 0.5 whichever way the bar runs. The tolerance of 0.02
    // equals a tenth of a second, enough for the extra frame run above.
    EXPECT_NEAR(offer->progressImg->fillAmount, 0.5f, 0.02f);
    EXPECT_TRUE(Shown(offer->noBtn)) << "and stays";
    Seconds(2.4);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Shown("ContinuePanel"));
    Seconds(0.2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Shown("ContinuePanel"));
    // Longer than another whole countdown, so a timer that started over would add a second answer.
    Seconds(6);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ContinueOfferTest, ItAnswersOnceWhicheverWayItEnds) {
    struct Case {
        const char* name;
        Reward reward;
        bool refuse;              // the refusal button instead of the advertisement
        std::vector<bool> early;  // answers half a second after the press
        // The button is pressed at 1 second and the first check comes at 1.5, so the loop runs the
        // remaining endsBy - 1.5: 0.1 seconds for the two immediate answers, and 3.8 for the
        // failed advertisement, which takes it just past the five-second countdown.
        double endsBy;            // seconds after opening by which the single answer is in
    };
    const Case cases[] = {
        {"refused", Reward::Earned, true, {false}, 1.6},
        {"watched", Reward::Earned, false, {true}, 1.6},
        {"no advertisement, then the time runs out", Reward::Failed, false, {}, 5.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is booted by the first case and kept for the others, so the same offer is
        // reopened and the earlier answer has to be cleared by hand.
        answers.clear();
        if (!app) Boot();
        Ads(c.reward);
        ContinuePanel* offer = Open();
        Seconds(1);
        if (c.refuse)
            offer->NoThankClick();
        else
            offer->Continue();
        Seconds(0.5);
        EXPECT_EQ(answers, c.early);
        Seconds(c.endsBy - 1.5);
        // Fatal, because the presses below are meant for an offer that has already given its
        // answer.
        ASSERT_EQ(answers.size(), 1u);
        // Nothing more can come of it.
        offer->NoThankClick();
        offer->Continue();
        Seconds(6);
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_FALSE(Shown("ContinuePanel"));
    }
    // The event counts are not reset between cases. The watched and the failed case press Continue
    // once each while the offer is open; the late presses after an answer add nothing.
    EXPECT_EQ(Analytics::Count("continue_reward_click"), 2);
}

class ThreeStarOfferTest : public PanelsFixture {};

TEST_F(ThreeStarOfferTest, TheOfferNamesTheStarsWonAndShowsThem) {
    Boot();
    Start(1);
    Get3StarController* offer = Get3StarController::instance;
    for (int stars : {1, 2}) {
        SCOPED_TRACE(stars);
        // Reported directly, since Win() would close the offer before it could be looked at.
        game->OnFinished(game->levelMap(), stars, false);
        Seconds(0.9);
        ASSERT_TRUE(Shown("ThreeStarOffer"));
        EXPECT_EQ(TextOf(offer->subText), "You only got " + std::to_string(stars) +
                                              (stars == 1 ? " star" : " stars") +
                                              "\nWatch a video to get 3 stars now!");
        // With one star won only index 0 is lit; with two, indexes 0 and 1.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(offer->listStar[static_cast<size_t>(i)]), i < stars) << i;
        // Declining leads to the win panel, which ReplayFromWin() needs open to put the level back
        // in play for the next round.
        offer->OnClickBackBtn();
        Seconds(0.5);
        ReplayFromWin();
    }
}

TEST_F(ThreeStarOfferTest, ItRunsItsCountdownOnceAndHandsOverToTheWinScreen) {
    Boot();
    Start(1);
    Get3StarController* offer = Get3StarController::instance;
    // The waits below are worked out from this value: 2.5 seconds is half of it.
    EXPECT_FLOAT_EQ(offer->time, 5.0f) << "the shipped scene's countdown";
    game->OnFinished(game->levelMap(), 2, false);
    Seconds(0.9);
    ASSERT_TRUE(offer->isOpen());
    EXPECT_EQ(ScreenStack::Top(), screen::get3star) << "the back key does nothing on the offer";
    Seconds(2.5);
    EXPECT_NEAR(offer->progressImg->fillAmount, 0.5f, 0.02f);

    // An advertisement that was not watched: the countdown stands still while it runs, then
    // goes on.
    Ads(Reward::Failed);
    // The countdown has to stop within the press itself, before any frame runs; three frames later
    // the failed answer has come back and it runs again.
    offer->OnClickGet3Star();
    EXPECT_FALSE(offer->isCountDown);
    Frames(3);
    EXPECT_TRUE(offer->isCountDown);
    EXPECT_TRUE(offer->isOpen());

    // Together with the 2.5 seconds above this makes 4.9. The offer was already counting for a
    // moment before those were measured, which supplies the rest of the five.
    Seconds(2.4);
    EXPECT_FALSE(offer->isOpen());
    EXPECT_FALSE(offer->success);
    EXPECT_TRUE(Shown("WinPanel")) << "the win screen at once, while the offer closes";
    // The countdown ran out without a reward, so the two stars won are stored and not three.
    EXPECT_EQ(PrefInfo1::Instance()->GetStar(1, GameMode::Normal), 2);
    Seconds(0.5);
    EXPECT_FALSE(Shown("ThreeStarOffer"));
    EXPECT_NE(ScreenStack::Top(), screen::get3star)
        << "off the screen stack once the closing animation has ended";

    // The close button after the end changes nothing.
    offer->OnClickBackBtn();
    // Both ways of closing are tried on an offer that has already handed over. A second handover
    // would raise the win screen's count to 2.
    offer->Deactive();
    Frames(3);
    EXPECT_EQ(Analytics::Count("Show_Win"), 1);
}

}  // namespace
