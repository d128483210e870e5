// The interstitial pacing on a virtual clock: each rule at its boundary, the reward's delay, the
// first run, and what an interstitial that closed leaves behind.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "services/Analytics.h"
#include "services/PrefInfo.h"

namespace zr::test {
namespace {

// Puts the pacing into a chosen state (level, set-ups played, seconds since the reference moment,
// reward flag) and checks whether an interstitial is allowed or really shown. From the first
// listed level on, either enough set-ups or enough time is sufficient. The table asks
// isAllowShowInter directly; the other tests mostly go through ShowInterstitialAd, run a few
// frames and read the shown and held-back totals. Time passes by moving the stored reference or
// advancing WallClock, so no test waits for it.
class PacingTest : public AdsFixture {
protected:
    // Sets the reference moment `seconds` before now (moments are stored to the second).
    static void ReferenceAgo(double seconds) {
        PrefInfo::SetMoment(PrefKeys::TimeToShowAds, WallClock::Now().AddSeconds(-seconds));
    }
};

TEST_F(PacingTest, EachRuleHoldsAtItsBoundary) {
    struct Case {
        const char* name;
        // The three lists run in parallel by tier: with levels 3,15,35,60 level 14 is still tier 0
        // and level 15 is tier 1, which takes the second entry of plays and times.
        const char* levels;  // null: the defaults "3,15,35,60,100", "2,2,2,2,2", "40,40,40,40,40"
        const char* plays;
        const char* times;
        int level, played;
        // Seconds since the reference moment. Whole numbers only, so that storing to the second
        // cannot shift a boundary such as 39 against 40.
        double since;
        bool afterReward;
        bool allowed;
    };
    const Case cases[] = {
        {"below the first level", nullptr, nullptr, nullptr, 2, 99, 1e6, false, false},
        {"first level, enough set-ups", nullptr, nullptr, nullptr, 3, 2, 0, false, true},
        {"first level, one set-up short", nullptr, nullptr, nullptr, 3, 1, 39, false, false},
        {"first level, the time is up", nullptr, nullptr, nullptr, 3, 1, 40, false, true},
        {"tier 1, one set-up short", nullptr, nullptr, nullptr, 20, 1, 39, false, false},
        {"tier 1, two set-ups", nullptr, nullptr, nullptr, 20, 2, 0, false, true},
        {"after a reward, 40 s is not enough", nullptr, nullptr, nullptr, 20, 1, 54, true, false},
        {"after a reward, 40 + 15 s", nullptr, nullptr, nullptr, 20, 1, 55, true, true},
        {"own lists: last level of tier 0", "3,15,35,60", "2,3,4,5", "10,20,30,40", 14, 2, 0, false, true},
        {"own lists: first level of tier 1", "3,15,35,60", "2,3,4,5", "10,20,30,40", 15, 2, 19, false, false},
        {"own lists: tier 1 by set-ups", "3,15,35,60", "2,3,4,5", "10,20,30,40", 15, 3, 0, false, true},
        {"own lists: tier 2 by time", "3,15,35,60", "2,3,4,5", "10,20,30,40", 35, 0, 30, false, true},
        {"own lists: tier 3, a set-up short", "3,15,35,60", "2,3,4,5", "10,20,30,40", 60, 4, 39, false,
         false},
        {"a cut-short list stands on its last entry", "3,15", "2", "10", 90, 1, 10, false, true},
    };
    BootWith("standin");
    MasterAdsController* c = pacing();
    ASSERT_TRUE(c);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (auto [key, value] :
             {std::pair{"AdSetting_level", k.levels}, std::pair{"AdSetting_play", k.plays},
              std::pair{"AdSetting_time_normal", k.times}}) {
            // A null list deletes its key, so the defaults apply instead of the previous case's
            // list.
            if (value)
                PlayerPrefs::SetString(key, value);
            else
                PlayerPrefs::DeleteKey(key);
        }
        // One controller serves all the cases, so it has to read the lists again after they
        // change.
        c->LoadAdsSettings();
        PlayerPrefs::SetInt("CurrentLevel", k.level);
        c->countGame = k.played;
        c->isReward = k.afterReward;
        ReferenceAgo(k.since);
        EXPECT_EQ(c->isAllowShowInter(), k.allowed);
    }
}

TEST_F(PacingTest, AnEarnedRewardPushesTheNextInterstitialBack) {
    BootWith("standin");
    PlayerPrefs::SetInt("CurrentLevel", 20);
    MasterAdsController* c = pacing();
    // One set-up short of the two that level 20 needs, so the 0 checked below can only come from
    // the reward.
    c->countGame = 1;
    bool earned = false;
    ads()->ShowRewardedAd([&](bool ok) { earned = ok; });
    Frames(4);
    ASSERT_TRUE(earned);
    EXPECT_EQ(c->countGame, 0) << "a reward resets the level count";
    // The reference moment is 15 s after the reward and the wait grows to 40 + 15 s.
    WallClock::Advance(15 + 54);
    EXPECT_FALSE(c->isAllowShowInter());
    WallClock::Advance(1);
    EXPECT_TRUE(c->isAllowShowInter());
}

TEST_F(PacingTest, AShownInterstitialMovesTheReferenceAndResetsTheCount) {
    BootWith("standin");
    PlayerPrefs::SetInt("CurrentLevel", 20);
    MasterAdsController* c = pacing();
    c->countGame = 2;
    // Moves now away from any earlier reference, so the equality below holds only if the show
    // stored a new one.
    WallClock::Advance(100);
    ads()->ShowInterstitialAd();
    Frames(4);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 1);
    EXPECT_EQ(Analytics::Count("ADS_INTERSTITIAL"), 1);
    EXPECT_EQ(c->countGame, 0);
    EXPECT_EQ(PrefInfo::GetMoment(PrefKeys::TimeToShowAds), WallClock::Now());
    // Straight after it, neither rule allows another.
    ads()->ShowInterstitialAd();
    Frames(4);
    // The total still stands at 1: the count is 0 of 2 and 0 of the 40 s have passed.
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 1);
}

TEST_F(PacingTest, TheFirstRunShowsNoInterstitialAndTheNextOneDoes) {
    // Also wipes the mark the fixture set to say that a run has already been seen, so the level
    // has to be stored after this.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("CurrentLevel", 20);
    BootWith("standin");
    EXPECT_TRUE(pacing()->isFirstRun());
    // Five set-ups are more than the two needed, so only the first run can be what stops it.
    pacing()->countGame = 5;
    ads()->ShowInterstitialAd();
    Frames(4);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 0);

    // The next start of the game on the same store.
    FrameLoop::ResetWorld();
    MasterControl::Reset();
    BootWith("standin");
    EXPECT_FALSE(pacing()->isFirstRun());
    pacing()->countGame = 5;
    ads()->ShowInterstitialAd();
    Frames(4);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 1);
}

TEST_F(PacingTest, NoInterstitialOpensOverALevelInPlay) {
    BootWith("standin");
    PlayerPrefs::SetInt("CurrentLevel", 20);
    // Enough for the set-up rule, so the level in play is what stops the offer, and it is counted
    // as held back.
    pacing()->countGame = 5;
    Start(21);
    ads()->ShowInterstitialAd();
    Frames(4);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 0);
    EXPECT_EQ(MasterAdsController::InterstitialsHeldBack(), 1);

    // Offered just before a level starts (a replay), it is held back at the show.
    game->OnFinished(game->levelMap(), 0, false);
    Seconds(1.5);
    // That show reset the count, so it is raised again to let the retry's offer pass the pacing.
    pacing()->countGame = 5;
    app->Retry();
    Frames(4);
    EXPECT_TRUE(game->isInGame);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 1) << "only the lost level's own offer showed";
    // One from the direct offer in level 21 and one from the retry, whose level was already in
    // play when the show came.
    EXPECT_EQ(MasterAdsController::InterstitialsHeldBack(), 2);
}

}  // namespace
}  // namespace zr::test
