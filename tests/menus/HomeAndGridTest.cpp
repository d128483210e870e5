// Home and the level grid as a player meets them: the next level on the play button, the
// progress panel counting up to what the store holds, the grid's stars, locks and current mark,
// and the scroll view of the chapter list under the pointer and the wheel.

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "menus/ChapterButton.h"
#include "menus/ChapterButtonManager.h"
#include "menus/HomeController.h"
#include "menus/LevelButton.h"
#include "menus/LevelButtonManager.h"
#include "menus/MenuController.h"
#include "services/PrefKeys.h"

using namespace zr;
using namespace zr::test;

namespace {

class HomeAndGridTest : public ScriptedFlowFixture {
protected:
    static std::string TextOf(const char* path) {
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    HomeController* home() { return HomeController::instance; }
};

TEST_F(HomeAndGridTest, FirstLaunchShowsLevelOneAndTheCountUpEndsAtOnce) {
    Boot();
    ASSERT_TRUE(Play(R"({"wait": 0.6})")) << Output();
    EXPECT_EQ(home()->playText->text, "LEVEL 1");
    EXPECT_FALSE(home()->isCounting());
    EXPECT_EQ(home()->starText->text, "STAR: 0/360");
    EXPECT_EQ(home()->levelText->text, "LEVEL: 0/120");
    EXPECT_EQ(home()->starBar->sizeDelta().x, 0);
}

TEST_F(HomeAndGridTest, TheCountUpClimbsInStepsAndStopsAtTheStoredTotals) {
    // 18 stars over six levels, 30 levels finished: stars go 9, 18 and stay; levels 3, 6, ... 30.
    for (int l = 1; l <= 6; ++l) PlayerPrefs::SetInt(PrefKeys::StarLevel(l, GameMode::Normal), 3);
    PlayerPrefs::SetInt(PrefKeys::LevelFinished(GameMode::Normal), 30);
    PlayerPrefs::SetInt(PrefKeys::CurrentLevel(GameMode::Normal), 30);
    PlayerPrefs::SetInt(PrefKeys::Chapter(2), 0);
    PlayerPrefs::SetInt(PrefKeys::Chapter(3), 0);
    Boot();
    std::vector<int> stars, levels;
    for (int i = 0; i < 120 && (stars.empty() || home()->isCounting()); ++i) {
        Frame();
        if (!home()->isCounting() && stars.empty()) continue;
        if (stars.empty() || stars.back() != home()->shownStars()) stars.push_back(home()->shownStars());
        if (levels.empty() || levels.back() != home()->shownLevels()) levels.push_back(home()->shownLevels());
    }
    EXPECT_EQ(stars, (std::vector<int>{0, 9, 18}));
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 0);
    EXPECT_EQ(levels.back(), 30);
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i] - levels[i - 1], 3) << "step " << i;
    EXPECT_EQ(home()->starText->text, "STAR: 18/360");
    EXPECT_EQ(home()->levelText->text, "LEVEL: 30/120");
    EXPECT_FLOAT_EQ(home()->levelBar->sizeDelta().x, 30 * 250.0f / 120);
    EXPECT_EQ(home()->playText->text, "LEVEL 31");
}

TEST_F(HomeAndGridTest, TheGridShowsTheStoredStarsLocksAndTheLevelToPlay) {
    const int stored[] = {3, 1, 2, 0};  // levels 13..16; 16 was skipped (no stars)
    for (int i = 0; i < 4; ++i) PlayerPrefs::SetInt(PrefKeys::StarLevel(13 + i, GameMode::Normal), stored[i]);
    PlayerPrefs::SetInt(PrefKeys::CurrentLevel(GameMode::Normal), 16);
    PlayerPrefs::SetInt(PrefKeys::Chapter(2), 0);
    WriteLevel(17, SmallLevel(3, 1, 3));
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "ChaptersButton"}, {"wait": 0.3}, {"tap": "Chapter2"}, {"wait": 0.3},
        {"expect": {"screen": "menulevel"}})"))
        << Output();
    LevelButtonManager* grid = LevelButtonManager::instance;
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->chapterText->text, "CHAPTER 2");
    EXPECT_EQ(grid->starText->text, "STAR: 6/36");
    EXPECT_EQ(grid->levelText->text, "LEVEL: 3/12");
    ASSERT_EQ(grid->buttons().size(), 12u);
    for (const Ref<LevelButton>& b : grid->buttons()) {
        SCOPED_TRACE("level " + std::to_string(b->level));
        int s = b->level <= 16 ? stored[b->level - 13] : 0;
        EXPECT_EQ(b->isUnlocked, b->level <= 17);
        EXPECT_EQ(b->isCurrentLevel, b->level == 17);
        EXPECT_EQ(b->lockImage->activeSelf(), b->level > 17);
        int shown = 0;
        for (const Ref<GameObject>& star : b->stars) shown += star->activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(shown, b->level <= 16 ? s : 0);
        if (b->level <= 16) {
            EXPECT_EQ(b->panel->sprite, s == 3 ? b->spriteNormal : b->spriteUnfinished);
        }
    }
    EXPECT_EQ(grid->buttons()[4]->panel->sprite, grid->buttons()[4]->spriteSelected)
        << "the level to play stands out";
    // A locked level does nothing; the current one plays.
    ASSERT_TRUE(Play(R"({"tap": "Level9"}, {"wait": 0.3}, {"expect": {"screen": "menulevel"}},
        {"tap": "Level5"}, {"until": "screen:game", "timeout": 2}, {"expect": {"level": 17}})"))
        << Output();
}

TEST_F(HomeAndGridTest, TheGridsNavigationWrapsAfterTheLastChapter) {
    PlayerPrefs::SetInt(PrefKeys::CurrentLevel(GameMode::Normal), 120);
    for (int c = 1; c <= 10; ++c) PlayerPrefs::SetInt(PrefKeys::Chapter(c), 0);
    Boot();
    // Straight to the grid with every chapter played: the last card.
    app->PrepareMenu(true);
    Frame();
    LevelButtonManager* grid = LevelButtonManager::instance;
    ASSERT_TRUE(grid && grid->gameObject()->activeInHierarchy());
    EXPECT_EQ(grid->chapter, 10);
    EXPECT_EQ(grid->nextChapterText->text, "CHAPTER 1");
    EXPECT_EQ(grid->previousChapterText->text, "CHAPTER 9");
    ASSERT_TRUE(Play(R"({"tap": "NextChapterButton"}, {"wait": 0.2})")) << Output();
    EXPECT_EQ(grid->chapter, 1);
    EXPECT_FALSE(grid->previousChapterButton->activeSelf()) << "chapter 1 has no previous";
}

TEST_F(HomeAndGridTest, TheChapterListScrollsByDragAndWheelAndADragIsNoTap) {
    Boot();
    ASSERT_TRUE(Play(R"({"tap": "ChaptersButton"}, {"wait": 0.3})")) << Output();
    MenuController* menu = MenuController::instance;
    ASSERT_TRUE(menu && menu->buttonManager && menu->buttonManager->scroll);
    ScrollRect* scroll = menu->buttonManager->scroll.get();
    ASSERT_GT(scroll->maxOffset().y, 0) << "ten cards do not fit one screen";
    EXPECT_EQ(scroll->offset().y, 0);

    // A drag that starts on chapter 1's card scrolls the list and does not open the card.
    Vector2 on;
    ASSERT_TRUE(Input::ScreenPointOf(GameObject::Find("Chapter1"), on));
    float px = static_cast<float>(Screen::height()) / 960.0f;
    Input::SimulatePointerDown(on);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::SimulatePointerMove({on.x, on.y + 30.0f * px * static_cast<float>(i)});
        Frame();
    }
    Input::SimulatePointerUp({on.x, on.y + 300 * px});
    Frame();
    float released = scroll->offset().y;
    EXPECT_GT(released, 200);
    Seconds(1.0);
    EXPECT_GT(scroll->offset().y, released) << "it coasts after the release";
    EXPECT_EQ(std::string(ScreenName(ScreenStack::Top())), "menuchap") << "the drag opened no chapter";

    // The wheel turned towards the player scrolls on, never past the end; a pull past the
    // start springs back.
    Vector2 view;
    ASSERT_TRUE(Input::ScreenPointOf(scroll->gameObject(), view));
    Input::SimulatePointerMove(view);
    float before = scroll->offset().y;
    Input::SimulateScroll({0, -1});
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset().y, std::min(before + scroll->scrollSensitivity, scroll->maxOffset().y));
    for (int i = 0; i < 40; ++i) {
        Input::SimulateScroll({0, -1});
        Frame();
    }
    EXPECT_FLOAT_EQ(scroll->offset().y, scroll->maxOffset().y);
    scroll->SetOffset({0, 0});
    Frame();
    Input::SimulatePointerDown(on);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Input::SimulatePointerMove({on.x, on.y - 40.0f * px * static_cast<float>(i)});
        Frame();
    }
    EXPECT_LT(scroll->offset().y, -20) << "pulled past the start, the list follows a little";
    Input::SimulatePointerUp({on.x, on.y - 240 * px});
    Seconds(1.0);
    EXPECT_NEAR(scroll->offset().y, 0, 0.5) << "and springs back";

    // A card scrolled out of the view takes no taps where it would be.
    scroll->SetOffset({0, scroll->maxOffset().y});
    Frame();
    GameObject* first = GameObject::Find("Chapter1");
    Vector2 hidden;
    ASSERT_TRUE(Input::ScreenPointOf(first, hidden));
    Input::Target t = Input::Pick(hidden);
    for (GameObject* g = t.graphic ? t.graphic->gameObject() : nullptr; g; g = g->parent())
        EXPECT_NE(g, first) << "a card outside the view caught a press";
}

// The chapter list collects its cards once, in child order: a child that carries no card is
// logged and skipped, and the cards link in a ring (the last one's next is the first; the first
// has no previous). The list and the grid are each other's next and previous screens.
TEST_F(HomeAndGridTest, TheChapterListSkipsAChildWithoutACardAndLinksTheCardsInARing) {
    Boot();
    ASSERT_TRUE(MenuController::instance && MenuController::instance->listChapterButton);
    GameObject* stray = GameObject::Create("Stray", MenuController::instance->listChapterButton.get());
    stray->transform()->SetSiblingIndex(1);
    LogCapture log;
    ASSERT_TRUE(Play(R"({"tap": "ChaptersButton"}, {"wait": 0.3})")) << Output();
    EXPECT_TRUE(log.contains("Stray in ChapterMenu carries no list button; skipped")) << log.text();
    ChapterButtonManager* list = MenuController::instance->buttonManager.get();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->list.size(), 10u);
    EXPECT_EQ(list->next.get(), LevelButtonManager::instance) << "the list leads to the grid";
    EXPECT_EQ(LevelButtonManager::instance->previous.get(), list) << "and the grid back to it";
    for (int c = 1; c <= 10; ++c) {
        ChapterButton* card = list->Card(c);
        ASSERT_TRUE(card) << c;
        EXPECT_EQ(card->chapter, c);
        EXPECT_EQ(card->gameObject()->name(), "Chapter" + std::to_string(c));
        EXPECT_EQ(card->nextCard(), list->Card(c == 10 ? 1 : c + 1)) << c;
        EXPECT_EQ(card->previousCard(), c == 1 ? nullptr : list->Card(c - 1)) << c;
        EXPECT_EQ(card->manager.get(), list) << c;
    }
}

// A held button squeezes, and springs back when the pointer lifts off it (no press then).
TEST_F(HomeAndGridTest, ButtonsAndCardsSqueezeWhileHeldAndSpringBack) {
    Boot();
    ASSERT_TRUE(Play(R"({"wait": 0.6})")) << Output();
    auto holdAndSlideOff = [&](const char* name) {
        GameObject* go = GameObject::Find(name);
        Vector2 on;
        ASSERT_TRUE(go && Input::ScreenPointOf(go, on)) << name;
        const char* screenBefore = ScreenName(ScreenStack::Top());
        Input::SimulatePointerDown(on);
        Seconds(0.15);
        EXPECT_LT(go->transform()->localScale().x, 0.95f) << name << " squeezes while held";
        Input::SimulatePointerMove({on.x, 1});
        Input::SimulatePointerUp({on.x, 1});
        Seconds(0.4);
        // The current chapter's card and the level to play breathe up to 1.06 once back.
        EXPECT_GE(go->transform()->localScale().x, 0.99f) << name << " springs back";
        EXPECT_STREQ(ScreenName(ScreenStack::Top()), screenBefore) << name << " lifted off is no press";
    };
    for (const char* name : {"PlayButton", "ChaptersButton", "ChallengeButton"}) holdAndSlideOff(name);
    ASSERT_TRUE(Play(R"({"tap": "ChaptersButton"}, {"wait": 0.4})")) << Output();
    holdAndSlideOff("Chapter1");
    ASSERT_TRUE(Play(R"({"tap": "Chapter1"}, {"wait": 0.4})")) << Output();
    holdAndSlideOff("Level1");
}

}  // namespace
