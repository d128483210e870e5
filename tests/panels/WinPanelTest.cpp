// The win panel: what a win pays and stores, the star row and the coin flight into the counter,
// the multiplier and free-coin rewards, the challenge titles and the internet check on moving on.

#include <gmock/gmock.h>

#include "PanelsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "flow/ChapterProgression.h"
#include "flow/CoinController.h"
#include "flow/StarImgWinGame.h"
#include "menus/MessageController.h"
#include "services/DevSwitch.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/ScreenStack.h"

using namespace zr;
using namespace zr::test;

namespace {

// Checks what a win is worth and how the panel plays it back. The coins are stored when the panel
// opens, but the counter on it starts from the earlier total and catches up as coins land, so the
// tests read both and expect them to meet at the end. Win() returns on the frame the panel opens,
// and the waits that follow are measured from there. Tests whose cases need known totals rebuild
// the world for each one; the others let the stored stars and coins build up from case to case.
class WinPanelTest : public PanelsFixture {
protected:
    int ActiveCoins() const {
        int n = 0;
        // Empty entries of the pool are skipped. A count of 0 means no coin is in flight.
        for (const auto& c : CoinController::instance->listCoinTransform) n += c && c->activeSelf() ? 1 : 0;
        return n;
    }
};

// The pay is five coins for each star above the stored best: 2 stars over 0 pay 10, 3 over 2 pay
// 5, and equal or fewer pay nothing. The rows depend on their order, since each starts from the
// best and the total the row before left.
TEST_F(WinPanelTest, NewStarsPayFiveCoinsEachAboveTheLevelsBest) {
    Boot();
    Start(1);
    struct Case {
        int stars, paid, coinsAfter, best;
        bool freeCoins;      // the free-coins button instead of the multiplier
        float buttonsAfter;  // seconds until next and replay show
    };
    const Case cases[] = {
        {2, 10, 10, 2, false, 2.7f},  // a first win
        {2, 0, 10, 2, false, 1.6f},   // no new star: the multiplier shows but multiplies nothing
        {3, 5, 15, 3, false, 2.7f},   // one more star
        {2, 0, 15, 3, true, 1.6f},    // below a three-star best
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, " << c.paid << " paid");
        Win(c.stars);
        EXPECT_EQ(win()->earnedCoin, c.paid);
        EXPECT_EQ(PrefInfo::GetCoin(), c.coinsAfter) << "paid when the panel opens";
        EXPECT_EQ(PrefInfo1::Instance()->GetStar(1, GameMode::Normal), c.best);
        EXPECT_EQ(Shown(win()->coinUI), c.paid > 0);
        if (c.paid > 0) {
            EXPECT_EQ(TextOf(win()->coinText), "+" + std::to_string(c.paid));
        }
        // The choice goes by the best from before this win. The third row reaches three stars for
        // the first time and still gets the multiplier; the fourth finds a best of 3 and gets the
        // free coins.
        EXPECT_EQ(Shown(win()->x2CoinButton), !c.freeCoins);
        EXPECT_EQ(Shown(win()->freeCoinBtn), c.freeCoins);
        EXPECT_FALSE(Shown(win()->nextLevelButton));
        // The buttons' moment is bracketed: for 2.7 they are still hidden at 2.6 seconds and
        // visible at 2.75.
        Seconds(c.buttonsAfter - 0.1);
        EXPECT_FALSE(Shown(win()->nextLevelButton));
        EXPECT_FALSE(Shown(win()->replayButton));
        Seconds(0.15);
        EXPECT_TRUE(Shown(win()->nextLevelButton));
        EXPECT_TRUE(Shown(win()->replayButton));
        if (c.paid > 0) {
            // The offer's label says what the button multiplies by.
            EXPECT_EQ(TextOf(win()->XCoinText), "X" + std::to_string(win()->extraCoin + 1) + " REWARD");
        }
        // The second row: a share of nothing is nothing, so the total stays at 10, yet the button
        // is used up all the same.
        if (c.paid == 0 && !c.freeCoins) {
            EXPECT_TRUE(win()->x2CoinButton->interactable);
            DevSwitch::Set(true);  // granted without an advertisement
            win()->OnClickX2CoinButton();
            DevSwitch::Set(false);
            Seconds(1);
            EXPECT_EQ(PrefInfo::GetCoin(), c.coinsAfter);
            EXPECT_FALSE(win()->x2CoinButton->interactable);
        }
        ReplayFromWin();
    }
    // Rows one, two and four are replayed with two stars, row three with three.
    EXPECT_EQ(Analytics::Count("Replay_2_Star"), 3);
    EXPECT_EQ(Analytics::Count("Replay_3_Star"), 1);
    EXPECT_EQ(Analytics::Count("Show_Win"), 4);
    // Either multiplier may have come up, so the two events are added. The sum of 2 matches the
    // two rows that paid coins, although the button was visible in three.
    EXPECT_EQ(Analytics::Count("endgame_reward_x2_show") + Analytics::Count("endgame_reward_x5_show"), 2);
}

TEST_F(WinPanelTest, TheStarsAppearOneByOneThenTheCoinsFlyIntoTheCounter) {
    Boot();
    LogCapture log;
    // Set before the win, so the counter's starting value can be told from zero. A first
    // three-star win adds 15, which makes 55.
    PrefInfo::SetCoin(40);
    Start(1);
    Win(3);
    ASSERT_EQ(win()->listStarUI.size(), 3u);
    EXPECT_EQ(TextOf(win()->coinTextTop), "40") << "the counter starts from the total before the win";
    EXPECT_EQ(PrefInfo::GetCoin(), 55);

    // The frame each star shows, and each grey star going off behind it.
    int shownAt[3] = {-1, -1, -1};
    // Visibility is read before the frame is run, so index 0 is the frame the panel opened on. A
    // star that does not appear keeps -1 and fails the checks below.
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0 && Shown(win()->listStarUI[static_cast<size_t>(i)])) shownAt[i] = frame;
        Frame();
    }
    EXPECT_GE(shownAt[0], 5);
    EXPECT_GT(shownAt[1], shownAt[0] + 15) << "the next star waits for the one before to land";
    EXPECT_GT(shownAt[2], shownAt[1] + 15);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(win()->listStarUI[i]->anim->GetBool("Activated"));
        EXPECT_FALSE(Shown(win()->listFadedStar[i]));
    }

    // Only coins that reach the counter's trigger count it up.
    Seconds(3);
    EXPECT_EQ(TextOf(win()->coinTextTop), "55");
    // The running total behind the text has to agree with the text and with the stored 55.
    EXPECT_EQ(WinGamePanel::instance->totalCoin(), 55);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_GE(CoinController::instance->listCoinTransform.size(), 15u) << "the pool grows for 15 coins";
    EXPECT_FALSE(CoinController::instance->isActive);
    for (const char* prefix : {"PHYSICS:", "ANIM:", "RENDER:", "UI:"})
        EXPECT_FALSE(log.contains(prefix)) << log.text();
}

// The reward stores the 15 earned coins times extraCoin, but at most 15 coins fly. The counter
// therefore jumps to the final total less the flying coins: with 4, the store goes from 35 to 95
// and the counter to 80, and the flight brings the last 15. With 1, the store reaches 50 and the
// counter starts again from 35.
TEST_F(WinPanelTest, TheMultiplierStoresAllAndFliesAtMostFifteen) {
    struct Case {
        int extraCoin;
        int stored;  // coins stored by the reward
        int jumpTo;  // the counter at once, over the total before the win
        const char* event;
    };
    for (Case c : {Case{4, 60, 60, "endgame_reward_x5_done"}, Case{1, 15, 15, "endgame_reward_x2_done"}}) {
        SCOPED_TRACE(c.event);
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        Analytics::Reset();
        Ads(Reward::Earned);
        Boot();
        PrefInfo::SetCoin(20);
        Start(1);
        Win(3);
        Seconds(4);  // the stars and the first flight are over
        ASSERT_EQ(TextOf(win()->coinTextTop), "35");
        // Overrides the multiplier the panel came up with, so that the row decides it.
        win()->extraCoin = c.extraCoin;
        win()->OnClickX2CoinButton();
        Frames(4);  // the internet check, then the advertisement
        EXPECT_EQ(PrefInfo::GetCoin(), 35 + c.stored);
        EXPECT_EQ(Analytics::Count(c.event), 1);
        EXPECT_FALSE(win()->x2CoinButton->interactable) << "granted once";
        EXPECT_EQ(TextOf(win()->coinTextTop), std::to_string(20 + c.jumpTo));
        // Half a second or so into the flight the whole batch is out and none has landed yet.
        Frames(30);
        EXPECT_EQ(ActiveCoins(), 15);
        Seconds(3);
        EXPECT_EQ(TextOf(win()->coinTextTop), std::to_string(PrefInfo::GetCoin()));
        EXPECT_EQ(WinGamePanel::instance->totalCoin(), PrefInfo::GetCoin());
    }
}

TEST_F(WinPanelTest, AThreeStarLevelOffersOneHundredFreeCoinsInstead) {
    struct Case {
        const char* name;
        Reward reward;
        bool online;
        int coins;
        bool noAdsPopup;
    };
    for (Case c :
         {Case{"watched", Reward::Earned, true, 100, false}, Case{"offline", Reward::Earned, false, 0, true},
          Case{"no advertisement", Reward::Failed, true, 0, false}}) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        Analytics::Reset();
        PlayerPrefs::SetInt("CheckStarCoin", 1);  // no start-up pay for the stars below
        // Stored before the scene is booted, so the win below finds a best of three stars and pays
        // nothing.
        PrefInfo1::Instance()->SetStarOfLevel(1, 3, GameMode::Normal);
        Boot();
        Start(1);
        Win(3);
        EXPECT_EQ(win()->earnedCoin, 0);
        EXPECT_EQ(PrefInfo::GetCoin(), 0);
        EXPECT_TRUE(Shown(win()->freeCoinBtn));
        EXPECT_TRUE(win()->freeCoinBtn->interactable);
        EXPECT_FALSE(Shown(win()->x2CoinButton));
        EXPECT_FALSE(Shown(win()->coinUI));

        // Set after the win, so the answer and the connection apply to the free-coins button
        // alone.
        Ads(c.reward, c.online);
        win()->OnWatchAd();
        Frames(4);
        EXPECT_EQ(PrefInfo::GetCoin(), c.coins);
        // The button goes away only when the coins were granted; after a failure it stays and can
        // be pressed again.
        EXPECT_EQ(Shown(win()->freeCoinBtn), c.coins == 0);
        if (c.coins > 0) {
            EXPECT_EQ(TextOf(win()->coinTextTop), "100");
        }
        EXPECT_EQ(Analytics::Count("Ads_Rewarded_FreeCoin_EndGame"), c.coins > 0 ? 1 : 0);
        // The popup belongs to the missing connection. An advertisement that fails while online
        // does not bring it up.
        EXPECT_EQ(Shown("NotiNoAdsAvail"), c.noAdsPopup);
        EXPECT_FALSE(Shown("PleaseWait"));
    }
}

// Level 7 is won both in the timed mode and in the normal one. Stars are kept per mode, so neither
// win counts against the other.
TEST_F(WinPanelTest, ChallengeWinsShowTheirTitleAndFlyTheCoinsWithoutAStarRow) {
    Boot();
    struct Case {
        GameMode mode;
        int level;
        const char* title;
    };
    const Case cases[] = {{GameMode::Time, 7, "HURRY UP! CHALLENGE\nLEVEL 7"},
                          {GameMode::Challenge, 12, "HARDEST CHALLENGE\nLEVEL 12"},
                          {GameMode::Limit, 3, "LIMIT CHALLENGE\nLEVEL 3"},
                          {GameMode::Normal, 7, "LEVEL 7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Start(c.level, screen::home, c.mode);
        Win(3);
        EXPECT_EQ(TextOf(win()->levelTmp), c.title);
        const bool normal = c.mode == GameMode::Normal;
        EXPECT_EQ(Shown(win()->starObj), normal);
        EXPECT_EQ(win()->planeImg->sprite, normal ? win()->plane1Sprite : win()->plane2Sprite);
        EXPECT_EQ(PrefInfo1::Instance()->GetStar(c.level, c.mode), 3);
        Seconds(0.4);
        // At 0.4 seconds the challenge modes already have coins in the air, while a normal win is
        // still showing its stars.
        EXPECT_EQ(ActiveCoins() > 0, !normal) << "no star row to wait for";
        Seconds(3);
        EXPECT_EQ(WinGamePanel::instance->totalCoin(), PrefInfo::GetCoin());
        // Closes the panel without moving on, so the next row chooses its own level and mode.
        win()->Deactive();
    }
}

TEST_F(WinPanelTest, MovingOnFromAChallengeWinChecksTheInternetAtMostOnceAMinute) {
    Boot();
    // This event stands for having moved on. Its count goes 0, 1, 2, 2 through the test, which
    // shows which presses got through.
    const std::string moved = "Rewarded_Skip_Level_Time_007";
    auto winTimed = [&] {
        Start(7, screen::home, GameMode::Time);
        Win(3);
        // Lets the coin flight end and the buttons appear before one is pressed.
        Seconds(3);
    };
    MessageController* popup = app->restoreSuccess->GetComponent<MessageController>();
    ASSERT_TRUE(popup);

    winTimed();
    Ads(Reward::Earned, false);
    win()->OnNextLevelButton();
    // The check needs some frames to answer. Where no check is due, further down, the panel is
    // gone without any.
    Frames(3);
    EXPECT_TRUE(Shown("WinPanel")) << "offline: the panel stays";
    EXPECT_TRUE(Shown("RestoreSuccess"));
    EXPECT_EQ(TextOf(popup->titleText), "OOPS");
    EXPECT_EQ(TextOf(popup->messageText), "YOU NEED TO CONNECT TO THE INTERNET\nTO PLAY THIS MODE");
    EXPECT_EQ(Analytics::Count(moved), 0);
    // The message is dismissed and given time to close, so that finding it shown at the end means
    // it was opened anew.
    popup->OnClickOkButton();
    Seconds(0.5);

    Ads(Reward::Earned, true);
    win()->OnNextLevelButton();
    Frames(3);
    EXPECT_FALSE(Shown("WinPanel"));
    EXPECT_EQ(Analytics::Count(moved), 1);

    // Within a minute of that check: no check, even offline.
    WallClock::Advance(50);
    // 50 seconds leave ten to spare for the win that has to be played before the next press.
    winTimed();
    Ads(Reward::Earned, false);
    win()->OnNextLevelButton();
    EXPECT_FALSE(Shown("WinPanel")) << "moved on at once";
    EXPECT_EQ(Analytics::Count(moved), 2);

    // A minute on, offline again: the message.
    WallClock::Advance(11);
    winTimed();
    win()->OnNextLevelButton();
    Frames(3);
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_TRUE(Shown("RestoreSuccess"));
    EXPECT_EQ(Analytics::Count(moved), 2);
}

}  // namespace
