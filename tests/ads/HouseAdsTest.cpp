// Our own advertisements as a player meets them in the game scene: the interstitial's close
// button comes within 5 s, a rewarded one pays only when watched to its end, and an offer that
// counts down (continue, three stars) goes on counting when the advertisement is closed early.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "AdsFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/ContinuePanel.h"
#include "flow/Get3StarController.h"
#include "menus/MessageController.h"
#include "services/Analytics.h"
#include "services/ScreenStack.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

using Answer = MasterControl::RewardAnswer;

class HouseAdsTest : public AdsFixture {};

TEST_F(HouseAdsTest, TheInterstitialCanBeClosedOnlyOnceItsCloseButtonShows) {
    BootWith("house");
    PlayerPrefs::SetInt("CurrentLevel", 20);
    pacing()->countGame = 2;
    ads()->ShowInterstitialAd();
    Frames(2);
    HouseAdScreen* screen = Showing();
    ASSERT_TRUE(screen);
    EXPECT_EQ(ScreenStack::Top(), screen::ads);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stands still behind it";
    EXPECT_LE(screen->CloseDelay(), HouseAdScreen::kMaxCloseAfter);
    EXPECT_FALSE(Tap("HouseAdCloseButton")) << "no close button yet";
    EXPECT_TRUE(ScreenStack::Back());
    EXPECT_TRUE(Showing()) << "the back key waits for the close button too";

    Seconds(screen->CloseDelay());
    ASSERT_TRUE(Tap("HouseAdCloseButton"));
    Frames(2);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(MasterAdsController::InterstitialsShown(), 1);
    EXPECT_EQ(Analytics::Count("ADS_INTERSTITIAL"), 1) << "recorded once it closed";
}

TEST_F(HouseAdsTest, ARewardedOneIsEarnedOnlyAtItsEnd) {
    BootWith("house");
    std::vector<Answer> answers;
    auto ask = [&] {
        ads()->RequestReward([&](Answer a) { answers.push_back(a); });
        Frames(2);
        ASSERT_TRUE(Showing());
    };

    // Closed after half of it.
    ask();
    const float duration = Showing()->RewardDuration();
    EXPECT_LE(duration, HouseAdScreen::kMaxRewardSeconds);
    Seconds(duration / 2);
    ASSERT_TRUE(Tap("HouseAdCloseButton"));
    Frames(2);
    EXPECT_EQ(answers, std::vector<Answer>{Answer::Closed});
    EXPECT_EQ(Analytics::Count("ADS_REWARD"), 0);

    // Watched to the end: the reward comes when the time is up, not a moment before.
    answers.clear();
    Seconds(1.5);  // the next one is ready a second after the last closed
    ask();
    Seconds(duration - 0.2f);
    EXPECT_TRUE(answers.empty());
    Seconds(0.4);
    EXPECT_EQ(answers, std::vector<Answer>{Answer::Earned});
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Analytics::Count("ADS_REWARD"), 1);
}

TEST_F(HouseAdsTest, AScreenHiddenFromOutsideEndsAsClosed) {
    BootWith("house");
    std::vector<Answer> answers;
    ads()->RequestReward([&](Answer a) { answers.push_back(a); });
    Frames(2);
    ASSERT_TRUE(Showing());
    ScreenStack::HideAll();
    Frames(2);
    EXPECT_EQ(answers, std::vector<Answer>{Answer::Closed});
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(LocalNotificationManager::Find()->isAd);
}

TEST_F(HouseAdsTest, OffersThatCountDownGoOnWhenTheAdvertisementIsClosedEarly) {
    BootWith("house");

    // The continue offer of the timed family.
    std::vector<bool> continued;
    ContinuePanel* offer = ContinuePanel::instance;
    offer->SetUp([&](bool yes) { continued.push_back(yes); });
    Seconds(1);
    ASSERT_TRUE(Tap("ContinueYesButton"));
    Frames(2);
    ASSERT_TRUE(Showing());
    const float fill = offer->progressImg->fillAmount;
    Seconds(3);
    EXPECT_FLOAT_EQ(offer->progressImg->fillAmount, fill) << "the offer waits while the advertisement runs";
    ASSERT_TRUE(Tap("HouseAdCloseButton"));
    Seconds(1);
    EXPECT_LT(offer->progressImg->fillAmount, fill) << "and counts down again once it is closed";
    EXPECT_TRUE(continued.empty());
    Seconds(4);
    EXPECT_EQ(continued, std::vector<bool>{false}) << "the offer runs out as if never interrupted";

    // The three-star offer after a two-star win.
    Start(1);
    Get3StarController* stars = Get3StarController::instance;
    game->OnFinished(game->levelMap(), 2, false);
    Seconds(0.9);
    ASSERT_TRUE(stars->isOpen());
    Seconds(1.5);  // the rewarded advertisement is ready again
    ASSERT_TRUE(Tap("Get3StarButton"));
    Frames(2);
    ASSERT_TRUE(Showing());
    EXPECT_FALSE(stars->isCountDown);
    ASSERT_TRUE(Tap("HouseAdCloseButton"));
    Frames(2);
    EXPECT_TRUE(stars->isCountDown);
    Seconds(5);
    EXPECT_FALSE(stars->isOpen()) << "its countdown ran out";
    EXPECT_FALSE(stars->success);
}

TEST_F(HouseAdsTest, WithNothingReadyTheConnectionMessageComesAfterHalfASecond) {
    BootWith("house");
    // Right after one closed, the next is a second away.
    ads()->RequestReward([](MasterControl::RewardAnswer) {});
    Frames(2);
    ASSERT_TRUE(Tap("HouseAdCloseButton"));
    Frames(2);
    std::vector<bool> answers;
    ads()->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
    Seconds(0.45);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Shown("MessagePanel"));
    Seconds(0.1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_TRUE(Shown("MessagePanel"));
    auto* popup = app->messagePanel->GetComponent<MessageController>();
    ASSERT_TRUE(popup && popup->messageText);
    EXPECT_EQ(popup->messageText->text, "Please check your connection!!!");
    Seconds(1);
    EXPECT_EQ(answers.size(), 1u);
}

// The picture recipe doubles as a player's run: the opening interstitial closed by its button, the
// banner on home and in a level, a skip paid by a rewarded promotion watched to its end.
TEST(HouseAdsScriptTest, ThePictureRecipePlaysThrough) {
    const std::string dir = Paths::MakeTempDir("zipline-house-shots");
    Ran r = RunGame("--headless --script '" + std::string(ZIPLINE_SOURCE_DIR) +
                    "/tests/ads/shots/house_ads.json' --shots '" + dir + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* shot :
         {"house-interstitial-before-close-button", "house-interstitial-after-close-button",
          "house-banner-home", "house-banner-level", "house-rewarded", "house-rewarded-chapter"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + shot + ".png")) << shot;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace zr::test
