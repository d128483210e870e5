// The two boosters, the skip and the speed buttons: when each button shows and can be pressed,
// what a press spends (a stored count or a watched advertisement), the events it records, the
// booster tutorial's hand-over and the draw order it asks for.

#include "HudFixture.h"
#include "core/GameplayController.h"
#include "core/Human.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/ChapterProgression.h"
#include "objects/RemovableObject.h"
#include "services/DevSwitch.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/ScreenStack.h"

using namespace zr;
using namespace zr::test;
using Reward = AdsStandIn::Reward;

namespace {

// Each test boots the game, sets stock or flags, then calls Play, which writes the level, starts
// it and fills ui. The answer an advertisement will give is chosen with Rewards before the press
// that asks for it, and AnswerAds then runs the frames in which it arrives.
class BoosterTest : public HudFixture {
protected:
    // Gives the advertisement stand-in the frames it takes to answer.
    void AnswerAds() { Frames(3); }
};

// Level and readiness must both allow the button: level 6 hides it although ready, and level 9
// hides it because the flag is off.
TEST_F(BoosterTest, TheTeleportButtonShowsFromLevelSevenUnlessOptimizeV7IsOff) {
    Boot();
    struct Case {
        int level;
        bool ready, shown;
    };
    const Case cases[] = {{6, true, false}, {7, true, true}, {9, false, false}};
    for (const Case& c : cases) {
        // The flag is static and is set before Play so that the HUD's set-up sees it. The last row
        // leaves it false, and the fixture's TearDown turns it back on for later tests.
        GameUI::teleportReady = c.ready;
        Play(c.level);
        EXPECT_EQ(On(ui->teleBooster), c.shown) << "level " << c.level << ", ready " << c.ready;
    }
}

TEST_F(BoosterTest, WithOptimizeV7OffTheTeleportButtonShowsFromLevelTwo) {
    Boot();
    // The switch also changes how the loader finds levels, so the HUD's set-up is run again on
    // the level shown with the switch off.
    for (int level : {1, 2, 6}) {
        Play(level);
        PlayerPrefs::SetInt("OptimizeV7", 0);
        ui->SetUp(game->selectedLevelData);
        EXPECT_EQ(On(ui->teleBooster), level >= 2) << "level " << level;
        // The key is removed on every pass so that the next Play finds its level with the switch
        // back at its default.
        PlayerPrefs::DeleteKey("OptimizeV7");
    }
}

TEST_F(BoosterTest, TheTeleportCanBePressedWhileEnoughPeopleAreStillToBeSent) {
    Boot();
    Play(7, GameMode::Normal, {.people = 8, .require = 6, .max = 10});
    HumanController* people = HumanController::instance;
    LevelMap* map = game->levelMap();
    ASSERT_EQ(people->totalMan, 8);
    struct Case {
        int sent;
        bool fullGroup;  // the map's start group is its three-star count
        bool pressable;
    };
    // 8 to send, 5 left, none left; a full start group lifts the "more than five" rule.
    const Case cases[] = {
        {0, false, true}, {2, false, true}, {3, false, false}, {3, true, true}, {8, true, false}};
    // With 8 people, 2 sent leaves 6, which is more than five, so the button works. 3 sent leaves
    // 5 and blocks it unless the start group is full, and 8 sent leaves nobody, which blocks it
    // even then.
    for (const Case& c : cases) {
        people->currentHuman = c.sent;
        // A start group equal to the maximum counts as full; a maximum two higher makes it a
        // partial one.
        map->totalManMax = c.fullGroup ? map->totalManOrigin : map->totalManOrigin + 2;
        ui->CheckTele();
        EXPECT_EQ(ui->teleBooster->interactable, c.pressable)
            << c.sent << " sent, full group " << c.fullGroup;
    }
}

TEST_F(BoosterTest, ATeleportFromStockSpendsOneAndRefreshesTheButton) {
    Boot();
    // Stock is set before Play, because the set-up chooses between the count and the advertisement
    // mark.
    PrefInfo::SetTeleBooster(1);
    Play(7, GameMode::Normal, {.people = 8, .require = 6, .max = 8});
    EXPECT_TRUE(On(ui->teleBoosterRemainObj));
    EXPECT_FALSE(On(ui->teleBoosterAdsObj));
    EXPECT_EQ(ui->teleRemainText->text, "1");

    ui->teleBooster->Click();
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 0);
    // The event name ends with the family's number and the level padded to three digits, so normal
    // level 7 gives 0_007.
    EXPECT_EQ(Analytics::Count("Use_Booster_Portal_Level_0_007"), 1);
    EXPECT_EQ(Analytics::Count("Ads_Booster_Portal_Level_0_007"), 0);
    // Spending the last one turns the button over to its advertisement mark within the press
    // itself; no frame runs in between.
    EXPECT_TRUE(On(ui->teleBoosterAdsObj));
    EXPECT_FALSE(On(ui->teleBoosterRemainObj));
}

TEST_F(BoosterTest, OutOfStockATeleportNeedsAWatchedAdvertisementAndThenRecordsTwoEvents) {
    Boot();
    PrefInfo::SetTeleBooster(0);
    Play(12, GameMode::Normal, {.people = 8, .require = 6, .max = 8});
    // A failed advertisement and one closed early count alike: neither records a use or an
    // advertisement event.
    for (Reward r : {Reward::Failed, Reward::Closed}) {
        Rewards(r);
        ui->OnClickTele();
        AnswerAds();
    }
    EXPECT_EQ(Analytics::Count("Use_Booster_Portal_Level_0_012"), 0);
    EXPECT_EQ(Analytics::Count("Ads_Booster_Portal_Level_0_012"), 0);

    Rewards(Reward::Earned);
    ui->OnClickTele();
    EXPECT_EQ(Analytics::Count("Use_Booster_Portal_Level_0_012"), 0)
        << "used before the advertisement answered";
    AnswerAds();
    EXPECT_EQ(Analytics::Count("Ads_Booster_Portal_Level_0_012"), 1);
    EXPECT_EQ(Analytics::Count("Use_Booster_Portal_Level_0_012"), 1);
    // The advertisement pays for this one use directly, so the stock ends at 0, neither raised nor
    // below zero.
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 0);
}

TEST_F(BoosterTest, APressWhilePeopleAreMovingIsIgnored) {
    Boot();
    PrefInfo::SetTeleBooster(2);
    Play(7, GameMode::Normal, {.people = 8, .require = 6, .max = 8});
    // One moving person is enough to hold the press off, and it is dropped before any stock is
    // spent or event recorded.
    HumanController::instance->humen[0]->isMoving = true;
    ui->OnClickTele();
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 2);
    EXPECT_EQ(Analytics::Count("Use_Booster_Portal_Level_0_007"), 0);
}

TEST_F(BoosterTest, ASecondTeleportPressWhileTheFirstRunGoesOnIsIgnored) {
    Boot();
    PrefInfo::SetTeleBooster(2);
    Play(7, GameMode::Normal, {.people = 8, .require = 6, .max = 8});
    ui->OnClickTele();
    Frame();
    // The second press only proves something while the first run is under way, so this is
    // asserted. One frame is enough for the run to raise its flag.
    ASSERT_TRUE(HumanController::instance->isTeleport) << "the booster carries people through the portals";
    ui->OnClickTele();
    EXPECT_EQ(PrefInfo::GetTeleBooster(), 1);
    EXPECT_EQ(Analytics::Count("Use_Booster_Portal_Level_0_007"), 1);
}

TEST_F(BoosterTest, TheEraseButtonShowsWhileSomethingRemovableIsLeftAndArmsTheStage) {
    Boot();
    Play(2);
    // This level was written without a crate, so there is nothing to remove and the button stays
    // hidden.
    EXPECT_FALSE(On(ui->eraseBoosterButtonObj));

    PrefInfo::SetEraseBooster(1);
    Play(3, GameMode::Limit, {.crate = true});
    ASSERT_TRUE(On(ui->eraseBoosterButtonObj));
    GameplayController* stage = GameplayController::instance;
    ui->eraseBooster->Click();
    EXPECT_TRUE(stage->isBoosting);
    // The stock is spent when the stage is armed, not when something is erased: 1 becomes 0 before
    // any target is chosen.
    EXPECT_EQ(PrefInfo::GetEraseBooster(), 0);
    EXPECT_EQ(Analytics::Count("Use_Booster_RemoveTrap_Level_3_003"), 1);
    EXPECT_TRUE(On(ui->eraseBoosterAdsObj));
    // A second press while aiming spends nothing.
    ui->OnClickErase();
    EXPECT_EQ(Analytics::Count("Use_Booster_RemoveTrap_Level_3_003"), 1);

    // The crate erased: the stage disarms, and with nothing left to remove the button goes.
    ASSERT_EQ(stage->listRemovableObjectInLevel.size(), 1u);
    GameObject* crate = stage->listRemovableObjectInLevel[0]->removableObject();
    ASSERT_TRUE(stage->EraseAt({crate}));
    // Erasing takes time, so the stage is given two seconds to disarm and switch the crate off
    // before either is checked.
    Seconds(2.0);
    EXPECT_FALSE(stage->isBoosting);
    ASSERT_FALSE(crate->activeSelf());
    ui->CheckErase();
    EXPECT_FALSE(On(ui->eraseBoosterButtonObj));
}

TEST_F(BoosterTest, OutOfStockAnEraseNeedsAWatchedAdvertisementUnlessTheDeveloperSwitchIsOn) {
    Boot();
    PrefInfo::SetEraseBooster(0);
    Play(5, GameMode::Normal, {.crate = true});
    GameplayController* stage = GameplayController::instance;
    Rewards(Reward::Failed);
    ui->OnClickErase();
    AnswerAds();
    EXPECT_FALSE(stage->isBoosting);

    Rewards(Reward::Earned);
    ui->OnClickErase();
    AnswerAds();
    EXPECT_TRUE(stage->isBoosting);
    EXPECT_EQ(Analytics::Count("Ads_Booster_RemoveTrap_Level_0_005"), 1);
    EXPECT_EQ(Analytics::Count("Use_Booster_RemoveTrap_Level_0_005"), 1);

    // The developer switch: no advertisement, and the count stays at 0.
    stage->OnDeActiveEraseBoosting();
    // With the switch on the stage arms inside the press, so no AnswerAds follows, and the Failed
    // answer set below has no effect. The use event is still recorded, taking its count from 1 to
    // 2.
    DevSwitch::Set(true);
    Rewards(Reward::Failed);
    ui->OnClickErase();
    EXPECT_TRUE(stage->isBoosting);
    EXPECT_EQ(PrefInfo::GetEraseBooster(), 0);
    EXPECT_EQ(Analytics::Count("Use_Booster_RemoveTrap_Level_0_005"), 2);

    // Everybody sent: nothing to erase for.
    stage->OnDeActiveEraseBoosting();
    // Sent people now equal the total, so nobody is left, and the press does not arm the stage
    // even with the developer switch on.
    HumanController::instance->currentHuman = HumanController::instance->totalMan;
    ui->OnClickErase();
    EXPECT_FALSE(stage->isBoosting);
}

TEST_F(BoosterTest, ABoosterPressEndsTheMatchingTutorial) {
    Boot();
    // The developer switch lets both boosters act at once, without stock or an advertisement.
    DevSwitch::Set(true);
    Play(7, GameMode::Normal, {.people = 8, .require = 6, .max = 8, .crate = true});
    GameObject* holder = GameObject::Create("Tutorial");
    // Any component can stand for the tutorial here; the holder's transform saves defining one.
    Component* tutorial = holder->transform();
    int ended = 0;
    // An erase tutorial: the teleport button leaves it running, the erase button ends it.
    ui->SetBoosterTutorial(tutorial, false, [&ended] { ++ended; });
    ui->OnClickTele();
    EXPECT_EQ(ended, 0);
    ui->OnClickErase();
    EXPECT_EQ(ended, 1);
    // The stage is disarmed first, since a press while it is still armed would be ignored and
    // could not show that the callback is gone.
    GameplayController::instance->OnDeActiveEraseBoosting();
    ui->OnClickErase();
    EXPECT_EQ(ended, 1) << "a tutorial ends once";

    // A teleport tutorial ends on either button; a destroyed one is not called. (The first press
    // above started a teleport run, which would hold further presses off: end it.)
    HumanController::instance->StopAllCoroutines();
    // The flag is cleared by hand as well, because a stopped run no longer reaches its own end.
    HumanController::instance->isTeleport = false;
    ui->SetBoosterTutorial(tutorial, true, [&ended] { ++ended; });
    ui->OnClickTele();
    EXPECT_EQ(ended, 2);
    ui->SetBoosterTutorial(tutorial, true, [&ended] { ++ended; });
    GameObject::Destroy(holder);
    Frame();
    ui->OnClickTele();
    EXPECT_EQ(ended, 2);
}

TEST_F(BoosterTest, TheTutorialBringsTheFilterAndItsBoosterToTheFront) {
    Boot();
    Play(7, GameMode::Normal, {.crate = true});
    Transform* parent = ui->filterObj->transform()->parent();
    // Sibling order can only be compared under one parent, so the filter and both buttons must
    // share it.
    ASSERT_EQ(parent, ui->teleBooster->transform()->parent());
    ASSERT_EQ(parent, ui->eraseBooster->transform()->parent());
    // Counts back from the end of the parent's children, where later siblings are drawn on top:
    // with 5 children, last(0) is index 4 and last(1) is index 3.
    auto last = [parent](int back) {
        return parent->GetChild(parent->childCount() - 1 - back)->gameObject();
    };

    // The filter goes just below the chosen booster, so it covers the other siblings and leaves
    // that one button in front.
    ui->SetTeleTop();
    EXPECT_EQ(last(0), ui->teleBooster->gameObject());
    EXPECT_EQ(last(1), ui->filterObj.get());
    ui->SetEraseTop();
    EXPECT_EQ(last(0), ui->eraseBooster->gameObject());
    EXPECT_EQ(last(1), ui->filterObj.get());
    // Both boosters move past the filter again, with the erase button last.
    ui->SetNormal();
    EXPECT_EQ(last(0), ui->eraseBooster->gameObject());
    EXPECT_EQ(last(1), ui->teleBooster->gameObject());
}

TEST_F(BoosterTest, SkippingNeedsAWatchedAdvertisementAndMovesOnToTheNextLevel) {
    Boot();
    // Play writes only the level it starts, so the level the skip leads to must already be on
    // disk.
    Write(4, GameMode::Normal, {});
    Play(3);
    Rewards(Reward::Closed);
    ui->SkipLevelIngame();
    AnswerAds();
    EXPECT_EQ(PrefInfo1::Instance()->GetStateLevel(3), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalSkip", 0), 0);
    EXPECT_EQ(game->currentLevel, 3);

    Rewards(Reward::Earned);
    ui->SkipLevelIngame();
    AnswerAds();
    // The answer only begins the move; the next level needs this time to load and set up.
    Seconds(0.5);
    EXPECT_EQ(PrefInfo1::Instance()->GetStateLevel(3), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalSkip", 0), 1);
    EXPECT_EQ(PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal), 3);
    EXPECT_EQ(game->currentLevel, 4);
    EXPECT_EQ(ui->levelText->text, "LEVEL 4");

    // A level already won keeps its mark; the developer switch skips without an advertisement.
    PrefInfo1::Instance()->SaveStateLevel(4, 2);
    Write(5, GameMode::Normal, {});
    DevSwitch::Set(true);
    Rewards(Reward::Failed);
    ui->SkipLevelIngame();
    Seconds(0.5);
    EXPECT_EQ(PrefInfo1::Instance()->GetStateLevel(4), 2);
    EXPECT_EQ(game->currentLevel, 5);
}

// Exactly one speed button shows at a time. Fast forward sets the walking speed to 15, and the way
// back sets it to 6.5.
TEST_F(BoosterTest, FastForwardAndBackSwapTheSpeedButtons) {
    Boot();
    Play(1);
    HumanController* people = HumanController::instance;
    EXPECT_TRUE(On(ui->fastForwardBtn));
    EXPECT_FALSE(On(ui->normalSpeedBtn));
    ui->FastForward();
    EXPECT_EQ(people->speed, 15.0f);
    EXPECT_FALSE(On(ui->fastForwardBtn));
    EXPECT_TRUE(On(ui->normalSpeedBtn));
    ui->SetNormalSpeed();
    EXPECT_EQ(people->speed, 6.5f);
    EXPECT_TRUE(On(ui->fastForwardBtn));
}

}  // namespace
