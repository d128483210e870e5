// The ways into a chapter a player cannot enter yet, and the challenge cards: locked chapter
// cards, the premium notice's countdown from a stored moment (open at zero, across a restart, or
// by an advertisement, once), the next-chapter notice starting its level once, and the
// challenge cards locked below their thresholds and playing above them.

#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "flow/NotiBuyChapter.h"
#include "flow/NotiNextChapter.h"
#include "menus/ChapterButton.h"
#include "menus/MenuController.h"
#include "menus/MessageController.h"
#include "services/AdsStandIn.h"
#include "services/Analytics.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

using namespace zr;
using namespace zr::test;

namespace {

class ChaptersAndNoticesTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        ScriptedFlowFixture::SetUp();
        MasterControl::SetStandIn({});
    }
    void TearDown() override {
        MasterControl::SetStandIn({});
        ScriptedFlowFixture::TearDown();
    }
    // Chapters 1..7 finished, chapters 8..10 premium (premium start 8), chapter 8 next.
    void AtPremiumChapter() {
        // Call this before Boot(). Chapters hold 12 levels, so 84 finished levels are chapters 1
        // to 7 complete, and the next level, 85, is the first of chapter 8.
        PlayerPrefs::SetInt(PrefKeys::ChapterPremiumStart.key, 8);
        PlayerPrefs::SetInt(PrefKeys::CurrentLevel(GameMode::Normal), 84);
        for (int c = 1; c <= 7; ++c) PlayerPrefs::SetInt(PrefKeys::Chapter(c), 0);
        // Level 85 gets a small level because several tests go on until it has started.
        WriteLevel(85, SmallLevel(3, 1, 3));
    }
    int State(int chapter) { return PrefInfo1::Instance()->GetChapterState(chapter); }
    // Counts the start events logged for a Normal level. A level started twice still ends on the
    // game screen, so only this count tells one start from two.
    static int LevelStarts(int level) {
        return Analytics::Count(Analytics::LevelEventName(level, GameMode::Normal));
    }
};

TEST_F(ChaptersAndNoticesTest, ALockedCardDoesNothingButItsPremiumBadgeOpensTheNotice) {
    AtPremiumChapter();
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "ChaptersButton"}, {"wait": 0.3}, {"tap": "Chapter8"}, {"wait": 0.3},
        {"expect": {"screen": "menuchap"}})"))
        << Output();
    EXPECT_FALSE(Shown("NotiBuyChapter")) << "the locked card itself opens nothing";
    // The badge is a tap target of its own on the card, which is why this tap works where the one
    // on the card did not.
    ASSERT_TRUE(Play(R"({"tap": "UnlockNowButton"}, {"until": "shown:NotiBuyChapter", "timeout": 1},
        {"expect": {"screen": "endchapter"}})"))
        << Output();
    EXPECT_EQ(NotiBuyChapter::instance->chap, 8);
    EXPECT_EQ(app->placePremium, "menu");
    EXPECT_TRUE(PlayerPrefs::HasKey(PrefKeys::AutoUnlockPremiumChapter(8))) << "the waiting time started";
    // The full wait is one minute, so the clock jumps of 61 s in these tests just pass it.
    EXPECT_EQ(NotiBuyChapter::instance->countDownText->text, "<color=#F05F0C>00:01:00</color>");
    // Back on the list, the player leaves the game past the minute: on return the card opens.
    ASSERT_TRUE(Play(R"({"tap": "PremiumHomeButton"}, {"wait": 0.3}, {"tap": "ChaptersButton"}, {"wait": 0.3},
        {"focus": false}, {"clock": 61}, {"focus": true}, {"wait": 0.1})"))
        << Output();
    ChapterButton* card = MenuController::instance->Card(8);
    ASSERT_TRUE(card);
    EXPECT_EQ(State(8), 0);
    EXPECT_FALSE(card->isLock);
    EXPECT_FALSE(card->lockImage->activeSelf());
    EXPECT_FALSE(card->unlockNowButton->activeSelf());
    // The same tap that did nothing at the start of the test now leads to the level grid.
    ASSERT_TRUE(Play(R"({"tap": "Chapter8"}, {"wait": 0.3}, {"expect": {"screen": "menulevel"}})"))
        << Output();
}

TEST_F(ChaptersAndNoticesTest, ThePremiumCountdownRunsFromItsStoredMomentAndOpensTheChapterAtZero) {
    AtPremiumChapter();
    // Shown before: 40 s were left 25 s ago.
    DateTime now = WallClock::Now();
    // This moment is 20 s old, still inside the minute, so start-up leaves chapter 8 closed and
    // the notice can show.
    PrefInfo::SetMoment(PrefKeys::AutoUnlockPremiumChapter(8), now.AddSeconds(-20));
    PrefInfo::SetMoment(PrefKeys::NotiTimePremiumChapterCountdown, now.AddSeconds(-25));
    PlayerPrefs::SetFloat(PrefKeys::NotiTimePremiumChapterCountdownTime, 40);
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "shown:NotiBuyChapter", "timeout": 1})"))
        << Output();
    NotiBuyChapter* notice = NotiBuyChapter::instance;
    // 40 s left minus the 25 s since then gives 15. The tolerance covers the frames run since the
    // moments were written.
    EXPECT_NEAR(notice->totalTime(), 15, 0.5);
    EXPECT_EQ(app->placePremium, "home");
    // Measured against the time taken before Boot(), so exactly -20 means the stored moment was
    // not rewritten.
    EXPECT_EQ(PrefInfo::GetMoment(PrefKeys::AutoUnlockPremiumChapter(8))->SecondsSince(now), -20)
        << "a later showing never restarts the waiting time";
    // Away for 5 s (hidden), back: 5 s less.
    ASSERT_TRUE(Play(R"({"tap": "PremiumHomeButton"}, {"wait": 0.3}, {"clock": 5})")) << Output();
    // Hides and shows the notice by direct calls after the clock jump, so the 5 s fall in the time
    // it was away.
    notice->DisplayOutGame();
    notice->Active();
    Frame();
    // 15 less 5 is 10; the wider tolerance leaves room for the scripted 0.3 s wait.
    EXPECT_NEAR(notice->totalTime(), 10, 1);
    EXPECT_EQ(State(8), 2);
    // At zero the chapter opens and its first level starts, once.
    ASSERT_TRUE(Play(R"({"until": "screen:game", "timeout": 14}, {"expect": {"level": 85}})")) << Output();
    EXPECT_EQ(State(8), 0);
    EXPECT_EQ(LevelStarts(85), 1);
}

TEST_F(ChaptersAndNoticesTest, WithTheAppClosedAcrossTheMomentTheChapterIsOpenAtTheNextStart) {
    AtPremiumChapter();
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "shown:NotiBuyChapter", "timeout": 1})"))
        << Output();
    ASSERT_TRUE(Play(R"({"tap": "PremiumHomeButton"}, {"wait": 0.3})")) << Output();
    EXPECT_EQ(State(8), 2);
    // The world goes first, then the time passes with no game running, then a new one boots. Only
    // the stored moment can carry the wait across.
    FrameLoop::ResetWorld();
    WallClock::Advance(61);
    Boot();
    EXPECT_EQ(State(8), 0) << "the start-up check opened it";
    // Chapter 9 is premium too, but its notice never showed, so no wait had started for it.
    EXPECT_EQ(State(9), 2);
}

TEST_F(ChaptersAndNoticesTest, AnAdvertisementOpensThePremiumChapterOnceAndItsFirstLevelStarts) {
    AtPremiumChapter();
    Boot();
    ASSERT_TRUE(Play(
        R"({"tap": "PlayButton"}, {"until": "shown:NotiBuyChapter", "timeout": 1}, {"tap": "WatchButton"},
        {"until": "screen:game", "timeout": 3}, {"expect": {"level": 85}})"))
        << Output();
    EXPECT_EQ(State(8), 0);
    // The event name carries the place the notice was opened from, here home because of the play
    // button, and the chapter number padded to three digits.
    EXPECT_EQ(Analytics::Count("premium_unlock_chapter_ads_home_008"), 1);
    EXPECT_EQ(LevelStarts(85), 1);
}

TEST_F(ChaptersAndNoticesTest, WithNoAdvertisementTheStandInCountsDownThenOpensTheChapter) {
    AtPremiumChapter();
    // Set before Boot(); a failed reward is what brings up the offline panel instead of an
    // advertisement.
    MasterControl::SetStandIn({.reward = AdsStandIn::Reward::Failed});
    Boot();
    ASSERT_TRUE(Play(
        R"({"tap": "PlayButton"}, {"until": "shown:NotiBuyChapter", "timeout": 1}, {"tap": "WatchButton"},
        {"until": "shown:AdsOffline", "timeout": 2}, {"expect": {"screen": "adsOffLine"}})"))
        << Output();
    // Closed neither by its button nor by the back key while it counts.
    ASSERT_TRUE(Play(R"({"tap": "OfflineOkButton"}, {"key": "Back"}, {"wait": 1})")) << Output();
    EXPECT_TRUE(Shown("AdsOffline"));
    EXPECT_EQ(State(8), 2);
    // With the second already waited, 5.5 s have passed, enough for the count to end and the same
    // button to work.
    ASSERT_TRUE(Play(R"({"wait": 4.5}, {"tap": "OfflineOkButton"}, {"until": "screen:game", "timeout": 3},
        {"expect": {"level": 85}})"))
        << Output();
    EXPECT_EQ(State(8), 0);
    EXPECT_EQ(LevelStarts(85), 1);
}

TEST_F(ChaptersAndNoticesTest, TheNextChapterNoticeStartsItsLevelOnce) {
    // Level 12 is the last of chapter 1, so winning it leads to the notice, and level 13 opens
    // chapter 2.
    PlayerPrefs::SetInt(PrefKeys::CurrentLevel(GameMode::Normal), 11);
    for (int l = 1; l <= 11; ++l) PlayerPrefs::SetInt(PrefKeys::StarLevel(l, GameMode::Normal), 2);
    WriteLevel(12, SmallLevel(3, 1, 3));
    WriteLevel(13, SmallLevel(3, 1, 3));
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 0.5},
        {"drag": ["target"]}, {"until": "rope_connected", "timeout": 3},
        {"hold": {"until": "hero_arrived", "timeout": 15}}, {"until": "screen:win", "timeout": 10}, {"wait": 3},
        {"tap": "NextLevelButton"}, {"until": "shown:NotiNextChapter", "timeout": 3})"))
        << Output();
    EXPECT_EQ(State(2), 0) << "the next chapter opens as the notice shows";
    NotiNextChapter* notice = NotiNextChapter::instance;
    // 11 x 2 + 3 = 25, out of 12 levels x 3 stars = 36.
    EXPECT_EQ(notice->starTmp->text, "25/36") << "eleven levels of two stars and the last of three";
    // The extra second lets the closing animation finish before the starts are counted.
    ASSERT_TRUE(Play(R"({"tap": "NextChapterPlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 1},
        {"expect": {"level": 13}})"))
        << Output();
    EXPECT_FALSE(Shown("NotiNextChapter"));
    EXPECT_EQ(LevelStarts(13), 1) << "the end of the closing animation does not start it again";
}

TEST_F(ChaptersAndNoticesTest, AChallengeCardIsLockedBelowItsThresholdAndPlaysFromIt) {
    struct Case {
        const char* card;
        GameMode mode;
        int threshold;
    };
    const Case cases[] = {{"ChallengeHardest", GameMode::Challenge, 60},
                          {"ChallengeTime", GameMode::Time, 40},
                          {"ChallengeLimit", GameMode::Limit, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Both sides of the limit: for a threshold of 60, 59 finished levels keep the card locked
        // and 60 open it.
        for (int finished : {c.threshold - 1, c.threshold}) {
            // Every pass needs a new world and an empty store, or the progress of the previous
            // pass would decide this one.
            FrameLoop::ResetWorld();
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetInt(PrefKeys::CurrentLevel(GameMode::Normal), finished);
            // Each mode keeps its own progress: four finished levels here make level 5 the next,
            // whatever the Normal count is.
            PlayerPrefs::SetInt(PrefKeys::CurrentLevel(c.mode), 4);
            AddLevel(5, c.mode);
            Boot();
            ASSERT_TRUE(Play(R"({"tap": "ChallengeButton"}, {"wait": 0.3})")) << Output();
            GameObject* card = GameObject::Find(c.card);
            ASSERT_TRUE(card);
            GameObject* lock = card->FindChild("Lock");
            ASSERT_TRUE(lock);
            EXPECT_EQ(lock->activeInHierarchy(), finished < c.threshold);
            // The raw string is split to insert the card's name, giving for example {"tap":
            // "ChallengeTime"}, {"wait": 0.5}.
            ASSERT_TRUE(Play(std::string(R"({"tap": ")") + c.card + R"("}, {"wait": 0.5})")) << Output();
            if (finished < c.threshold) {
                // Fatal on failure, because the next line dereferences the panel.
                ASSERT_TRUE(Shown("MessagePanel")) << "the lock is explained";
                auto* popup = GameObject::Find("MessagePanel")->GetComponent<MessageController>();
                EXPECT_EQ(popup->messageText->text, "FINISH " + std::to_string(c.threshold) +
                                                        " LEVELS IN NORMAL MODE\nTO PLAY THIS MODE");
                EXPECT_NE(std::string(ScreenName(ScreenStack::Top())), "game");
            } else {
                ASSERT_TRUE(Play(R"({"until": "screen:game", "timeout": 2})")) << Output();
                // Mode and level together show that the card started its own mode's next level,
                // not the Normal one.
                EXPECT_EQ(game->selectedLevelData->mode, c.mode);
                EXPECT_EQ(game->selectedLevelData->level, 5);
            }
        }
    }
}

}  // namespace
