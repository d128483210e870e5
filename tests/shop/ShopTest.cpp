// The shop as a player meets it: skins bought with enough and with too few coins, an owned skin
// worn again for nothing, free coins for an advertisement that is watched, fails or is closed,
// and the worn skin's outfit on every person of the next level (the hero keeping his own look).

#include <set>
#include <string>

#include "core/GameplayController.h"
#include "core/Human.h"
#include "core/HumanController.h"
#include "core/SpiderMan.h"
#include "engine/anim/StickRig.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "flow/WinGamePanel.h"
#include "menus/ButtonShop.h"
#include "menus/MessageController.h"
#include "menus/ShopPanel.h"
#include "services/AdsStandIn.h"
#include "services/Analytics.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"

using namespace zr;
using namespace zr::test;

namespace {

// Plays the shop through scripted taps, then checks the outcome on the screen, in the stored
// preferences and in the analytics counts. A test stores the skins or coins it needs, calls Boot,
// opens the shop and feeds Play its steps as JSON. Price and SkinButton go through
// ShopPanel::instance, so they are of use only once the shop has been opened. Tests that loop over
// cases reset the world and the preferences for each case, because a purchase or a reward is
// stored.
class ShopTest : public ScriptedFlowFixture {
protected:
    // "Name/child/path": the first shown object of that name, then the path below it.
    static GameObject* At(const std::string& path) {
        // For "Skin2/Use" the slash is at 5: Find gets "Skin2" and FindChild gets "Use". Without a
        // slash substr(0, npos) is the whole path, and the npos check keeps slash + 1 from
        // wrapping round to 0.
        const size_t slash = path.find('/');
        GameObject* go = GameObject::Find(path.substr(0, slash));
        return go && slash != std::string::npos ? go->FindChild(path.substr(slash + 1)) : go;
    }
    static bool ShownAt(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    // A missing object, one without a Text and one that is not active all read as "(hidden)".
    static std::string TextOf(const std::string& path) {
        GameObject* go = At(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t && go->activeInHierarchy() ? t->text : "(hidden)";
    }
    // The id is the position in the panel's list and must not be negative. Without a shop, or past
    // the end of the list, the result is null.
    ButtonShop* SkinButton(int id) {
        ShopPanel* shop = ShopPanel::instance;
        return shop && id < static_cast<int>(shop->list.size()) ? shop->list[static_cast<size_t>(id)].get()
                                                                : nullptr;
    }
    std::string ShownCoins() const {
        // The search also returns texts that are switched off, so the active check picks the
        // counter the player really sees.
        for (Text* t : app->topUI->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->name() == "CoinText" && t->gameObject()->activeInHierarchy()) return t->text;
        return "(none)";
    }
    // ASSERT_TRUE returns from this helper alone: the calling test runs on with the failure
    // recorded.
    void OpenShop() { ASSERT_TRUE(Play(R"({"tap": "ShopButton"}, {"wait": 0.4})")) << Output(); }
    static int Price(int id) { return ShopPanel::instance->PriceOf(id); }
};

TEST_F(ShopTest, AFreshStoreWearsTheFirstSkinAndPricesTheOthers) {
    Boot();
    OpenShop();
    EXPECT_EQ(ScreenStack::Top(), screen::shop);
    ShopPanel* shop = ShopPanel::instance;
    // Fatal, because the lines below dereference SkinButton(0) to SkinButton(5), which is null
    // past the end of the list.
    ASSERT_EQ(shop->list.size(), 6u);
    EXPECT_TRUE(SkinButton(0)->isWorn());
    EXPECT_EQ(TextOf("Skin0/Using"), "IN USE");
    EXPECT_EQ(TextOf("Skin0/Use"), "(hidden)");
    for (int id = 1; id < 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(SkinButton(id)->isWorn());
        // The Use label has two roles: it shows the price of a skin not yet owned and "USE" for
        // one that is owned but not worn.
        EXPECT_EQ(TextOf("Skin" + std::to_string(id) + "/Use"), std::to_string(Price(id)));
        EXPECT_TRUE(ShownAt("Skin" + std::to_string(id) + "/CoinIcon"));
        EXPECT_GT(Price(id), 0);
    }
    // A second opening makes no second set of buttons.
    ASSERT_TRUE(Play(R"({"tap": "HomeButton"}, {"wait": 0.3}, {"tap": "ShopButton"}, {"wait": 0.3})"))
        << Output();
    EXPECT_EQ(shop->parentOfButton->childCount(), 6);
}

TEST_F(ShopTest, BuyingSpendsTheCoinsOnceOrSaysTheyAreTooFew) {
    struct Case {
        const char* what;
        int extra;  // coins over the price
        bool bought;
    };
    // Both sides of the price limit: the exact price leaves 0 coins, while one coin less leaves
    // price - 1 untouched and brings up the message.
    for (Case c : {Case{"exactly the price", 0, true}, Case{"one coin short", -1, false}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves skin 2 owned and worn in the preferences and a purchase in the
        // analytics, so all three stores are emptied before the next Boot.
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        Analytics::Reset();
        Boot();
        OpenShop();
        const int price = Price(2);
        // The balance can only be set now, since the price comes from the open shop. RefreshCoins
        // then tells the running app about the new balance.
        PrefInfo::SetCoin(price + c.extra);
        app->RefreshCoins();
        ASSERT_TRUE(Play(R"({"tap": "Skin2"}, {"wait": 1.0})")) << Output();
        EXPECT_EQ(PrefInfo::GetCoin(), c.bought ? 0 : price - 1);
        EXPECT_EQ(PrefInfo1::Instance()->GetSkin(2), c.bought ? 1 : 0);
        EXPECT_EQ(PrefInfo::GetHumanSkinID(), c.bought ? 2 : 0);
        EXPECT_EQ(SkinButton(2)->isWorn(), c.bought);
        EXPECT_EQ(SkinButton(0)->isWorn(), !c.bought);
        EXPECT_EQ(Analytics::Count("shop_ball_2"), c.bought ? 1 : 0);
        EXPECT_EQ(Shown("MessagePanel"), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(TextOf("MessagePanel/Card/Message"), "Not enough coins");
        }
        // The top bar's shown counter has rolled to the stored balance.
        EXPECT_EQ(ShownCoins(), std::to_string(PrefInfo::GetCoin()));
        if (c.bought) {
            EXPECT_EQ(TextOf("Skin2/Using"), "IN USE");
            // Skin 0 was never bought, yet it offers "USE" and not a price: the first skin counts
            // as owned.
            EXPECT_EQ(TextOf("Skin0/Use"), "USE");
        }
    }
}

TEST_F(ShopTest, AnOwnedSkinIsWornAgainForNothing) {
    // Stored before Boot, so the shop finds skin 3 already owned when it opens.
    PrefInfo1::Instance()->SaveSkin(3);
    PrefInfo::SetCoin(50);
    Boot();
    OpenShop();
    EXPECT_EQ(TextOf("Skin3/Use"), "USE");
    EXPECT_FALSE(ShownAt("Skin3/CoinIcon"));
    ASSERT_TRUE(Play(R"({"tap": "Skin3"}, {"wait": 0.2})")) << Output();
    EXPECT_EQ(PrefInfo::GetHumanSkinID(), 3);
    EXPECT_EQ(PrefInfo::GetCoin(), 50);
    EXPECT_EQ(Analytics::Count("shop_ball_3"), 0);
    EXPECT_TRUE(SkinButton(3)->isWorn());
    EXPECT_FALSE(SkinButton(3)->button->interactable);
    // Back to the first skin; the worn one cannot be pressed again.
    ASSERT_TRUE(Play(R"({"tap": "Skin0"}, {"wait": 0.2})")) << Output();
    EXPECT_EQ(PrefInfo::GetHumanSkinID(), 0);
    // Choosing another skin must also update the button of the one taken off, or it could not be
    // chosen again.
    EXPECT_TRUE(SkinButton(3)->button->interactable);
}

TEST_F(ShopTest, FreeCoinsComeOnlyForAWatchedAdvertisement) {
    using Reward = AdsStandIn::Reward;
    struct Case {
        Reward reward;
        int coins;
        bool message;
    };
    // Starting from 10 coins, a watched advertisement adds 100 and gives 110. The other two leave
    // 10, and only the failed one shows a message.
    for (Case c : {Case{Reward::Earned, 110, false}, Case{Reward::Failed, 10, true},
                   Case{Reward::Closed, 10, false}}) {
        SCOPED_TRACE(AdsStandIn::RewardName(c.reward));
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        MasterControl::SetStandIn({.reward = c.reward});
        PrefInfo::SetCoin(10);
        Boot();
        OpenShop();
        ASSERT_TRUE(Play(R"({"tap": "FreeCoinButton"}, {"wait": 1.0})")) << Output();
        EXPECT_EQ(PrefInfo::GetCoin(), c.coins);
        EXPECT_EQ(Shown("MessagePanel"), c.message);
        EXPECT_EQ(Analytics::Count("Ads_Rewarded_FreeCoin_Shop"), c.reward == Reward::Earned ? 1 : 0);
        // Clears the count of 1 left by the earned reward, as the cases after it expect 0.
        Analytics::Reset();
    }
}

TEST_F(ShopTest, TheBackKeyLeavesTheShopForHomeAndTheOtherPageIsNotThereYet) {
    Boot();
    OpenShop();
    ASSERT_TRUE(Play(R"({"tap": "ShopMoreTab"}, {"wait": 0.3})")) << Output();
    EXPECT_TRUE(Shown("MessagePanel"));
    EXPECT_TRUE(ShownAt("ShopPanel/Card/CoinPage"));
    // The message is dismissed first, so that the Back key then acts on the shop.
    ASSERT_TRUE(Play(R"({"tap": "MessageOkButton"}, {"wait": 0.5}, {"key": "Back"}, {"wait": 0.5})"))
        << Output();
    EXPECT_FALSE(Shown("ShopPanel"));
    EXPECT_EQ(ScreenStack::Top(), screen::home);
    EXPECT_TRUE(Shown("PlayButton"));
}

TEST_F(ShopTest, EveryPersonOfTheNextLevelWearsTheBoughtOutfitInTheirOwnColours) {
    PrefInfo::SetCoin(1000);
    AddLevel(1);
    Boot();
    OpenShop();
    ASSERT_TRUE(Play(R"({"tap": "Skin1"}, {"wait": 0.3}, {"tap": "HomeButton"}, {"wait": 0.3},
        {"tap": "PlayButton"}, {"until": "screen:game", "timeout": 3}, {"wait": 0.5})"))
        << Output();
    HumanController* people = HumanController::instance;
    ASSERT_TRUE(people);
    ASSERT_GT(people->totalMan, 1);
    std::set<std::string> colours;
    for (int i = 0; i < people->totalMan; ++i) {
        StickRig* rig = people->humen[static_cast<size_t>(i)]->GetComponent<StickRig>();
        ASSERT_TRUE(rig);
        EXPECT_EQ(rig->outfit(), "outfit1") << "person " << i;
        colours.insert(rig->skin());
    }
    // The set keeps each colour once. Four people must show 4 colours and ten people 7, so colours
    // may repeat only after the seventh person.
    EXPECT_EQ(colours.size(), static_cast<size_t>(std::min(people->totalMan, 7)));
    GameplayController* stage = GameplayController::instance;
    ASSERT_TRUE(stage && stage->spider);
    StickRig* hero = stage->spider->GetComponentInChildren<StickRig>(true);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->outfit(), "");
}

TEST_F(ShopTest, TheWinPanelsFreeTrialWearsTheSameOutfitAndShowsItsPicture) {
    // Two levels are needed: the first is finished here, and NextLevelButton leads on to the
    // second.
    AddLevel(1);
    AddLevel(2);
    Boot();
    Start(1);
    game->OnFinished(game->levelMap(), 3, false);
    Seconds(1);
    WinGamePanel* win = WinGamePanel::instance;
    ASSERT_TRUE(win);
    win->setCurrentFreeSkinID(4);
    win->GetFreeTrial();  // the stand-in's advertisement is watched
    Seconds(0.5);
    EXPECT_EQ(PrefInfo::GetHumanSkinID(), 4);
    // The worn skin and the owned skins are stored apart, so a trial can set the first to 4 while
    // the second still says 0.
    EXPECT_EQ(PrefInfo1::Instance()->GetSkin(4), 0) << "a trial, not a purchase";
    MessageController* popup = app->restoreSuccess->GetComponent<MessageController>();
    ASSERT_TRUE(popup->skinPreview->gameObject()->activeInHierarchy());
    // The picture's name has an underscore, "ui/outfit_4", while the rig's outfit checked at the
    // end is "outfit4".
    EXPECT_EQ(popup->skinPreview->sprite->name(), "ui/outfit_4");
    ASSERT_TRUE(Play(R"({"tap": "MessageOkButton"}, {"until": "shown:NextLevelButton", "timeout": 4},
        {"tap": "NextLevelButton"}, {"wait": 1.0})"))
        << Output();
    ASSERT_TRUE(game->isInGame);
    EXPECT_EQ(HumanController::instance->humen[0]->GetComponent<StickRig>()->outfit(), "outfit4");
}

}  // namespace
