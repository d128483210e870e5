// The advertisement facade with its stand-in: rewarded answers and internet checks come once, on a
// later frame, as the settings say; the single instance; the per-chapter online record.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "FlowkitFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/MasterAdsController.h"

namespace zr::test {
namespace {

using Reward = AdsStandIn::Reward;

// Asks the facade from its own Update, once, and notes the frames of the asks and the answers.
class Asker : public Component {
    ZR_COMPONENT(Asker)
public:
    bool armed = false;
    bool asksReward = false;
    int64_t askedAt = -1, rewardAt = -1, internetAt = -1;
    void Update() override {
        if (!armed || !MasterControl::Instance) return;
        armed = false;
        askedAt = Time::frameCount();
        // A second rewarded ask would replace this one's callback, so only one asker makes it.
        if (asksReward)
            MasterControl::Instance->ShowRewardedAd([this](bool) { rewardAt = Time::frameCount(); });
        MasterControl::Instance->CheckInternet([this](bool) { internetAt = Time::frameCount(); }, false);
    }
};

class MasterControlTest : public FlowkitFixture {
protected:
    MasterControl* Make(const std::string& name = "MasterControl") {
        return GameObject::Create(name)->AddComponent<MasterControl>();
    }
};

TEST_F(MasterControlTest, EachRewardOutcomeIsAnsweredOnceOnALaterFrame) {
    const struct {
        Reward reward;
        std::vector<bool> answers;
    } cases[] = {
        {Reward::Earned, {true}},
        {Reward::Failed, {false}},
        {Reward::Closed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdsStandIn::RewardName(c.reward));
        FrameLoop::ResetWorld();
        Analytics::Reset();
        MasterControl::SetStandIn({c.reward, true});
        MasterControl* ads = Make();
        Frame();

        std::vector<bool> answers;
        ads->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty()) << "answered inside the call";
        Frames(5);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(Analytics::Count("ADS_REWARD"), c.reward == Reward::Earned ? 1 : 0);
    }
}

TEST_F(MasterControlTest, AsksMadeDuringAFrameAreAnsweredOnALaterOne) {
    // Askers updated before and after the facade in the same frame.
    Asker* before = GameObject::Create("Before")->AddComponent<Asker>();
    Make();
    Asker* after = GameObject::Create("After")->AddComponent<Asker>();
    Frame();
    before->armed = after->armed = before->asksReward = true;
    Frames(3);
    for (Asker* a : {before, after}) {
        SCOPED_TRACE(a->name());
        ASSERT_GE(a->askedAt, 0);
        if (a->asksReward) {
            EXPECT_EQ(a->rewardAt, a->askedAt + 1);
        }
        EXPECT_EQ(a->internetAt, a->askedAt + 1);
    }
}

TEST_F(MasterControlTest, ANewRequestReplacesTheOnePendingAfterAnEarlyClose) {
    MasterControl::SetStandIn({Reward::Closed, true});
    MasterControl* ads = Make();
    int first = 0, second = 0;
    ads->ShowRewardedAd([&](bool) { ++first; });
    Frames(2);
    MasterControl::SetStandIn({Reward::Earned, true});
    ads->ShowRewardedAd([&](bool ok) { second += ok ? 1 : 100; });
    Frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // An answer's callback may ask again; that request is answered on a later frame (a request
    // takes the controller's frame to show and the adapter's next frame to end).
    std::vector<int> order;
    ads->ShowRewardedAd([&](bool) {
        order.push_back(1);
        ads->ShowRewardedAd([&](bool) { order.push_back(2); });
    });
    Frames(2);
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(MasterControlTest, InternetChecksFollowTheOnlineSwitchAndHoldTheWaitingOverlay) {
    MasterControl* ads = Make();
    GameObject* overlay = GameObject::Create("PleaseWait");
    overlay->SetActive(false);
    ads->waitingPanel = overlay;

    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        MasterControl::SetStandIn({Reward::Earned, online});
        std::vector<bool> answers;
        bool overlayAtAnswer = true;
        ads->CheckInternet(
            [&](bool ok) {
                answers.push_back(ok);
                overlayAtAnswer = overlay->activeSelf();
            },
            true);
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(overlay->activeSelf());
        EXPECT_TRUE(ads->isWaitingUI());
        Frames(3);
        EXPECT_EQ(answers, std::vector<bool>{online});
        EXPECT_FALSE(overlayAtAnswer) << "the overlay is hidden before the caller hears the answer";
        EXPECT_FALSE(overlay->activeSelf());
    }

    // A check without the overlay leaves it alone; the overlay waits for the last check that asked for it.
    ads->CheckInternet([](bool) {}, true);
    ads->CheckInternet([](bool) {}, true);
    ads->CheckInternet();
    EXPECT_TRUE(overlay->activeSelf());
    Frame();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(ads->isWaitingUI());
}

TEST_F(MasterControlTest, TheFirstInstanceWinsAndOutlivesSceneLoads) {
    MasterControl* first = Make("Ads");
    Frame();
    GameObject* second = GameObject::Create("Ads (2)");
    second->AddComponent<MasterControl>();
    Ref<GameObject> secondObject = second;
    Frame();
    EXPECT_EQ(MasterControl::Instance, first);
    EXPECT_FALSE(secondObject) << "a second MasterControl removes its object";

    // A rewarded request still out when the scene changes is answered in the next one.
    SceneManager::Register(77, "Empty", [] { GameObject::Create("Something"); });
    bool answered = false;
    first->ShowRewardedAd([&](bool ok) { answered = ok; });
    ASSERT_TRUE(SceneManager::LoadScene(77));
    Frames(2);
    ASSERT_EQ(MasterControl::Instance, first);
    EXPECT_TRUE(answered);
    SceneManager::Reset();
}

TEST_F(MasterControlTest, LogInternetRecordsFinishedPremiumChaptersWithTheAnswer) {
    MasterControl* ads = Make();
    MasterControl::SetStandIn({Reward::Earned, false});
    ads->LogInternet(9);
    ads->LogInternet(12);
    MasterControl::SetStandIn({Reward::Earned, true});
    ads->LogInternet(10);
    Frame();
    EXPECT_FALSE(PlayerPrefs::HasKey("InternetChapter9"));
    EXPECT_EQ(PlayerPrefs::GetString("InternetChapter10"), "_internet");
    EXPECT_EQ(PlayerPrefs::GetString("InternetChapter12"), "_no_internet");
    EXPECT_EQ(Analytics::Count("premium_chap_010_end_internet"), 1);
    EXPECT_EQ(Analytics::Count("premium_chap_012_end_no_internet"), 1);
    EXPECT_EQ(Analytics::Events().size(), 2u);

    // The first premium chapter comes from the store.
    PlayerPrefs::SetInt("chapter_premium_start2", 5);
    MasterControl::SetStandIn({Reward::Earned, false});
    ads->LogInternet(3);
    ads->LogInternet(4);
    Frame();
    EXPECT_FALSE(PlayerPrefs::HasKey("InternetChapter3"));
    EXPECT_EQ(PlayerPrefs::GetString("InternetChapter4"), "_no_internet");
    EXPECT_EQ(Analytics::Count("premium_chap_004_end_no_internet"), 1);
}

TEST_F(MasterControlTest, InterstitialOffersAreCountedWhetherOrNotOneShows) {
    MasterControl* ads = Make();
    LogCapture log;
    ads->ShowInterstitialAd();
    ads->ShowInterstitialAd();
    Frames(3);
    EXPECT_EQ(ads->interstitialAsks(), 2);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 0);
    EXPECT_TRUE(log.contains("ADS: no interstitial in the first run"));
}

TEST_F(MasterControlTest, CommandLineValuesParseExactly) {
    EXPECT_EQ(AdsStandIn::ParseReward("earned"), Reward::Earned);
    EXPECT_EQ(AdsStandIn::ParseReward("failed"), Reward::Failed);
    EXPECT_EQ(AdsStandIn::ParseReward("closed"), Reward::Closed);
    EXPECT_EQ(AdsStandIn::ParseOnline("yes"), std::optional<bool>(true));
    EXPECT_EQ(AdsStandIn::ParseOnline("no"), std::optional<bool>(false));
    for (const char* bad : {"", "Earned", "true", "1", "earned "}) {
        EXPECT_FALSE(AdsStandIn::ParseReward(bad)) << bad;
        EXPECT_FALSE(AdsStandIn::ParseOnline(bad)) << bad;
    }
}

}  // namespace
}  // namespace zr::test
