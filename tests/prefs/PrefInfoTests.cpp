/*
 * Checks the game's progress and settings accessors on top of the preferences store. Tests act
 * through PrefInfo and PrefInfo1 and often read the literal keys back through PlayerPrefs, which
 * pins key names and defaults as well as behaviour. A chapter state is 0 when open, 1 when closed
 * and 2 when closed as premium. InitChapterState works these out from the current level, the first
 * premium chapter and chapterTotal, which therefore has to be set beforehand. Tables of cases
 * clear the store between rows but go on using the same instance.
 */
#include <functional>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "prefs/PrefsFixture.h"
#include "services/IChapterStateListener.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

namespace zr::test {
namespace {

// Records the chapters it is told about. It needs both bases: AddComponent can only attach a
// component, and registration turns away components without the listener interface.
class ChapterListSpy : public Component, public IChapterStateListener {
    ZR_COMPONENT(ChapterListSpy)

public:
    std::vector<int> opened;
    void OnChapterOpened(int chapter) override { opened.push_back(chapter); }
};

class PrefInfoTest : public PrefsFixture {
protected:
    PrefInfo1& prefs() { return *PrefInfo1::Instance(); }
};

}  // namespace

TEST_F(PrefInfoTest, AFreshStoreStartsAtLevelOneWithOnlyChapterOneOpen) {
    PrefInfo1& p = prefs();
    p.chapterTotal = 20;
    // The default taken from the key table works out as chapter 11: chapters 2 to 10 are closed
    // ordinary ones and 11 to 20 are premium.
    p.InitChapterState(PrefKeys::ChapterPremiumStart.Get());

    EXPECT_EQ(p.GetCurrentLevel(GameMode::Normal), 0);
    EXPECT_EQ(p.GetChapterState(1), 0);
    for (int c = 2; c <= 10; ++c) {
        EXPECT_EQ(p.GetChapterState(c), 1) << "chapter " << c;
        // The default of -1 separates a flag stored as 0 from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ChapterPremium(c), -1), 0) << "chapter " << c;
    }
    for (int c = 11; c <= 20; ++c) {
        EXPECT_EQ(p.GetChapterState(c), 2) << "chapter " << c;
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ChapterPremium(c), -1), 1) << "chapter " << c;
    }
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
    EXPECT_EQ(p.GetSound(), 1);
    EXPECT_EQ(p.GetSfx(), 1);
    EXPECT_EQ(PrefKeys::Vibration.Get(), 1);
    EXPECT_EQ(p.GetSkin(0), 1);
    EXPECT_EQ(p.GetSkin(1), 0);
}

TEST_F(PrefInfoTest, StarsAreOnlyRaised) {
    struct Case {
        int stored;  // -1: no key yet
        int star;
        int expected;
    };
    // The result is the larger of the old and new stars. The first row shows that even 0 stars
    // creates the key, since a missing one would read as -1.
    const Case cases[] = {{-1, 0, 0}, {-1, 2, 2}, {2, 1, 2}, {2, 2, 2}, {2, 3, 3}, {3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", new " + std::to_string(c.star));
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) PlayerPrefs::SetInt("StarLevel5", c.stored);
        prefs().SetStarOfLevel(5, c.star, GameMode::Normal);
        EXPECT_EQ(PlayerPrefs::GetInt("StarLevel5", -1), c.expected);
        EXPECT_EQ(prefs().GetStar(5, GameMode::Normal), c.expected);
    }
    // Each family keeps its own stars.
    prefs().SetStarOfLevel(5, 1, GameMode::Limit);
    EXPECT_EQ(PlayerPrefs::GetInt("StarLevel5Limit", -1), 1);
    // The 3 is left over from the last row of the table, as the store is not cleared after the
    // loop. Giving 1 star in the other mode must not change it.
    EXPECT_EQ(prefs().GetStar(5, GameMode::Normal), 3);
    EXPECT_EQ(prefs().GetStar(6, GameMode::Normal), 0);
}

TEST_F(PrefInfoTest, TheCurrentLevelIsNeverLowered) {
    PrefInfo1& p = prefs();
    p.SetCurrentLevel(5, GameMode::Normal);
    p.SetCurrentLevel(5, GameMode::Normal);
    p.SetCurrentLevel(3, GameMode::Normal);
    EXPECT_EQ(p.GetCurrentLevel(GameMode::Normal), 5);
    p.SetCurrentLevel(6, GameMode::Normal);
    EXPECT_EQ(p.GetCurrentLevel(GameMode::Normal), 6);
    // The Time mode has its own key, so it still reads 0 while Normal is at 6.
    EXPECT_EQ(p.GetCurrentLevel(GameMode::Time), 0);
    p.SetCurrentLevel(2, GameMode::Time);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelTime", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 6);
}

TEST_F(PrefInfoTest, WinningASkippedLevelLowersTheSkipCountOnce) {
    PrefInfo1& p = prefs();
    // What the skip button does.
    p.SetTotalSkipLevel(1);
    // State 1 marks a level as skipped and 2 as won. The call before this one adds its argument to
    // the stored skip count and does not replace it.
    p.SaveStateLevel(7, 1);
    p.SetCurrentLevel(7, GameMode::Normal);
    EXPECT_EQ(p.GetStateLevel(7), 1);
    EXPECT_EQ(PrefKeys::TotalSkip.Get(), 1);

    // Going from skipped to won takes the count from 1 to 0. The two calls that follow find the
    // level already won, so neither the state nor the count moves.
    p.SaveStateLevel(7, 2);
    EXPECT_EQ(p.GetStateLevel(7), 2);
    EXPECT_EQ(PrefKeys::TotalSkip.Get(), 0);
    // A won level never changes again.
    p.SaveStateLevel(7, 1);
    p.SaveStateLevel(7, 2);
    EXPECT_EQ(p.GetStateLevel(7), 2);
    EXPECT_EQ(PrefKeys::TotalSkip.Get(), 0);
    // A first-time win does not touch the skip count.
    p.SaveStateLevel(8, 2);
    // Level 8 was never skipped, so its win leaves the count at 0; lowering it on every win would
    // give -1 here.
    EXPECT_EQ(PrefKeys::TotalSkip.Get(), 0);
    // Level states carry no family suffix.
    EXPECT_TRUE(PlayerPrefs::HasKey("LevelState7"));
}

TEST_F(PrefInfoTest, FinishingAChapterOpensTheNextAtTheNextStartUnlessItIsPremium) {
    struct Case {
        int currentLevel;
        int chapter;   // chapter to look at after the start
        int expected;  // its state
    };
    // A chapter has 12 levels, and only a current level that is an exact multiple opens the next
    // one: 12 opens chapter 2, 108 = 9 * 12 opens chapter 10, while 11 and 13 open nothing. 120 =
    // 10 * 12 points to chapter 11, which stays at 2 because the start below passes 11 as the
    // first premium chapter.
    const Case cases[] = {
        {0, 1, 0},     // nothing won yet: only chapter 1
        {11, 2, 1},    // chapter 1 not finished
        {12, 2, 0},    // chapter 1 finished
        {13, 2, 1},    // mid chapter 2 (chapter 2 opens when the game opens it, not at start)
        {24, 3, 0},    // chapter 2 finished
        {108, 10, 0},  // chapter 9 finished: chapter 10 is the last normal one
        {120, 11, 2},  // chapter 10 finished: chapter 11 is premium and waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("current level " + std::to_string(c.currentLevel));
        PlayerPrefs::DeleteAll();
        prefs().chapterTotal = 20;
        PlayerPrefs::SetInt("CurrentLevel", c.currentLevel);
        prefs().InitChapterState(11);
        EXPECT_EQ(prefs().GetChapterState(c.chapter), c.expected);
    }
}

TEST_F(PrefInfoTest, AnOpenChapterStaysOpenThroughLaterStarts) {
    PrefInfo1& p = prefs();
    p.chapterTotal = 20;
    p.InitChapterState(11);
    // Opens the chapters directly, one ordinary and one premium, whatever the current level is.
    p.SetChapterState(5);
    p.SetChapterState(12);
    // The remote value moves the first premium chapter; open chapters keep their state.
    p.InitChapterState(4);
    EXPECT_EQ(p.GetChapterState(5), 0);
    EXPECT_EQ(p.GetChapterState(12), 0);
    // Chapters 4 and 6 were closed ordinary ones under the old limit of 11 and turn premium when
    // it drops to 4.
    EXPECT_EQ(p.GetChapterState(4), 2);
    EXPECT_EQ(p.GetChapterState(6), 2);
    // The premium flag and the state are stored separately: chapter 5 is now flagged as premium
    // although it stays open.
    EXPECT_EQ(PlayerPrefs::GetInt("ChapterPremium5", -1), 1);
    // The first premium chapter is capped at 20.
    PlayerPrefs::DeleteAll();
    p.chapterTotal = 25;
    p.InitChapterState(30);
    // The 30 is treated as 20, so chapter 19 is still ordinary and 20 to 25 are premium. Keys stop
    // at chapterTotal, so there is none for chapter 26.
    EXPECT_EQ(p.GetChapterState(19), 1);
    EXPECT_EQ(p.GetChapterState(20), 2);
    EXPECT_EQ(p.GetChapterState(25), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("Chapter26"));
}

TEST_F(PrefInfoTest, OpeningAChapterTellsTheChapterList) {
    PrefInfo1& p = prefs();
    p.chapterTotal = 12;
    GameObject* list = GameObject::Create("ChapterList");
    auto* spy = list->AddComponent<ChapterListSpy>();
    p.SetChapterListener(spy);

    p.SetChapterState(3);
    p.SetChapterState(13);  // beyond the chapter total: ignored
    EXPECT_EQ(p.GetChapterState(3), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Chapter13"));
    // Exactly one call arrived. Chapter 13 is above the total of 12, so it was neither stored nor
    // announced.
    EXPECT_EQ(spy->opened, std::vector<int>{3});

    // A list that is gone is not called.
    GameObject::DestroyImmediate(list);
    // The registration reads as null once the object is destroyed, so opening chapter 4 stores the
    // state without calling the old listener. The spy pointer must not be used from here on.
    EXPECT_EQ(p.chapterListener(), nullptr);
    p.SetChapterState(4);
    EXPECT_EQ(p.GetChapterState(4), 0);

    // Only a chapter-state listener can register.
    LogCapture log;
    GameObject* other = GameObject::Create("Other");
    // PrefInfo is a component but no listener. The call compiles, so the refusal has to happen at
    // run time and leave the listener null.
    p.SetChapterListener(other->AddComponent<PrefInfo>());
    EXPECT_EQ(p.chapterListener(), nullptr);
    EXPECT_TRUE(log.contains("PREFS: PrefInfo cannot listen to chapter states"));
}

// Callers that use the store directly with literal keys must meet the accessors' keys and defaults.
TEST_F(PrefInfoTest, AccessorsUseTheTableKeysAndDefaults) {
    // The function objects let static and member accessors share one table. fallback is what get
    // must return while the key is missing.
    struct Case {
        const char* key;
        int fallback;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    PrefInfo1& p = prefs();
    // IncreaseLevelFinished takes no value, but it fits the table because its fallback is 0 and
    // the value expected after the set is 1. The premium chapter row writes straight to the store
    // and so checks only the getter: 6 at first, then 7.
    const Case cases[] = {
        {"HumanSkin", 0, PrefInfo::GetHumanSkinID, PrefInfo::SetHumanSkinID},
        {"Coin", 0, PrefInfo::GetCoin, PrefInfo::SetCoin},
        {"TeleBooster", 0, PrefInfo::GetTeleBooster, PrefInfo::SetTeleBooster},
        {"EraseBooster", 0, PrefInfo::GetEraseBooster, PrefInfo::SetEraseBooster},
        {"Language_Key", 0, PrefInfo::GetLanguage, PrefInfo::SetLanguage},
        {"Total_PlayTime", 0, PrefInfo::GetTotalPlayTime, PrefInfo::SetTotalPlayTime},
        {"Sound", 1, [&] { return p.GetSound(); }, [&](int v) { p.SaveSound(v); }},
        {"Sfx", 1, [&] { return p.GetSfx(); }, [&](int v) { p.SaveSfx(v); }},
        {"LevelFinishedChallenge", 0, [&] { return p.GetLevelFinished(GameMode::Challenge); },
         [&](int) { p.IncreaseLevelFinished(GameMode::Challenge); }},
        {"CurrentPremiumChapter", 6, [&] { return p.GetCurrentPremiumChapter(); },
         [](int v) { PlayerPrefs::SetInt("CurrentPremiumChapter", v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.get(), c.fallback);
        c.set(c.fallback + 1);
        // -100 is not the expected value in any row, so an accessor that writes to another key is
        // caught here.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -100), c.fallback + 1);
        EXPECT_EQ(c.get(), c.fallback + 1);
    }
    p.SaveSkin(4);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin4", 0), 1);
}

TEST_F(PrefInfoTest, MomentsRoundTripToTheSecondWithTheirOffset) {
    DateTime moment = DateTime::FromLocal(2031, 3, 9, 23, 59, 58, 5 * 60 + 30).AddSeconds(0.75);
    PrefInfo::SetMoment("AutoUnlockPremiumChapter11", moment);
    Reopen();
    auto back = PrefInfo::GetMoment("AutoUnlockPremiumChapter11");
    ASSERT_TRUE(back.has_value());
    // The 0.75 s is cut off, not rounded: 58.75 s is stored as 58, so exactly 750 ms are missing
    // after the reopen.
    EXPECT_EQ(back->unixMillis, moment.unixMillis - 750);
    EXPECT_EQ(back->utcOffsetMinutes, 5 * 60 + 30);
    EXPECT_EQ(PlayerPrefs::GetString("AutoUnlockPremiumChapter11", ""), "2031-03-09T23:59:58+05:30");

    const DateTime fallback = DateTime::FromLocal(1990, 1, 1, 0, 0, 0, 0);
    // The form without a default returns an empty optional for a missing key, while the one below
    // returns the fallback.
    EXPECT_FALSE(PrefInfo::GetMoment("TimeToShowAds").has_value());
    EXPECT_EQ(PrefInfo::GetMoment("TimeToShowAds", fallback), fallback);

    PlayerPrefs::SetString("TimeToShowAds", "yesterday");
    LogCapture log;
    // Text that cannot be read as a moment counts as missing, but it is also logged, so a damaged
    // value can be told from one never set.
    EXPECT_EQ(PrefInfo::GetMoment("TimeToShowAds", fallback), fallback);
    EXPECT_TRUE(log.contains("PREFS: \"TimeToShowAds\" holds \"yesterday\", which is not a moment"));
}

TEST_F(PrefInfoTest, TheFirstInstanceIsTheGlobalOneAndOwnsSkinZero) {
    // Clears the store so that the Skin0 value read below can only come from adding the component.
    PlayerPrefs::DeleteAll();
    GameObject* go = GameObject::Create("Prefs");
    auto* first = go->AddComponent<PrefInfo1>();
    EXPECT_EQ(PlayerPrefs::GetInt("Skin0", 0), 1);
    auto* second = GameObject::Create("More")->AddComponent<PrefInfo1>();
    // Adding a second component later must not displace the first one as the global instance.
    EXPECT_EQ(PrefInfo1::Instance(), first);
    EXPECT_NE(PrefInfo1::Instance(), second);
    EXPECT_EQ(PrefInfo::Instance(), PrefInfo::Instance());
}

}  // namespace zr::test

namespace zr::test {

// Stored values at the integer limits (a tampered or damaged store) saturate instead of wrapping,
// and a first premium chapter far below 1 does not send the start-up through billions of keys.
TEST_F(PrefInfoTest, StoredValuesAtTheLimitsSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    PrefInfo1& p = prefs();
    PlayerPrefs::SetInt(PrefKeys::LevelFinished(GameMode::Normal), kMax);
    // Adding 1 to the largest int would be signed overflow, which is undefined in C++, so the
    // count has to stay at the maximum.
    p.IncreaseLevelFinished(GameMode::Normal);
    EXPECT_EQ(p.GetLevelFinished(GameMode::Normal), kMax);
    PlayerPrefs::SetInt("TotalSkip", kMin);
    // The argument is a change, not a new value: taking 1 from the smallest int must leave it as
    // it is.
    p.SetTotalSkipLevel(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalSkip"), kMin);

    p.chapterTotal = 20;
    p.InitChapterState(kMin);
    EXPECT_EQ(p.GetChapterState(1), 0);
    // With such a low first premium chapter, chapter 2 is flagged as premium while chapter 1 stays
    // open. No key for chapter 0 may appear, so the loop has to start no lower than 1.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ChapterPremium(2), -1), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::ChapterPremium(0)));
    // Twenty chapters with a state and a premium flag each make 40 keys, so 60 leaves room for the
    // other keys and still catches a loop that runs too far.
    EXPECT_LT(PlayerPrefs::Entries().size(), 60u);
}

}  // namespace zr::test
