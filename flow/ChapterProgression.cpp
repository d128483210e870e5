/*
 * Decides what follows a level and opens premium chapters whose wait is over. NextLevel goes
 * through its cases in a fixed order and stops at the first that applies: a custom level, another
 * family, the rating prompt, the next level in the chapter, coming soon, and last the next chapter
 * by its stored state. Going on means showing the HUD and preparing the next level; the other
 * endings in the normal family clear the level and hide the HUD before a notice or prompt appears.
 * LoadChapter works apart from this, comparing stored moments with the wall clock.
 */
#include "flow/ChapterProgression.h"

#include <functional>
#include <sstream>

#include "core/LevelGenerator.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Coroutine.h"
#include "engine/time/WallClock.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "flow/NotiBuyChapter.h"
#include "flow/NotiComingSoon.h"
#include "flow/NotiNextChapter.h"
#include "menus/RatePanel.h"
#include "objects/BackGroundManager.h"
#include "objects/EffectController.h"
#include "services/Analytics.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/PrefList.h"

namespace zr {
namespace {

// fn is taken by value so that it lives in the coroutine's frame; a reference to the caller's
// temporary would dangle by the time the wait ends.
Coroutine NextFrameThen(std::function<void()> fn) {
    co_await WaitForSeconds{0};
    fn();
}

void HideHud() {
    if (GameUI::instance) GameUI::instance->gameObject()->SetActive(false);
}

}  // namespace

int ChapterProgression::PremiumStart() {
    return PrefKeys::ChapterPremiumStart.Get();
}

void ChapterProgression::SetUpPremiumChapter() {
    Log::Info("GAME: premium chapters from ", PremiumStart());
    LoadChapter();
}

// Entry i of the minutes list belongs to chapter PremiumStart() + i: with a start of 11 the third
// entry is for chapter 13. A chapter without a stored moment has no wait running and is passed
// over. A wait of 30 with a moment 2700 s old gives 45 elapsed minutes, so the chapter opens;
// reaching the wait exactly is enough.
void ChapterProgression::LoadChapter() {
    std::vector<double> minutes = SplitNumbers<double>(PrefKeys::NotiTimePremiumChapter);
    int s = PremiumStart();
    DateTime now = WallClock::Now();
    for (size_t i = 0; i < minutes.size(); ++i) {
        // The start comes from the preference store, so the sum saturates instead of overflowing
        // on a huge value.
        int chapter = SaturatingAdd(s, static_cast<int>(i));
        std::string key = PrefKeys::AutoUnlockPremiumChapter(chapter);
        if (!PlayerPrefs::HasKey(key)) continue;
        std::optional<DateTime> stamp = PrefInfo::ParseMoment(PlayerPrefs::GetString(key, ""));
        if (!stamp) {
            Log::Warning("GAME: ", key, " is not a moment; chapter ", chapter, " stays as it is");
            continue;
        }
        double elapsed = now.SecondsSince(*stamp) / 60.0;
        if (minutes[i] <= elapsed) PrefInfo1::Instance()->SetChapterState(chapter);
    }
}

void ChapterProgression::ShowComingSoon(GameMode mode) {
    if (Controller* app = Controller::Instance) {
        app->ShowTopLevelVariant();
        if (app->topUI) app->topUI->SetActive(true);
    }
    if (NotiComingSoon::instance) NotiComingSoon::instance->SetUp(mode);
}

void ChapterProgression::LogPremiumOpen(const LevelData& levelData) {
    // A remainder of 1 picks the first level of a chapter, and levels up to the stored current one
    // are left out, so replays do not log again.
    if (levelData.mode != GameMode::Normal || levelData.level % LevelCatalogue::kChapterSize != 1 ||
        levelData.level <= PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal))
        return;
    // Counts the whole chapters before this level: level 2 * kChapterSize + 1 gives 2.
    int k = levelData.level / LevelCatalogue::kChapterSize;
    if (k >= PremiumStart())
        Analytics::LogEvent(
            "premium_chap_" + LevelCatalogue::convertLv(k) + "_open" +
            PlayerPrefs::GetString(PrefKeys::InternetChapter(k - 1), PrefKeys::kInternetChapterDefault));
}

void ChapterProgression::NextLevel(Controller& app, GameController& game, bool) {
    if (!game.selectedLevelData) return;
    // The reference is copied, and goOn captures the copy, so the later steps use the level just
    // played even if the game's selectedLevelData changes meanwhile.
    const LevelDataRef data = game.selectedLevelData;
    GameMode mode = data->mode;
    int level = game.currentLevel;
    // A level of the player's own has no next one: back to the level list it came from, or home.
    if (!data->custom.empty()) {
        app.GameToLevel();
        return;
    }
    Analytics::LogEvent("Rewarded_Skip_Level_" + std::string(GameModeName(mode)) + "_" +
                        LevelCatalogue::convertLv(level));
    auto goOn = [&game, data] {
        if (GameUI::instance) GameUI::instance->Active();
        game.PrePareNextLevel(data->next);
    };
    // A family ships its levels a chapter at a time: past the last one shipped, the run ends on
    // the coming-soon notice as it does after the family's last level (not on a level that
    // cannot be set up).
    const bool nextShipped = Files::IsFile(LevelGenerator::AssetPath(LevelAssetName(mode, level + 1)));
    if (!nextShipped && level < LevelCatalogue::GetTotalLevel(mode))
        Log::Info("GAME: ", LevelAssetName(mode, level + 1), " is not shipped yet; coming soon");
    // The other families have no rating prompt or chapter notices: they go on while a further
    // level exists and is shipped, and otherwise end on coming soon.
    if (mode != GameMode::Normal) {
        if (level < LevelCatalogue::GetTotalLevel(mode) && nextShipped) {
            goOn();
            return;
        }
        game.ClearLevel();
        HideHud();
        ShowComingSoon(mode);
        return;
    }
    bool premium = PlayerPrefs::GetInt(PrefKeys::ChapterPremium(app.currentChapter), 0) == 1;
    if (LevelCatalogue::IsChapterEnd(level) && BackGroundManager::instance)
        BackGroundManager::instance->SetGameBG(LevelCatalogue::BackgroundOf(level), premium, false);
    // The order of the two tests matters: IsExistInArray sets the level's flag when it returns
    // true, so it must not run once Rate is no longer 0. As the flag is then set, another call for
    // the same level passes this prompt and goes on below.
    if (PrefKeys::Rate.Get() == 0 && IsExistInArray(level, SplitNumbers<int>(PrefKeys::LevelShowRate))) {
        game.ClearLevel();
        HideHud();
        if (RatePanel* rate = RatePanel::instance) {
            rate->resetState();
            rate->Active();
        }
        return;
    }
    if (!LevelCatalogue::IsChapterEnd(level) && nextShipped) {
        goOn();
        return;
    }
    game.ClearLevel();
    HideHud();
    int finished = LevelCatalogue::ChapterOf(level);
    // Also reached in the middle of a chapter when the next level is not shipped.
    if (finished >= app.chapterTotal || !nextShipped) {
        ShowComingSoon(mode);
        return;
    }
    int n = finished + 1;
    int state = PrefInfo1::Instance()->GetChapterState(n);
    // State 0 needs no notice; goOn brings back the HUD hidden just above.
    if (state == 0) {
        goOn();
        return;
    }
    app.ShowTopLevelVariant();
    if (app.topUI) app.topUI->SetActive(true);
    if (EffectController::instance) EffectController::instance->FireWorkEndGame();
    if (state == 1) {
        if (NotiNextChapter::instance) NotiNextChapter::instance->chap = n;
        // chap is set now and the panel activated later, so Active finds the right chapter. The
        // lambda looks the instance up again because it may be gone after the wait.
        app.StartCoroutine(NextFrameThen([] {
            if (NotiNextChapter::instance) NotiNextChapter::instance->Active();
        }));
    } else if (state == 2) {
        if (NotiBuyChapter* notice = NotiBuyChapter::instance) {
            notice->chap = n;
            notice->DisplayInGame();
        }
        app.StartCoroutine(NextFrameThen([] {
            if (NotiBuyChapter::instance) NotiBuyChapter::instance->Active();
        }));
    }
}

int ChapterProgression::GetStarInChaper(int chapter) {
    int sum = 0;
    for (int l = LevelCatalogue::FirstLevelOf(chapter); l <= LevelCatalogue::LastLevelOf(chapter); ++l)
        sum += PrefInfo1::Instance()->GetStar(l, GameMode::Normal);
    return sum;
}

// The flag belongs to the value, not to the list: with {10, 20}, 20 gives true the first time and
// false from then on, even if the list changes or holds 20 twice.
bool ChapterProgression::IsExistInArray(int value, const std::vector<int>& array) {
    for (int v : array) {
        if (v != value) continue;
        std::string key = PrefKeys::RateIn(value);
        if (PlayerPrefs::GetInt(key, 0) == 0) {
            PlayerPrefs::SetInt(key, 1);
            return true;
        }
    }
    return false;
}

}  // namespace zr
