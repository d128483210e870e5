// What the HUD shows: the set-up per family, the target board, the round marks and their
// spacing, the timed family's 3-2-1 and the timer's colours, the rope length and the banner.

#include <cmath>

#include "HudFixture.h"
#include "core/GameplayController.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/ChapterProgression.h"
#include "services/DevSwitch.h"
#include "services/ScreenStack.h"

using namespace zr;
using namespace zr::test;

namespace {

class HudDisplayTest : public HudFixture {};

TEST(HudColours, TheTimerColourFollowsTheFractionLeft) {
    struct Case {
        float fraction;
        int colour;
    };
    const Case cases[] = {{1.0f, 0},  {0.8f, 0},  {0.76f, 0}, {0.75f, 1}, {0.51f, 1}, {0.5f, 2}, {0.26f, 2},
                          {0.25f, 3}, {0.01f, 3}, {0.0f, 3},  {-0.3f, 3}, {1.5f, 0},  {NAN, 3}};
    for (const Case& c : cases) EXPECT_EQ(GameUI::TimeColorIndex(c.fraction), c.colour) << c.fraction;
}

TEST(HudColours, RoundMarksSpanTheSameWidthWhateverTheirNumber) {
    EXPECT_EQ(GameUI::MarkSpacing(1), 0.0f);
    EXPECT_FLOAT_EQ(GameUI::MarkSpacing(2), 376.2f);
    for (int t = 2; t <= 10; ++t)
        EXPECT_NEAR(34.0f * t + (t - 1) * GameUI::MarkSpacing(t), 376.2f + 68.0f, 1e-3f) << t << " rounds";
}

TEST_F(HudDisplayTest, ANormalLevelShowsItsTitleSubtitleAndTargetOnScreenAndBoard) {
    Boot();
    Play(3, GameMode::Normal, {.people = 4, .require = 3, .max = 4, .sub = "MIND THE GAP"});
    EXPECT_EQ(ui->levelText->text, "LEVEL 3");
    EXPECT_EQ(ui->levelSub->text, "MIND THE GAP");
    EXPECT_EQ(ui->targetText->text, "0/3");
    ASSERT_TRUE(ui->targetText2) << "the stage's board was not found";
    EXPECT_EQ(ui->targetText2->text, "0/3");
    EXPECT_EQ(ui->boardSr->sprite, ui->normalBoard);
    EXPECT_TRUE(On(ui->replayBtn));
    EXPECT_FALSE(On(ui->roundObj));
    EXPECT_FALSE(On(ui->timeObj));
    EXPECT_FALSE(On(ui->startTimerObj));
    EXPECT_FALSE(On(ui->premiumImg));
    EXPECT_EQ(ScreenStack::Top(), screen::game);

    // Reaching the required count turns the board to its "enough" picture and pops its text.
    ui->targetAni->Play("Idle");
    ui->UpdateTarget(2, 3);
    EXPECT_EQ(ui->boardSr->sprite, ui->normalBoard);
    ui->UpdateTarget(3, 3);
    EXPECT_EQ(ui->boardSr->sprite, ui->enoughBoard);
    EXPECT_EQ(ui->targetText->text, "3/3");
    EXPECT_EQ(ui->targetText2->text, "3/3");
    EXPECT_TRUE(ui->targetAni->IsInState("board_text_ani"));
}

TEST_F(HudDisplayTest, EachFamilyShowsItsOwnDisplays) {
    Boot();
    PlayerPrefs::SetInt("ChapterPremium1", 1);
    Play(1, GameMode::Time);
    EXPECT_FALSE(On(ui->replayBtn));
    EXPECT_FALSE(On(ui->roundObj));
    EXPECT_TRUE(On(ui->premiumImg));
    // A premium chapter's rescue point is the tall hospital: the board stands above it.
    GameplayController* stage = GameplayController::instance;
    ASSERT_TRUE(On(stage->hospitalObj));
    float hospitalTop = stage->hospitalObj->GetComponent<SpriteRenderer>()->sprite->size().y;
    EXPECT_NEAR(stage->boardTransform->transform()->localPosition().y, hospitalTop + ui->boardGap, 1e-4f);

    Play(1, GameMode::Limit);
    EXPECT_TRUE(On(ui->replayBtn));
    EXPECT_TRUE(On(ui->timeObj));
    EXPECT_EQ(ui->timeObj->transform()->localScale().x, 1.0f);

    Play(1, GameMode::Challenge, {.rounds = 4});
    EXPECT_TRUE(On(ui->roundObj));
    EXPECT_FALSE(On(ui->timeObj));
    EXPECT_EQ(ui->totalRounds(), 4);
    EXPECT_EQ(ui->currentChallengeRound, 0);
    for (size_t i = 0; i < ui->levelMarks.size(); ++i)
        EXPECT_EQ(ui->levelMarks[i]->gameObject()->activeSelf(), i < 4) << "mark " << i;
    EXPECT_FLOAT_EQ(ui->levelMarkHolder->spacing.x, GameUI::MarkSpacing(4));
    EXPECT_EQ(ui->levelMarkHolder->spacing.y, 0.0f);

    // One round: a single mark, no gap.
    Play(2, GameMode::Challenge, {.rounds = 1});
    EXPECT_EQ(ui->levelMarkHolder->spacing.x, 0.0f);
    EXPECT_TRUE(ui->levelMarks[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ui->levelMarks[1]->gameObject()->activeSelf());
}

TEST_F(HudDisplayTest, AReachedRoundLightsItsMarkAsTheBarRunsToIt) {
    Boot();
    Play(1, GameMode::Challenge, {.rounds = 5});
    Seconds(0.5);
    ui->UpdateRound(2);
    EXPECT_EQ(ui->currentChallengeRound, 2);
    EXPECT_EQ(ui->levelMarks[2]->sprite, ui->lockSprite);
    Frames(10);  // 10 of the 20 frames a third of a second takes
    EXPECT_GT(ui->progressBar->fillAmount, 0.1f);
    EXPECT_LT(ui->progressBar->fillAmount, 0.5f);
    EXPECT_EQ(ui->levelMarks[2]->sprite, ui->lockSprite);
    Frames(11);
    EXPECT_FLOAT_EQ(ui->progressBar->fillAmount, 0.5f);  // 2 of the 4 gaps
    EXPECT_EQ(ui->levelMarks[2]->sprite, ui->unlockSprite);
    EXPECT_EQ(ui->levelMarks[3]->sprite, ui->lockSprite);
    EXPECT_EQ(ui->levelMarks[4]->sprite, ui->lockSprite);

    // A newer round while the bar is still running finishes the older mark at once.
    ui->UpdateRound(3);
    Frame();
    ui->UpdateRound(4);
    EXPECT_EQ(ui->levelMarks[3]->sprite, ui->unlockSprite);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ui->progressBar->fillAmount, 1.0f);
    EXPECT_EQ(ui->levelMarks[4]->sprite, ui->unlockSprite);

    // Hidden, the mark turns red and the bar jumps to r / T; later marks go back to locked.
    ui->Deactive();
    ui->UpdateRound(1);
    EXPECT_EQ(ui->levelMarks[1]->color, ui->red);
    EXPECT_FLOAT_EQ(ui->progressBar->fillAmount, 1.0f / 5.0f);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(ui->levelMarks[static_cast<size_t>(i)]->sprite, ui->lockSprite);
}

TEST_F(HudDisplayTest, TheTimedStartCountsDownOnceAndADirectReplaySkipsIt) {
    Boot();
    Play(4, GameMode::Time);
    std::vector<bool> calls;
    auto start = [&calls](bool checking) { calls.push_back(checking); };

    ui->StartCountDown(start);
    Frame();
    EXPECT_TRUE(On(ui->startTimerObj));
    Seconds(0.5);
    EXPECT_EQ(ui->startTimerText->text, "2");
    Seconds(1.0);
    EXPECT_EQ(ui->startTimerText->text, "1");
    Seconds(1.0);
    EXPECT_EQ(ui->startTimerText->text, "0");
    EXPECT_TRUE(calls.empty());
    Seconds(0.6);
    ASSERT_EQ(calls, std::vector<bool>{false});
    EXPECT_FALSE(On(ui->startTimerObj));
    EXPECT_TRUE(On(ui->timeObj));
    Seconds(1.0);
    EXPECT_EQ(ui->timeObj->transform()->localScale().x, 1.0f);

    // The same level replayed: straight to the clock, after one frame.
    app->Retry();
    Seconds(0.5);
    calls.clear();
    ui->StartCountDown(start);
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_FALSE(On(ui->startTimerObj));
    EXPECT_TRUE(On(ui->timeObj));

    // Going home and starting it again shows it again.
    app->PrepareHome(true);
    Play(4, GameMode::Time);
    calls.clear();
    ui->StartCountDown(start);
    Frames(2);
    EXPECT_TRUE(On(ui->startTimerObj));
    EXPECT_TRUE(calls.empty());
}

TEST_F(HudDisplayTest, TimerAndLengthWriteTheirNumberAndColourTheBar) {
    Boot();
    Play(1, GameMode::Limit);
    ui->SetLength(2.6f, 0.4f);
    EXPECT_EQ(ui->timerText->text, "10m");
    EXPECT_FLOAT_EQ(ui->timeImg->fillAmount, 0.4f);
    EXPECT_EQ(ui->timeImg->color, ui->timeColors[2]);

    ui->SetTimer(42.9f, 0.8f);
    EXPECT_EQ(ui->timerText->text, "42");
    EXPECT_EQ(ui->timeImg->color, ui->timeColors[0]);
    ui->SetTimer(0.4f, 0.0f);
    EXPECT_EQ(ui->timerText->text, "0");
    EXPECT_EQ(ui->timeImg->color, ui->timeColors[3]);

    // A broken value shows an empty bar rather than a broken one.
    ui->SetTimer(NAN, NAN);
    EXPECT_EQ(ui->timerText->text, "0");
    EXPECT_EQ(ui->timeImg->fillAmount, 0.0f);
}

TEST_F(HudDisplayTest, TheBannerGoingAndComingMovesTheMainRectangle) {
    Boot();
    Play(1);
    ASSERT_GT(ui->offset, 0);
    EXPECT_FALSE(On(ui->fakeBanner));
    ui->OnHideBanner();
    EXPECT_TRUE(On(ui->fakeBanner));
    EXPECT_EQ(ui->mainRT->anchoredPosition(), Vector2(0, -static_cast<float>(ui->offset)));
    ui->OnShowBanner();
    EXPECT_FALSE(On(ui->fakeBanner));
    EXPECT_EQ(ui->mainRT->anchoredPosition(), Vector2(0, 0));
    // The application controller's banner calls reach the HUD.
    app->HideBannerImg();
    EXPECT_TRUE(On(ui->fakeBanner));
    app->ShowBannerImg();
    EXPECT_FALSE(On(ui->fakeBanner));
}

}  // namespace
